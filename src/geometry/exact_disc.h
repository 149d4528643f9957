// The disc a circle stands for at its exact place, as the outputs with smooth edges draw it.
#pragma once

#include "canvas/canvas.h"
#include "geometry/box.h"

namespace goldspiral {

struct Disc {
  double cx, cy, r;
};

// The disc a circle's box and exact place stand for: the middle of the box it covers moved by the
// exact place, half that box's width and the exact place's radius.
inline Disc exactDisc(const CoveredBox& box, ExactPlace exact) {
  const auto l = static_cast<double>(box.left), r = static_cast<double>(box.right);
  const auto t = static_cast<double>(box.top), b = static_cast<double>(box.bottom);
  return {(l + r + 1) / 2 + exact.dx, (t + b + 1) / 2 + exact.dy, (r - l + 1) / 2 + exact.dr};
}

}  // namespace goldspiral
