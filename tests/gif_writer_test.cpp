// The GIF writer read back by ffmpeg's GIF decoder, which shares no code with it: each frame shown
// exactly where the colours it changes fit in a palette, else its changed pixels the nearest of
// the colours made for them and the others as they were; a frame the same as the one before no
// new image; each image shown from its first frame's time, rounded to the hundredth. Frames
// without a background show no background wherever they paint nothing, whatever earlier frames
// showed there.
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

// Frames without a background: 0xAARRGGBB, alpha 0 where nothing is painted.
struct ClearCase {
  const char* name;
  int size;
  int fps;
  std::vector<Frame> frames;
  std::size_t images;  // images of their own, besides those that stretch a delay
  bool cut;            // whether colours are cut (each pixel the nearest of the image's colours)
};

constexpr std::uint32_t none = 0x00FFFFFFu;  // the white background, not painted

// A disc of colour `colour` at (cx, cy) with radius r on a clear frame.
Frame discAt(int size, int cx, int cy, int r, std::uint32_t colour) {
  return filled(size, [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? colour : none; });
}

// ffmpeg's RGBA frames, each as 0xAARRGGBB.
std::vector<Frame> decodeRgba(const fs::path& gif, int size) {
  const CommandResult raw = runCommand("ffmpeg", {"-v", "error", "-i", gif.string(), "-f", "rawvideo", "-pix_fmt",
                                                  "rgba", "-fps_mode", "passthrough", "-"});
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  std::vector<Frame> frames;
  const std::size_t n = static_cast<std::size_t>(size) * size * 4;
  for (std::size_t at = 0; at + n <= raw.out.size(); at += n) {
    Frame frame;
    for (std::size_t i = at; i < at + n; i += 4) {
      const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(raw.out[i + k])); };
      frame.push_back(byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
    }
    frames.push_back(frame);
  }
  return frames;
}

std::vector<ClearCase> clearCases() {
  std::vector<ClearCase> all;
  const int s = 24;
  // A disc that moves leaves no trail: the pixels it leaves are transparent again.
  const Frame left = discAt(s, 6, 12, 5, 0xFFFF0000u), right = discAt(s, 17, 12, 5, 0xFFFF0000u);
  all.push_back({"a disc moving", s, 10, {left, right, left}, 3, false});
  // Shrinking, and a colour change: the pixels shown only by the frame before go clear.
  const Frame big = discAt(s, 12, 12, 10, 0xFF0000FFu), small = discAt(s, 12, 12, 3, 0xFF00FF00u);
  all.push_back({"a disc shrinking", s, 10, {big, big, small, Frame(s * s, none)}, 3, false});
  // A painted pixel in the background's own colour is painted, not clear.
  Frame white = Frame(s * s, none);
  white[5 * s + 5] = 0xFFFFFFFFu;
  all.push_back({"white on no background", s, 10, {Frame(s * s, none), white, Frame(s * s, none)}, 3, false});
  // More colours than a palette holds, over transparent pixels, then fewer.
  std::mt19937 random(28);
  Frame noisy = discAt(s, 12, 12, 11, 0);
  for (std::uint32_t& p : noisy)
    if (p != none) p = 0xFF000000u | (random() & 0xFFFFFFu);
  all.push_back({"too many colours around clear corners", s, 10, {noisy, left}, 2, true});
  // Held longer than a delay's 16 bits: the image stays through the stretch, then goes clear.
  std::vector<Frame> held{left};
  held.resize(701, right);
  held.push_back(Frame(s * s, none));
  all.push_back({"held longer than a delay", s, 1, held, 3, false});
  return all;
}

TEST(GifWriter, WithoutABackgroundShowsNoneWhereAFramePaintsNothing) {
  const fs::path dir = scratchDir("gif_writer_clear");
  for (const ClearCase& c : clearCases()) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "clear.gif";
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    {
      GifWriter writer(c.size, c.fps, file, true);
      for (const Frame& frame : c.frames) {
        Picture picture(c.size, c.size);
        std::copy(frame.begin(), frame.end(), picture.pixels.begin());
        writer.add(picture);
      }
      writer.finish();
    }
    ASSERT_EQ(close(file), 0);
    // Each decoded image against the first of its run of equal frames; the images that only
    // stretch a delay show the image before.
    std::vector<Frame> wanted;
    for (std::size_t i = 0; i < c.frames.size(); ++i)
      if (i == 0 || c.frames[i] != c.frames[i - 1]) wanted.push_back(c.frames[i]);
    ASSERT_EQ(wanted.size(), c.images);
    const std::vector<Frame> decoded = decodeRgba(path, c.size);
    std::vector<Frame> shown;
    for (std::size_t j = 0; j < decoded.size(); ++j)
      if (j == 0 || decoded[j] != decoded[j - 1]) shown.push_back(decoded[j]);
    ASSERT_EQ(shown.size(), wanted.size());
    for (std::size_t j = 0; j < wanted.size(); ++j) {
      SCOPED_TRACE("image " + std::to_string(j));
      std::set<std::uint32_t> made;  // the colours the image shows
      for (const std::uint32_t p : shown[j])
        if (p >> 24 != 0) made.insert(p);
      if (c.cut && j == 0) {
        EXPECT_LE(made.size(), 255u);
      }
      for (std::size_t p = 0; p < wanted[j].size(); ++p) {
        const std::uint32_t want = wanted[j][p], got = shown[j][p];
        if (want >> 24 == 0) {
          ASSERT_EQ(got >> 24, 0u) << "pixel " << p << " shows " << std::hex << got;
          continue;
        }
        ASSERT_EQ(got >> 24, 0xFFu) << "pixel " << p;
        if (!c.cut) {
          ASSERT_EQ(got, want) << "pixel " << p;
          continue;
        }
        long best = distance(want, *made.begin());
        for (const std::uint32_t colour : made) best = std::min(best, distance(want, colour));
        ASSERT_EQ(distance(got, want), best) << "pixel " << p << " is not the nearest";
      }
    }
  }
}

}  // namespace
}  // namespace goldspiral::testing
