// The grid's text read, and its axes' values.
#include "sheet/grid.h"

#include "motion/animation.h"

namespace goldspiral {
namespace {

// Only a reading of the sweep kind counts; text that parses as another kind of animation gives
// nothing.
std::optional<Animation> sweepOf(const std::string& text) {
  auto sweep = parseAnimate(text);
  if (!sweep || sweep->kind != Animation::Kind::Sweep) return std::nullopt;
  return sweep;
}

}  // namespace

std::optional<Grid> parseGrid(const std::string& text) {
  std::vector<Grid> readings;
  // The whole text as one sweep is one candidate reading.
  if (const auto one = sweepOf(text)) {
    readings.emplace_back();
    readings.back().columns = *one;
  }
  // Every place a join could be: the multiplication sign, or an x.
  for (const std::string join : {"\u00D7", "x"})
    for (std::size_t at = text.find(join); at != std::string::npos; at = text.find(join, at + 1)) {
      // Skips join.size() bytes, which is two for the multiplication sign in UTF-8 and one for
      // "x".
      const auto across = sweepOf(text.substr(0, at)), down = sweepOf(text.substr(at + join.size()));
      if (!across || !down || across->field == down->field) continue;
      readings.emplace_back();
      readings.back().columns = *across;
      readings.back().rows = *down;
    }
  // With no reading, or with several, the text is refused. For example, an "x" inside a field name
  // next to the join gives two readings.
  if (readings.size() != 1) return std::nullopt;
  return readings.front();
}

std::vector<std::string> axisValues(const Recipe& recipe, const Animation& axis, int steps) {
  Animation sweep = axis;
  // frames is set to steps, so the plan has exactly one frame per value, and each value is that
  // frame's text for the swept field.
  sweep.frames = steps;
  const FramePlan plan(recipe, sweep);
  std::vector<std::string> values;
  for (int step = 0; step < steps; ++step) values.push_back(plan.recipe(step).fields[axis.field]);
  return values;
}

}  // namespace goldspiral
