// Animations: the frames' recipes, the frame queue, the GIF palette and the frame source against
// the still drawing of each frame.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <random>
#include <thread>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "motion/animation.h"
#include "motion/animation_writer.h"
#include "motion/frame_queue.h"
#include "motion/gif_palette.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

// Collects one field's text from each frame's recipe, in frame order, so that a case can compare a
// whole run of frames at once.
std::vector<std::string> textsOf(const FramePlan& plan, Field field) {
  std::vector<std::string> texts;
  for (int i = 0; i < plan.frames(); ++i) texts.push_back(plan.recipe(i).fields[field]);
  return texts;
}

TEST(FramePlan, SpreadsEachChangeEvenlyFromTheFirstFrameToTheLast) {
  struct Case {
    const char* animate;
    const char* count;
    int frames;
    Field field;
    std::vector<std::string> texts;
  };
  // With frames at 0, a count animation takes one frame per circle. The cases check several
  // things: that both ends are always reached exactly, that a step of exactly half rounds away
  // from zero (0..-1 over three frames gives -1 in the middle), that a start written with $ comes
  // out in decimal, and that the full 32-bit range runs without overflow.
  const Case cases[] = {
      {"count", "5", 0, Field::Count, {"1", "2", "3", "4", "5"}},  // one circle a frame
      {"count", "10", 4, Field::Count, {"1", "4", "7", "10"}},
      {"count", "3", 5, Field::Count, {"1", "2", "2", "3", "3"}},  // halves away from zero
      {"count", "7", 1, Field::Count, {"7"}},                      // one frame: the last
      {"x0=10..0", "200", 4, Field::X0, {"10", "7", "3", "0"}},
      {"x0=0..-1", "200", 3, Field::X0, {"0", "-1", "-1"}},
      {"x0=-5..5", "200", 3, Field::X0, {"-5", "0", "5"}},
      {"ratio=$15F90..99000", "200", 3, Field::Ratio, {"90000", "94500", "99000"}},
      {"color.blue=-2147483648..2147483647", "200", 2, Field::CircleBlue, {"-2147483648", "2147483647"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animate);
    auto animation = parseAnimate(c.animate);
    ASSERT_TRUE(animation);
    animation->frames = c.frames;
    Recipe start;
    // Each case sets only the count; a count animation runs from 1 up to this value.
    start.fields[Field::Count] = c.count;
    EXPECT_EQ(textsOf(FramePlan(start, *animation), c.field), c.texts);
  }
}

// Unchanged fields keep their exact text, including a $ form and a leading space, and the
// numbering flag. Only Count changes, and " 4" still reads as four frames.
TEST(FramePlan, LeavesTheTextsOfUnchangedFieldsAsTheyStand) {
  Recipe start;
  start.fields[Field::X0] = "$12C";
  start.fields[Field::Count] = " 4";
  start.numbered = false;
  const FramePlan plan(start, *parseAnimate("count"));
  for (int i = 0; i < plan.frames(); ++i) {
    Recipe want = start;
    want.fields[Field::Count] = std::to_string(i + 1);
    EXPECT_EQ(plan.recipe(i), want);
  }
}

// A tween runs from the default recipe to the target. From the expected values, the default radius
// is 70 and the default number green is 255. The target's "$0" counts as 0, so green falls by
// about a quarter of 255 each frame.
TEST(FramePlan, TweensEveryFieldAndSwitchesTheNumberingAtTheMiddle) {
  Recipe start, target;
  target.fields[Field::Radius] = "110";
  target.fields[Field::NumberGreen] = "$0";
  target.fields[Field::Y0] = "0";  // the same value: the start's text stays
  start.fields[Field::Y0] = "0x0";
  target.numbered = false;
  Animation animation;
  animation.kind = Animation::Kind::Tween;
  animation.target = target;
  animation.frames = 5;
  const FramePlan plan(start, animation);
  EXPECT_EQ(textsOf(plan, Field::Radius), (std::vector<std::string>{"70", "80", "90", "100", "110"}));
  EXPECT_EQ(textsOf(plan, Field::NumberGreen), (std::vector<std::string>{"255", "191", "127", "64", "0"}));
  EXPECT_EQ(textsOf(plan, Field::Y0), std::vector<std::string>(5, "0x0"));
  std::vector<bool> numbered;
  for (int i = 0; i < 5; ++i) numbered.push_back(plan.recipe(i).numbered);
  // The numbering flag is the start's for frames 0 and 1 and the target's from frame 2, the middle
  // of five.
  EXPECT_EQ(numbered, (std::vector<bool>{true, true, false, false, false}));
}

TEST(FramePlan, HoldsTheLastFrameForItsTimeAtTheRate) {
  // Each case is the hold time in ms, the rate and the frames held. From the expected counts, the
  // hold rounds to the nearest frame: 20 ms at 30 fps is 0.6 frames, which gives 1, while 10 ms is
  // 0.3 frames, which gives 0.
  const std::tuple<int, int, int> cases[] = {{0, 30, 0}, {1000, 30, 30}, {250, 12, 3}, {20, 30, 1}, {10, 30, 0}};
  for (const auto& [milliseconds, fps, held] : cases) {
    Animation animation;
    animation.holdMilliseconds = milliseconds;
    animation.fps = fps;
    EXPECT_EQ(FramePlan(Recipe{}, animation).heldFrames(), held) << milliseconds << " ms at " << fps;
  }
}

TEST(FramePlan, RefusesWhatNoAnimationCanBeMadeOf) {
  Recipe none;
  none.fields[Field::Count] = "0";
  // A count of 0 is refused, as is a count that is not a number, a tween to a ratio of "1.5", and
  // more frames than maxFrames. parseAnimate then rejects each malformed text by returning nothing
  // rather than throwing.
  EXPECT_THROW(FramePlan(none, Animation{}), AnimationError);
  Recipe notANumber;
  notANumber.fields[Field::Count] = "many";
  EXPECT_THROW(FramePlan(notANumber, Animation{}), AnimationError);
  Animation tween;
  tween.kind = Animation::Kind::Tween;
  tween.target.fields[Field::Ratio] = "1.5";
  EXPECT_THROW(FramePlan(Recipe{}, tween), AnimationError);
  Animation tooLong = *parseAnimate("x0=0..1");
  tooLong.frames = Animation::maxFrames + 1;
  EXPECT_THROW(FramePlan(Recipe{}, tooLong), AnimationError);
  for (const char* bad : {"", "grow", "x0", "x0=1", "x0=1..", "x0=..2", "color=0..9", "x0=1..2..3", "--x0=1..2", "x0=a..b"})
    EXPECT_FALSE(parseAnimate(bad)) << bad;
}

TEST(BoundedQueue, KeepsOrderHoldsAtMostItsCapacityAndDrainsWhenClosed) {
  BoundedQueue<int> queue(2);
  std::atomic<int> pushed = 0;
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) {
      queue.push(i);
      ++pushed;
    }
    queue.close();
  });
  while (pushed < 2) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(pushed, 2);  // the third waits for room
  std::vector<int> got;
  while (auto item = queue.pop()) got.push_back(*item);
  producer.join();
  std::vector<int> want(100);
  std::iota(want.begin(), want.end(), 0);
  EXPECT_EQ(got, want);
  EXPECT_FALSE(queue.push(1));
  EXPECT_FALSE(queue.pop());

  BoundedQueue<int> closedFull(1);
  closedFull.push(7);
  // This push blocks on the full queue. close() wakes it, and it returns false without adding its
  // item, while the 7 already queued can still be popped.
  std::thread blocked([&] { EXPECT_FALSE(closedFull.push(8)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  closedFull.close();
  blocked.join();
  EXPECT_EQ(closedFull.pop(), 7);
  EXPECT_FALSE(closedFull.pop());
}

// tryPop gives what is there without waiting, and frees room for a producer waiting to push.
TEST(BoundedQueue, TryPopTakesWithoutWaitingAndMakesRoom) {
  BoundedQueue<int> queue(1);
  EXPECT_FALSE(queue.tryPop());  // empty: nothing, at once
  queue.push(1);
  std::atomic<bool> second = false;
  std::thread producer([&] {
    queue.push(2);
    second = true;
  });
  // The sleep gives the producer time to finish its push if the queue had room. It has none, so
  // second must stay false until tryPop takes 1.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(second);  // full: the producer waits
  EXPECT_EQ(queue.tryPop(), 1);
  producer.join();
  EXPECT_TRUE(second);
  EXPECT_EQ(queue.tryPop(), 2);
  EXPECT_FALSE(queue.tryPop());
  queue.push(3);
  queue.close();
  EXPECT_EQ(queue.tryPop(), 3);  // closed: what is left still comes out
  EXPECT_FALSE(queue.tryPop());
}

// Each colour's entry against every entry: it is one of the nearest, and the colour itself
// where the palette is exact.
void expectNearest(const ColourCounts& counts, std::size_t most) {
  // Builds a palette of at most `most` entries. It must be exact exactly when the distinct colours
  // fit, and its size is the smaller of the colour count and `most`.
  const Palette palette(counts, most);
  const bool exact = counts.size() <= most;
  EXPECT_EQ(palette.exact(), exact);
  ASSERT_EQ(palette.entries().size(), std::min(counts.size(), most));
  const auto distance = [](std::uint32_t a, std::uint32_t b) {
    long sum = 0;
    for (int shift : {0, 8, 16}) {
      const long d = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
      sum += d * d;
    }
    return sum;
  };
  for (const auto& [colour, pixels] : counts) {
    long best = distance(colour, palette.entries()[0]);
    for (std::uint32_t entry : palette.entries()) best = std::min(best, distance(colour, entry));
    // The check compares distances rather than entries, so any entry tied for nearest is accepted
    // when several are equally close.
    const std::uint32_t shown = palette.entries()[palette.indexOf(colour)];
    ASSERT_EQ(distance(colour, shown), best) << std::hex << colour;
    if (exact) {
      ASSERT_EQ(shown, colour) << std::hex << colour;
    }
  }
}

TEST(GifPalette, KeepsFewColoursExactlyAndGivesManyTheirNearestEntry) {
  std::mt19937 random(22);
  for (const std::size_t most : {256u, 255u}) {
    // The counts 255, 256 and 257 straddle both limits, 255 and 256. The fixed seed makes the
    // random colours and their pixel counts of 1 to 1000 the same on every run.
    for (const int colours : {1, 2, 255, 256, 257, 5000}) {
      SCOPED_TRACE(std::to_string(colours) + " colours in " + std::to_string(most));
      ColourCounts counts;
      while (counts.size() < static_cast<std::size_t>(colours)) counts[random() & 0xFFFFFFu] += 1 + random() % 1000;
      expectNearest(counts, most);
    }
  }
}

// Each frame from FrameSource must match pixel for pixel an independent still of the same recipe.
// That still is recorded by drawSpiral at the same size and painted through paintVisible.
TEST(FrameSource, PaintsEachFrameAsTheStillOfItsFields) {
  struct Case {
    const char* animate;
    int frames;
    int size;
  };
  const Case cases[] = {{"count", 0, 120}, {"count", 7, 97}, {"x0=300..-300", 4, 100}, {"radius=10..90", 3, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animate);
    Animation animation = *parseAnimate(c.animate);
    animation.frames = c.frames;
    Recipe start;
    start.fields[Field::Count] = "30";
    start.fields[Field::Ratio] = "90000";
    const FramePlan plan(start, animation);
    FrameSource source(plan, c.size);
    TextPainter text;
    for (int i = 0; i < plan.frames(); ++i) {
      const Recipe recipe = plan.recipe(i);
      RecordingCanvas recorder;
      // Messages from drawSpiral are dropped here; only the recorded drawing is compared.
      drawSpiral(readParameters(recipe.fields, recipe.numbered), recorder, [](const std::string&) {}, DrawingScale(c.size));
      Picture still(c.size, c.size);
      paintVisible(recorder.ops(), still, text);
      ASSERT_EQ(source.paint(i).pixels, still.pixels) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace goldspiral
