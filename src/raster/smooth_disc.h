// Discs at exact centres and radii, each pixel painted by the part of its square they cover.
#pragma once

#include <cstdint>

#include "geometry/exact_disc.h"
#include "raster/disc_coverage.h"
#include "raster/picture.h"

namespace goldspiral {

// The rows the disc reaches, held to first … last (empty where from > to).
struct DiscRows {
  int from, to;
};
DiscRows discRows(const Disc& disc, int first, int last);

// The pixels of the row between two lines of the disc that it reaches, from … to, and of those
// the ones it covers whole, wholeFrom … wholeTo (empty where wholeFrom > wholeTo), held to
// columns 0 … width - 1.
struct DiscRow {
  int from, to, wholeFrom, wholeTo;
};
DiscRow discRow(const Disc& disc, const DiscLine& above, const DiscLine& below, int width);

// The columns the disc reaches in any row between the first and last of the lines given, held to
// 0 … width - 1 (empty where from > to).
struct DiscReach {
  int from, to;
};
DiscReach discReach(const Disc& disc, const DiscLine* lines, int count, int width);

// Paints the disc into the rows the picture holds: the pixels it covers whole stored, those it
// covers in part blended over what is there by the part covered (source over, in sRGB as
// browsers and cairo composite).
void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel);

}  // namespace goldspiral
