// Discs at exact centres and radii, each pixel painted by the part of its square they cover.
#pragma once

#include <cstdint>

#include "geometry/exact_disc.h"
#include "raster/disc_coverage.h"
#include "raster/picture.h"
#include "raster/row_share.h"

namespace goldspiral {

// The rows the disc reaches, held to first … last (empty where from > to).
struct DiscRows {
  int from, to;
};
DiscRows discRows(const Disc& disc, int first, int last);

// Paints the disc into the rows the picture holds: the pixels it covers whole stored, those it
// covers in part blended over what is there by the part covered (source over, in sRGB as
// browsers and cairo composite).
// Its edges are worked out in `edges`, whose buffers are kept for the next disc.
// Given a share of the rows, it paints those rows only.
void paintSmoothDisc(Picture& picture, const Disc& disc, std::uint32_t pixel, DiscEdges& edges, RowShare share = {});
void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel);

}  // namespace goldspiral
