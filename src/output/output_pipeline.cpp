// The pipeline, in the order a request runs: checked, drawn, painted, encoded, streamed, written.
#include "output/output_pipeline.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/recorded_drawing.h"
#include "files/safe_writer.h"
#include "files/streamed_file.h"
#include "output/output_writers.h"
#include "raster/picture.h"
#include "raster/raster_canvas.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

const OutputKindInfo& infoOf(const Output& output) { return goldspiral::infoOf(output.kind); }

bool any(const OutputRequest& request, OutputSource source) {
  return std::any_of(request.outputs.begin(), request.outputs.end(),
                     [&](const Output& output) { return infoOf(output).source == source; });
}

// ".webm or .mp4": the kinds whose side must be even.
std::string evenSizeKinds() {
  std::vector<std::string> extensions;
  for (const OutputKindInfo& info : outputKinds)
    if (info.evenSize) extensions.push_back(info.extension);
  std::string text;
  for (std::size_t i = 0; i < extensions.size(); ++i)
    text += (i == 0 ? "" : i + 1 == extensions.size() ? " or " : ", ") + extensions[i];
  return text;
}

// A side the kind takes, or the reason it does not.
void checkSize(const OutputKindInfo& info, int size) {
  const bool video = info.source == OutputSource::Animation;
  if (size > info.maxSize)
    throw OutputError((video ? std::string("a video's frames are") : "a " + std::string(info.name) + " file holds") +
                      " at most " + std::to_string(info.maxSize) + " pixels a side");
  if (info.evenSize && size % 2 != 0)
    throw OutputError("a " + evenSizeKinds() + " video needs an even size (its colours are kept for 2 x 2 pixels)");
}

// Refuses what no writer could make, before anything is drawn.
void checkRequest(const OutputRequest& request) {
  int toStandardOutput = 0;
  for (const Output& output : request.outputs) {
    checkSize(infoOf(output), request.size);
    if (output.path == "-" && ++toStandardOutput > 1) throw OutputError("only one output may be standard output (-)");
    if (infoOf(output).source != OutputSource::Animation) continue;
    if (output.path == "-") throw OutputError("a video is written to a file, not to standard output");
    if (request.outputs.size() > 1) throw OutputError("a video is written alone");
    if (!request.animation) throw std::invalid_argument("a video needs an animation");
  }
}

// The drawing recorded once for every output, at the request's size: the pictures paint it, the
// documents draw it on their page, so that every output of one request is the same figure, and
// the trace shows it.
class Recorded {
 public:
  Recorded(const OutputRequest& request, const OutputEvents& events) {
    DrawingParameters parameters = readParameters(request.recipe.fields, request.recipe.numbered);
    parameters.style = request.recipe.style;
    try {
      record(request, parameters, recorder_, DrawingScale(request.size));
    } catch (const UserError&) {
      if (events.recorded) events.recorded(recorder_.ops());  // what was drawn before the error
      throw;
    }
    if (events.recorded) events.recorded(recorder_.ops());
  }
  Recorded(const Recorded&) = delete;
  Recorded& operator=(const Recorded&) = delete;

  const PaintOps& drawing() const { return recorder_.ops(); }

 private:
  static void record(const OutputRequest& request, const DrawingParameters& parameters, RecordingCanvas& recorder,
                     const DrawingScale& scale) {
    try {
      recordDrawing(parameters, recorder, scale);
    } catch (const UserError&) {
      if (!request.keepsAStoppedDrawing) throw;
    }
  }

  RecordingCanvas recorder_;
};

// Whether the output is made in memory, whole, rather than streamed to its file band by band.
bool heldWhole(const OutputKindInfo& info, int size) {
  return info.source == OutputSource::Record || info.bandedFrom == 0 || size < info.bandedFrom;
}

// The outputs held whole, as files' bytes by their place in the request, and the picture they
// were painted from, which a file's bytes may be.
struct WholeFiles {
  std::optional<Picture> picture;
  std::vector<std::optional<FileBytes>> files;
  bool any() const {
    return std::any_of(files.begin(), files.end(), [](const auto& file) { return file.has_value(); });
  }
};

// Steps of the outputs held whole, as OutputProgress tells them.
constexpr long long wholeSteps = 3;

// The picture painted once and encoded for each picture output held whole (every one, when
// holdEvery; a writer that spends the picture last), then each document drawn; false when a step
// was cancelled.
bool makeWholeFiles(const OutputRequest& request, const Recorded& recorded, TextPainter& text, bool holdEvery,
                    const std::function<bool(long long)>& step, WholeFiles& made) {
  const auto painted = [&](const Output& output) {
    return infoOf(output).source == OutputSource::Picture && (holdEvery || heldWhole(infoOf(output), request.size));
  };
  made.files.resize(request.outputs.size());
  if (std::any_of(request.outputs.begin(), request.outputs.end(), painted)) {
    made.picture.emplace(request.size, request.size, blankPixelOf(recorded.drawing(), request.size, request.size));
    paintVisible(recorded.drawing(), *made.picture, text, request.recipe.style.edges);
    if (!step(1)) return false;
    for (const bool spends : {false, true})
      for (std::size_t i = 0; i < request.outputs.size(); ++i)
        if (painted(request.outputs[i]) && infoOf(request.outputs[i]).writer->spendsPicture == spends)
          made.files[i] = infoOf(request.outputs[i]).writer->picture(*made.picture, request);
  }
  for (std::size_t i = 0; i < request.outputs.size(); ++i)
    if (infoOf(request.outputs[i]).source == OutputSource::Record)
      made.files[i] = infoOf(request.outputs[i]).writer->document(recorded.drawing(), request, text);
  return !made.any() || step(2);
}

// Standard output is written like any file: a full or closed one is a write error.
void writeToStandardOutput(const Pieces& pieces) {
  if (!writeAll(STDOUT_FILENO, pieces)) throw FileWriteError(errno, "standard output");
}

bool writeVideoOutput(const OutputRequest& request, const OutputProgress& progress) {
  const Output& output = request.outputs.front();
  return infoOf(output).writer->video(request, infoOf(output).video, output.path, [&](int done, int total) {
    return !progress || progress(&output, done, total);
  });
}

}  // namespace

bool writeOutputs(const OutputRequest& request, const OutputEvents& events) {
  TextPainter text;
  return writeOutputs(request, events, text);
}

bool writeOutputs(const OutputRequest& request, const OutputEvents& events, TextPainter& text) {
  checkRequest(request);
  if (any(request, OutputSource::Animation)) return writeVideoOutput(request, events.progress);
  const auto step = [&](long long done) { return !events.progress || events.progress(nullptr, done, wholeSteps); };

  const Recorded recorded(request, events);
  if (!step(0)) return false;
  WholeFiles made;
  if (!makeWholeFiles(request, recorded, text, false, step, made)) return false;
  if (events.made) events.made(recorded.drawing(), text);

  // A picture too large to hold is streamed to its file as it is painted, in the same order as
  // when held whole; it too is put in place only with the others.
  std::vector<std::unique_ptr<StreamedFile>> streamed;
  for (const bool spends : {false, true})
    for (const Output& output : request.outputs) {
      const OutputKindInfo& info = infoOf(output);
      if (info.source != OutputSource::Picture || heldWhole(info, request.size) || info.writer->spendsPicture != spends)
        continue;
      streamed.push_back(std::make_unique<StreamedFile>(output.path));
      const auto rows = [&](long long done, long long of) { return !events.progress || events.progress(&output, done, of); };
      if (!info.writer->bands(recorded.drawing(), request, text, *streamed.back(), rows)) return false;
    }

  // Every file is staged before any is put in place; standard output takes its bytes between.
  std::vector<FileToWrite> files;
  Pieces toStandardOutput;
  for (std::size_t i = 0; i < request.outputs.size(); ++i) {
    if (!made.files[i]) continue;
    if (request.outputs[i].path == "-") toStandardOutput = made.files[i]->pieces;
    else files.push_back({request.outputs[i].path, made.files[i]->pieces});
  }
  // The streamed files are held to the same rules: none names the same file as another output.
  std::vector<StagedFile*> streamedFiles;
  for (const auto& file : streamed)
    if (file->staged() != nullptr) streamedFiles.push_back(file->staged());
  writeFilesSafely(
      files, [&] { if (!toStandardOutput.empty()) writeToStandardOutput(toStandardOutput); }, streamedFiles);
  if (made.any()) step(wholeSteps);
  return true;
}

Bytes outputBytes(const OutputRequest& request, OutputKind kind) {
  const OutputKindInfo& info = infoOf(kind);
  if (info.source == OutputSource::Animation) throw std::invalid_argument("a video is made in a file");
  OutputRequest one = request;
  one.outputs = {{kind, "-"}};
  checkRequest(one);
  const Recorded recorded(one, {});
  TextPainter text;
  WholeFiles made;
  makeWholeFiles(one, recorded, text, true, [](long long) { return true; }, made);
  Bytes bytes;
  for (const std::span<const std::uint8_t> piece : made.files[0]->pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

}  // namespace goldspiral
