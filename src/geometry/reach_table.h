// The row reaches of one ellipse size, kept while that size repeats.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/ellipse_spans.h"

namespace goldspiral {

// Circles of one size recur (a ratio of 1 keeps them all alike), and a table's mirror symmetry
// halves the work of a new one. A new table costs half the shape's rows, so one is made only
// where the picture shows most of them.
class ReachTable {
 public:
  // The reach of each row of spans' ellipse, from its top row `top` down; nullptr where a table
  // does not pay (the shape is too tall, or mostly outside the picture and of a new size).
  // The pointer stays valid until the next call.
  const std::int64_t* reachesOf(const EllipseSpans& spans, std::int64_t top, std::int64_t visibleRows);

 private:
  static constexpr std::int64_t maxHeight = 4096;
  std::int64_t width_ = -1, height_ = -1;
  std::vector<std::int64_t> reach_;
};

}  // namespace goldspiral
