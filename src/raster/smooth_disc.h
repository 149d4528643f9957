// Discs at exact centres and radii, each pixel painted by the part of its square they cover.
#pragma once

#include <cstdint>

#include "raster/picture.h"

namespace goldspiral {

// The part of pixel (x, y), the square x … x + 1 by y … y + 1, that the disc of centre (cx, cy)
// and radius r covers: 0 … 1.
double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y);

// Paints the disc into the rows the picture holds: the pixels it covers whole stored, those it
// covers in part blended over what is there by the part covered (source over, in sRGB as
// browsers and cairo composite).
void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel);

}  // namespace goldspiral
