// A band of a disc's rows, worked out together: the lines between them, and the pixels of each
// row that the disc reaches and covers whole.
#pragma once

#include <cstdint>

#include "geometry/exact_disc.h"

namespace goldspiral {

// A line between two rows of pixels, y: its distance from the disc's centre t = y - cy, the half
// chord c = sqrt(r^2 - t^2) the disc has along it (-1 where the line misses the disc) and, for a
// disc whose edges are integrated, the integral of the half chord from 0 to c.
struct DiscLine {
  double t, chord, area;
};

// Below this radius a pixel's area is integrated exactly; above it the edge across one pixel is
// taken as the tangent at the point of the circle nearest the pixel's centre (see
// disc_coverage.cpp).
constexpr double integratedBelowRadius = 32;

// The pixels of a row that the disc reaches, from … to, and of those the ones it covers whole,
// wholeFrom … wholeTo (empty where wholeFrom > wholeTo; where it covers none, wholeFrom is
// to + 1 and wholeTo to), held to columns 0 … width - 1.
struct DiscRow {
  int from, to, wholeFrom, wholeTo;
};

struct DiscBand {
  static constexpr int mostRows = 15;
  int rows = 0;
  DiscLine lines[mostRows + 1];  // line k above row k, line rows below the last
  DiscRow row[mostRows];
  int from = 0, to = -1;  // the columns any of its rows reaches (empty where from > to)
};

// Rows y … y + rows - 1 (rows at most DiscBand::mostRows) of the disc, in a picture width wide.
void discBand(const Disc& disc, std::int64_t y, int rows, int width, DiscBand& band);

// The columns of the same band's DiscBand::from … to alone, from the line nearest the centre.
struct DiscReach {
  int from, to;
};
DiscReach discBandReach(const Disc& disc, std::int64_t y, int rows, int width);

}  // namespace goldspiral
