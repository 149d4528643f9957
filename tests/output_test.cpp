// The output pipeline: every kind through the one function, files written whole or not at all,
// a cancel that leaves nothing, bands that make the same file as a picture held whole, and
// standard output for one output at most.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/drawing_errors.h"
#include "drawing/parameters.h"
#include "drawing/recorded_drawing.h"
#include "encode/bmp.h"
#include "encode/png.h"
#include "errors/file_errors.h"
#include "output/output_pipeline.h"
#include "raster/picture.h"
#include "scratch_dir.h"
#include "visibility/visible_painter.h"

namespace goldspiral::testing {
namespace {

std::vector<std::uint8_t> vectorOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

bool startsWith(const std::vector<std::uint8_t>& bytes, const std::string& start, std::size_t at = 0) {
  return bytes.size() >= at + start.size() && std::memcmp(bytes.data() + at, start.data(), start.size()) == 0;
}

// A PDF carries the time it was written: the same document but for that line.
std::vector<std::uint8_t> withoutCreationDate(const std::vector<std::uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    const std::string line = text.substr(start, end - start);
    if (line.find("/CreationDate") == std::string::npos) kept += line;
    start = end;
  }
  return {kept.begin(), kept.end()};
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

OutputRequest requestOf(int size, std::vector<Output> outputs) {
  OutputRequest request;
  request.recipe.fields[Field::Count] = "30";
  request.size = size;
  request.dpi = 150;
  request.outputs = std::move(outputs);
  return request;
}

// What each kind's file begins with.
struct KindCase {
  OutputKind kind;
  std::string start;
  std::size_t at = 0;
};
const KindCase kindCases[] = {
    {OutputKind::Bmp, "BM"},
    {OutputKind::Png, "\x89PNG\r\n\x1a\n"},
    {OutputKind::Svg, "<?xml"},
    {OutputKind::Pdf, "%PDF-"},
    {OutputKind::Dxf, "999\n"},
    {OutputKind::WebM, "\x1a\x45\xdf\xa3"},
    {OutputKind::Mp4, "ftyp", 4},
    {OutputKind::Gif, "GIF89a"},
    {OutputKind::AnimatedPng, "\x89PNG\r\n\x1a\n"},
};

TEST(OutputPipeline, WritesEveryKindAsItsOwnFileTheSameAsInMemory) {
  ASSERT_EQ(std::size(kindCases), outputKindCount);
  const fs::path dir = scratchDir("output-kinds");
  for (const KindCase& c : kindCases) {
    const OutputKindInfo& info = infoOf(c.kind);
    SCOPED_TRACE(info.name);
    const fs::path path = dir / (std::string("out") + info.extension);
    OutputRequest request = requestOf(64, {{c.kind, path.string()}});
    if (info.source == OutputSource::Animation) {
      request.recipe.fields[Field::Count] = "4";
      request.animation = Animation{};
    }
    long long lastDone = -1, lastTotal = -1;
    OutputEvents events;
    events.progress = [&](const Output*, long long done, long long total) {
      lastDone = done, lastTotal = total;
      return true;
    };
    ASSERT_TRUE(writeOutputs(request, events));
    const std::vector<std::uint8_t> written = readBytes(path);
    EXPECT_TRUE(startsWith(written, c.start, c.at)) << "a file of " << written.size() << " bytes";
    EXPECT_EQ(lastDone, lastTotal);  // the last word is that all is done
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{path.filename().string()});  // nothing beside it
    if (info.source == OutputSource::Animation) {
      EXPECT_THROW(outputBytes(request, c.kind), std::invalid_argument);
    } else if (c.kind == OutputKind::Pdf) {
      EXPECT_EQ(withoutCreationDate(written), withoutCreationDate(vectorOf(outputBytes(request, c.kind))));
    } else {
      EXPECT_EQ(written, vectorOf(outputBytes(request, c.kind)));
    }
    fs::remove(path);
  }
}

// From bandedFromSize on, the pictures are painted band by band into their files: the same
// bytes as the picture held whole. Just below it they are held whole.
TEST(OutputPipeline, BandsMakeTheFileOfThePictureHeldWhole) {
  const fs::path dir = scratchDir("output-bands");
  for (const OutputKind kind : {OutputKind::Png, OutputKind::Bmp}) {
    const int from = infoOf(kind).bandedFrom;
    ASSERT_GT(from, 1);
    for (const int size : {from - 1, from}) {
      SCOPED_TRACE(std::string(infoOf(kind).name) + " at " + std::to_string(size));
      const fs::path path = dir / (std::string("out") + infoOf(kind).extension);
      const OutputRequest request = requestOf(size, {{kind, path.string()}});
      bool banded = false;
      OutputEvents events;
      events.progress = [&](const Output* output, long long, long long) {
        banded = banded || output != nullptr;  // rows of a streamed output
        return true;
      };
      ASSERT_TRUE(writeOutputs(request, events));
      EXPECT_EQ(banded, size >= from);
      EXPECT_TRUE(readBytes(path) == vectorOf(outputBytes(request, kind)));
      fs::remove(path);
    }
  }
}

// One output that cannot be written leaves every other target as it was: none new, none
// replaced, nothing beside them; held whole or streamed in bands alike.
TEST(OutputPipeline, WritesEveryFileOrNone) {
  const fs::path dir = scratchDir("output-all-or-none");
  const std::string good = (dir / "old.png").string(), other = (dir / "new.svg").string();
  const std::string missing = (dir / "no" / "such.pdf").string(), folder = (dir / "folder.bmp").string();
  struct Case {
    const char* what;
    int size;
    std::vector<Output> outputs;
    std::string failing;  // the file the error names
  };
  const Case cases[] = {
      {"a document in a missing folder", 200, {{OutputKind::Png, good}, {OutputKind::Svg, other}, {OutputKind::Pdf, missing}}, missing},
      {"a picture over a folder", 200, {{OutputKind::Bmp, folder}, {OutputKind::Png, good}, {OutputKind::Svg, other}}, folder},
      {"streamed beside a missing folder", 4100, {{OutputKind::Png, good}, {OutputKind::Pdf, missing}}, missing},
      {"streamed over a folder", 4100, {{OutputKind::Bmp, folder}, {OutputKind::Png, good}, {OutputKind::Svg, other}}, folder},
      {"two outputs to one file", 200, {{OutputKind::Png, good}, {OutputKind::Svg, good}}, good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.bmp");
    writeText(good, "old");
    try {
      writeOutputs(requestOf(c.size, c.outputs));
      ADD_FAILURE() << "written";
    } catch (const FileError& e) {
      EXPECT_EQ(e.file(), c.failing) << e.what();
    }
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder.bmp", "old.png"}));
    EXPECT_EQ(readBytes(good).size(), 3u);
  }
}

// A cancel at any point, held whole, streamed or a video, leaves no file and an old one as it was.
TEST(OutputPipeline, ACancelLeavesNothing) {
  const fs::path dir = scratchDir("output-cancel");
  struct Case {
    const char* what;
    int size;
    OutputKind kind;
    int answers;  // progress says yes this many times, then no
  };
  const Case cases[] = {
      {"drawn", 200, OutputKind::Png, 0},        {"painted", 200, OutputKind::Png, 1},
      {"encoded", 200, OutputKind::Bmp, 2},      {"a document drawn", 200, OutputKind::Pdf, 0},
      {"a document encoded", 200, OutputKind::Svg, 1}, {"the first band", 4100, OutputKind::Png, 1},
      {"a band of a BMP", 5000, OutputKind::Bmp, 1},   {"a video's first frame", 32, OutputKind::Gif, 0},
      {"a video's third frame", 32, OutputKind::AnimatedPng, 2},
  };
  for (const bool existing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (existing ? ", over an old file" : ""));
      fs::remove_all(dir);
      fs::create_directories(dir);
      const fs::path path = dir / (std::string("out") + infoOf(c.kind).extension);
      if (existing) writeText(path, "old");
      OutputRequest request = requestOf(c.size, {{c.kind, path.string()}});
      request.animation = Animation{};
      int asked = 0;
      OutputEvents events;
      events.progress = [&](const Output*, long long, long long) { return asked++ < c.answers; };
      EXPECT_FALSE(writeOutputs(request, events));
      EXPECT_EQ(asked, c.answers + 1);  // stopped at the first no
      if (existing) {
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{path.filename().string()});
        EXPECT_EQ(readBytes(path).size(), 3u);
      } else {
        EXPECT_TRUE(namesIn(dir).empty());
      }
    }
  }
}

// Standard output takes the bytes of one output, between the staging of the files and their
// commit; two outputs to it are refused before anything is drawn.
class StandardOutputCapture {
 public:
  explicit StandardOutputCapture(const fs::path& file) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StandardOutputCapture() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(OutputPipeline, StandardOutputTakesOneOutput) {
  const fs::path dir = scratchDir("output-standard");
  const fs::path captured = dir / "captured", svg = dir / "a.svg";
  const OutputRequest one = requestOf(4100, {{OutputKind::Png, "-"}, {OutputKind::Svg, svg.string()}});
  for (const int size : {200, 4100}) {  // held whole, and streamed as its bands are painted
    SCOPED_TRACE(size);
    OutputRequest request = one;
    request.size = size;
    {
      StandardOutputCapture capture(captured);
      ASSERT_TRUE(writeOutputs(request));
    }
    EXPECT_TRUE(readBytes(captured) == vectorOf(outputBytes(request, OutputKind::Png)));
    EXPECT_EQ(readBytes(svg), vectorOf(outputBytes(request, OutputKind::Svg)));
    fs::remove(svg);
  }

  const OutputRequest two = requestOf(200, {{OutputKind::Png, "-"}, {OutputKind::Svg, svg.string()}, {OutputKind::Bmp, "-"}});
  {
    StandardOutputCapture capture(captured);
    EXPECT_THROW(writeOutputs(two), OutputError);
  }
  EXPECT_TRUE(readBytes(captured).empty());
  EXPECT_FALSE(fs::exists(svg));
}

// What no writer can take is refused with the reason, before anything is drawn or written.
TEST(OutputPipeline, RefusesWhatAKindCannotTake) {
  const fs::path dir = scratchDir("output-refused");
  const std::string file = (dir / "out").string();
  struct Case {
    int size;
    std::vector<Output> outputs;
    std::string message;
  };
  const Case cases[] = {
      {32768, {{OutputKind::Png, file + ".png"}, {OutputKind::Bmp, file + ".bmp"}}, "a BMP file holds at most 32767 pixels a side"},
      {4098, {{OutputKind::Gif, file + ".gif"}}, "a video's frames are at most 4096 pixels a side"},
      {99, {{OutputKind::Mp4, file + ".mp4"}}, "a .webm or .mp4 video needs an even size (its colours are kept for 2 x 2 pixels)"},
      {99, {{OutputKind::WebM, file + ".webm"}}, "a .webm or .mp4 video needs an even size (its colours are kept for 2 x 2 pixels)"},
      {64, {{OutputKind::Gif, file + ".gif"}, {OutputKind::Png, file + ".png"}}, "a video is written alone"},
      {64, {{OutputKind::AnimatedPng, "-"}}, "a video is written to a file, not to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    OutputRequest request = requestOf(c.size, c.outputs);
    request.animation = Animation{};
    request.recipe.fields[Field::Radius] = "12a";  // refused before the fields are read
    try {
      writeOutputs(request);
      ADD_FAILURE() << "written";
    } catch (const OutputError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_TRUE(namesIn(dir).empty());
  }
  EXPECT_THROW(outputBytes(requestOf(32768, {}), OutputKind::Bmp), OutputError);
}

// The drawing is told as recorded, also when it stops at an error, and nothing is written then.
TEST(OutputPipeline, TellsTheRecordAlsoWhenTheDrawingStops) {
  const fs::path dir = scratchDir("output-stops");
  struct Case {
    const char* ratio;
    int size;
    bool stops;
  };
  for (const Case& c : {Case{"96500", 800, false}, Case{"96500", 1600, false}, Case{"150000", 800, true},
                        Case{"150000", 1600, true}}) {
    SCOPED_TRACE(std::string(c.ratio) + " at " + std::to_string(c.size));
    OutputRequest request = requestOf(c.size, {{OutputKind::Png, (dir / "a.png").string()}, {OutputKind::Svg, (dir / "a.svg").string()}});
    request.recipe.fields[Field::Ratio] = c.ratio;
    request.recipe.fields[Field::Count] = "200";
    std::size_t recorded = 0, told = 0;
    bool made = false;
    OutputEvents events;
    events.recorded = [&](const PaintOps& ops) {
      recorded = ops.size();
      ++told;
    };
    events.made = [&](const PaintOps&, TextPainter&) { made = true; };
    if (c.stops) {
      EXPECT_THROW(writeOutputs(request, events), InvalidOperationError);
      EXPECT_TRUE(namesIn(dir).empty());
    } else {
      EXPECT_TRUE(writeOutputs(request, events));
    }
    EXPECT_EQ(told, 1u);
    EXPECT_GT(recorded, 2u);  // the background, the caption and circles
    EXPECT_EQ(made, !c.stops);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

// The window's save and copy write the picture it shows, which is as far as a drawing that
// stopped at an error went.
TEST(OutputPipeline, KeepsAStoppedDrawingWhereAsked) {
  const fs::path dir = scratchDir("output-kept");
  OutputRequest request = requestOf(pictureSize, {{OutputKind::Bmp, (dir / "a.bmp").string()}});
  request.recipe.fields[Field::Ratio] = "150000";
  request.recipe.fields[Field::Count] = "200";
  request.keepsAStoppedDrawing = true;
  RecordingCanvas recorder;
  EXPECT_THROW(recordDrawing(readParameters(request.recipe.fields, true), recorder), InvalidOperationError);
  Picture shown(pictureSize, pictureSize);
  TextPainter text;
  paintVisible(recorder.ops(), shown, text);

  ASSERT_TRUE(writeOutputs(request));
  EXPECT_TRUE(readBytes(dir / "a.bmp") == vectorOf(encodeBmp(shown)));
  EXPECT_TRUE(vectorOf(outputBytes(request, OutputKind::Png)) == encodePng(shown, &request.recipe, request.dpi));
}

}  // namespace
}  // namespace goldspiral::testing
