// The GIF writer read back by ffmpeg's GIF decoder, which shares no code with it: each frame shown
// exactly where the colours it changes fit in a palette, else its changed pixels the nearest of
// the colours made for them and the others as they were; a frame the same as the one before no
// new image; each image shown from its first frame's time, rounded to the hundredth.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <set>

#include "command_runner.h"
#include "motion/gif_writer.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

using Frame = std::vector<std::uint32_t>;  // 0xRRGGBB, row by row

Picture pictureOf(int size, const Frame& frame) {
  Picture picture(size, size);
  for (std::size_t i = 0; i < frame.size(); ++i) picture.pixels[i] = 0xFF000000u | frame[i];
  return picture;
}

std::size_t coloursIn(const Frame& frame) { return std::set<std::uint32_t>(frame.begin(), frame.end()).size(); }

long distance(std::uint32_t a, std::uint32_t b) {
  long sum = 0;
  for (int shift : {0, 8, 16}) {
    const long d = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

struct Decoded {
  std::vector<Frame> frames;
  std::vector<long> starts;  // each image's time, in hundredths of a second
  double seconds = 0;
};

Decoded decode(const fs::path& gif, int size) {
  Decoded d;
  const CommandResult raw = runCommand("ffmpeg", {"-v", "error", "-i", gif.string(), "-f", "rawvideo", "-pix_fmt",
                                                  "rgb24", "-fps_mode", "passthrough", "-"});
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  const std::size_t n = static_cast<std::size_t>(size) * size * 3;
  for (std::size_t at = 0; at + n <= raw.out.size(); at += n) {
    Frame frame;
    for (std::size_t i = at; i < at + n; i += 3)
      frame.push_back(static_cast<std::uint32_t>(static_cast<unsigned char>(raw.out[i])) << 16 |
                      static_cast<std::uint32_t>(static_cast<unsigned char>(raw.out[i + 1])) << 8 |
                      static_cast<unsigned char>(raw.out[i + 2]));
    d.frames.push_back(frame);
  }
  const CommandResult probe =
      runCommand("ffprobe", {"-v", "error", "-show_entries", "packet=pts:format=duration", "-of", "default=nw=1", gif.string()});
  EXPECT_EQ(probe.exitCode, 0) << probe.err;
  for (const std::string& line : linesOf(probe.out)) {
    if (line.rfind("pts=", 0) == 0) d.starts.push_back(std::stol(line.substr(4)));
    if (line.rfind("duration=", 0) == 0) d.seconds = std::stod(line.substr(9));
  }
  return d;
}

struct Case {
  const char* name;
  int size;
  int fps;
  std::vector<Frame> frames;
  std::vector<bool> cut;  // for each image: whether colours are cut in it (the rest exact)
  std::vector<long> starts;
  long hundredths;  // the whole time
};

// Each decoded image against the first of its run of equal frames.
void expectShown(const Case& c, const Decoded& d) {
  std::vector<std::size_t> firsts;
  for (std::size_t i = 0; i < c.frames.size(); ++i)
    if (i == 0 || c.frames[i] != c.frames[i - 1]) firsts.push_back(i);
  ASSERT_EQ(d.frames.size(), c.starts.size());
  EXPECT_EQ(d.starts, c.starts);
  EXPECT_NEAR(d.seconds, c.hundredths / 100.0, 1e-6);
  // Images that only stretch a delay repeat the image before.
  std::vector<Frame> shown;
  for (std::size_t j = 0; j < d.frames.size(); ++j)
    if (j == 0 || d.frames[j] != d.frames[j - 1]) shown.push_back(d.frames[j]);
  ASSERT_EQ(shown.size(), firsts.size());
  ASSERT_EQ(c.cut.size(), firsts.size());
  for (std::size_t j = 0; j < firsts.size(); ++j) {
    SCOPED_TRACE("image " + std::to_string(j));
    const Frame& truth = c.frames[firsts[j]];
    if (!c.cut[j]) {
      EXPECT_EQ(shown[j], truth);
      continue;
    }
    ASSERT_GT(coloursIn(truth), 256u);  // a frame of at most 256 colours is always exact
    ASSERT_GT(j, 0u);
    const Frame& before = c.frames[firsts[j - 1]];
    std::set<std::uint32_t> made;  // the colours its changed pixels show
    for (std::size_t p = 0; p < truth.size(); ++p)
      if (truth[p] != before[p]) made.insert(shown[j][p]);
    std::size_t inexact = 0;
    for (std::size_t p = 0; p < truth.size(); ++p) {
      if (shown[j][p] == truth[p]) continue;
      ++inexact;
      if (truth[p] == before[p]) {
        ASSERT_EQ(shown[j][p], shown[j - 1][p]) << "an unchanged pixel " << p << " changed";
        continue;
      }
      long best = distance(truth[p], *made.begin());
      for (std::uint32_t colour : made) best = std::min(best, distance(truth[p], colour));
      ASSERT_EQ(distance(truth[p], shown[j][p]), best) << "pixel " << p << " is not the nearest";
    }
    EXPECT_GT(inexact, 0u);
    EXPECT_LE(made.size(), 256u);
  }
}

Frame filled(int size, const std::function<std::uint32_t(int, int)>& colour) {
  Frame frame;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) frame.push_back(colour(x, y));
  return frame;
}

std::vector<Case> cases() {
  std::mt19937 random(27);
  std::vector<std::uint32_t> shades(600);
  for (std::uint32_t& shade : shades) shade = random() & 0xFFFFFFu;
  std::vector<Case> all;

  const Frame three = filled(16, [](int x, int y) { return x < 8 ? 0xFF0000u : y < 8 ? 0x000000u : 0xFFFFFFu; });
  all.push_back({"a still of three colours", 16, 30, {three}, {false}, {0}, 3});

  Frame dot = three, block = three;
  dot[5 * 16 + 3] = 0x00FF00u;
  block = dot;
  for (int y = 9; y < 14; ++y)
    for (int x = 2; x < 12; ++x) block[static_cast<std::size_t>(y * 16 + x)] = (x + y) % 2 ? 0x0000FFu : 0x123456u;
  // Held frames are one image: starts at frames 0, 1 and 4 of ten a second.
  all.push_back({"a dot, held, then a block", 16, 10, {three, dot, dot, dot, block}, {false, false, false}, {0, 10, 40}, 50});

  // Thirds of a hundredth each way: frames at 0, 3.3, 6.7 and 10 hundredths.
  Frame a = three, b = three, d = three;
  a[0] = 0x010101u;
  b[0] = 0x020202u;
  d[0] = 0x030303u;
  all.push_back({"thirty a second", 16, 30, {three, a, b, d}, {false, false, false, false}, {0, 3, 7, 10}, 13});

  // Noise of 256 colours fills LZW's table of codes many times over.
  const Frame noise = filled(200, [&](int, int) { return shades[random() % 256]; });
  Frame patched = noise;
  for (int y = 50; y < 120; ++y)
    for (int x = 30; x < 190; ++x) patched[static_cast<std::size_t>(y * 200 + x)] = shades[random() % 256];
  all.push_back({"noise of 256 colours", 200, 25, {noise, patched}, {false, false}, {0, 4}, 8});

  // Every one of 256 colours among the changed pixels leaves no index for the unchanged ones
  // between them: the rectangle is written whole, still exact.
  const Frame cycle = filled(20, [&](int x, int y) { return shades[static_cast<std::size_t>(y * 20 + x) % 256]; });
  const Frame turned = filled(20, [&](int x, int y) {
    const int i = y * 20 + x;
    return i % 7 == 3 ? shades[static_cast<std::size_t>(i % 256)] : shades[static_cast<std::size_t>(i + 1) % 256];
  });
  all.push_back({"256 colours changed around holes", 20, 10, {cycle, turned}, {false, false}, {0, 10}, 20});

  // 600 colours changed at once are cut to 255; one more pixel leaves too many of them inexact
  // to be mended with it, and they stay as they were shown; once all but 150 go back to black,
  // the rest are made exact with that change.
  const Frame black(32 * 32, 0);
  Frame many = black;
  for (std::size_t i = 0; i < 600; ++i) many[i] = shades[i] | 0x010101u;
  Frame more = many;
  more.back() = 0xFFFFFFu;
  Frame fewer = more;
  for (std::size_t i = 0; i < 450; ++i) fewer[i] = 0;
  all.push_back({"too many colours at once", 32, 10, {black, many, more, fewer, fewer}, {false, true, true, false},
                 {0, 10, 20, 30}, 50});

  // 700 seconds are more than a delay's 16 bits hold: a transparent pixel stretches the time.
  std::vector<Frame> held{Frame(4 * 4, 0)};
  held.resize(701, Frame(4 * 4, 0xFFFFFFu));
  all.push_back({"held longer than a delay", 4, 1, held, {false, false}, {0, 100, 65635}, 70100});
  return all;
}

TEST(GifWriter, ShowsEachFrameAsItsColoursAllowAtItsTime) {
  const fs::path dir = scratchDir("gif_writer");
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "a.gif";
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    {
      GifWriter writer(c.size, c.fps, file);
      for (const Frame& frame : c.frames) writer.add(pictureOf(c.size, frame));
      writer.finish();
    }
    ASSERT_EQ(close(file), 0);
    expectShown(c, decode(path, c.size));
  }
}

}  // namespace
}  // namespace goldspiral::testing
