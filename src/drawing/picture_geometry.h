// The picture the drawing paints, and the limit of one drawing.
#pragma once

#include <cstdint>

namespace goldspiral {

// The picture is square; a point (X, Y) relative to its centre lands on the pixel
// (round(X) + pictureCentre, round(Y) + pictureCentre).
inline constexpr int pictureSize = 800;
inline constexpr std::int32_t pictureCentre = pictureSize / 2;

// A rectangle with the clear pen covers x1 … x2 - 2 (see coveredBox), so the background's
// corners (0, 0) and (pictureSize + 1, pictureSize + 1) cover exactly the picture.
inline constexpr std::int32_t backgroundCorner = pictureSize + 1;

// The most circles one drawing holds.
inline constexpr std::int32_t maxCircles = 10001;

}  // namespace goldspiral
