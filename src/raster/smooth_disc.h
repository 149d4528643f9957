// Discs at exact centres and radii, each pixel painted by the part of its square they cover.
#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "geometry/box.h"
#include "geometry/exact_disc.h"
#include "raster/picture.h"

namespace goldspiral {

// The part of pixel (x, y), the square x … x + 1 by y … y + 1, that the disc of centre (cx, cy)
// and radius r covers: 0 … 1.
double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y);

// The rows the disc reaches, held to first … last (empty where from > to).
struct DiscRows {
  int from, to;
};
DiscRows discRows(const Disc& disc, int first, int last);

// The pixels of row y that the disc reaches, from … to, and of those the ones it covers whole,
// wholeFrom … wholeTo (empty where wholeFrom > wholeTo), held to columns 0 … width - 1.
struct DiscRow {
  int from, to, wholeFrom, wholeTo;
};
DiscRow discRow(const Disc& disc, int y, int width);

// The 0 … 255 a pixel of the disc's edge is blended by.
unsigned discAlpha(const Disc& disc, std::int64_t x, std::int64_t y);

// Paints the disc into the rows the picture holds: the pixels it covers whole stored, those it
// covers in part blended over what is there by the part covered (source over, in sRGB as
// browsers and cairo composite).
void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel);

}  // namespace goldspiral
