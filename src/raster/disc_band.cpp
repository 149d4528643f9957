// A disc's rows, four at a time.
#include "raster/disc_band.h"

#include <algorithm>
#include <cmath>

#include "raster/half_chord_lanes.h"
#include "raster/lanes.h"

namespace goldspiral {

namespace {

// Four lines from first on: their places, their half chords (-1 where they miss the disc) and
// the integrals up to them.
struct LineLanes {
  Lanes t, chord, area;
};
GOLDSPIRAL_LANES_INLINE LineLanes linesOf(const Disc& disc, double invR, std::int64_t first, bool integrated) {
  const double r = disc.r;
  const Lanes t = columns(static_cast<double>(first)) - disc.cy;
  const Lanes h = magnitude(t);
  const Lanes root = squareRoot(larger(splat(0), (r - h) * (r + h)));
  // The integral up to the chord, whose own half chord is h.
  const Lanes area = integrated ? halfChordIntegral(root, h, r, invR) : splat(0);
  return LineLanes{t, h < r ? root : splat(-1), h < r ? area : splat(0)};
}

}  // namespace

GOLDSPIRAL_LANE_BUILDS
void discBand(const Disc& disc, std::int64_t y, int rows, int width, DiscBand& band) {
  const double r = disc.r, invR = 1 / r;
  const bool integrated = r < integratedBelowRadius;
  band.rows = rows;
  band.from = width, band.to = -1;
  const double right = width;
  // Each line once, four at a time: a row's line below is the next row's line above, and the
  // last row of four takes the first line of the next four.
  LineLanes lines = linesOf(disc, invR, y, integrated);
  for (int first = 0; first < rows; first += lanes) {
    const LineLanes next = first + lanes <= rows ? linesOf(disc, invR, y + first + lanes, integrated) : lines;
    for (int i = 0; i < lanes && first + i < rows; ++i) band.lines[first + i] = {lines.t[i], lines.chord[i], lines.area[i]};
    if (first + lanes >= rows) {
      const int last = rows - first;  // the line below the last row
      band.lines[rows] = last < lanes ? DiscLine{lines.t[last], lines.chord[last], lines.area[last]}
                                      : DiscLine{next.t[0], next.chord[0], next.area[0]};
    }
    const LineLanes& above = lines;
    const LineLanes below{nextFour(lines.t, next.t), nextFour(lines.chord, next.chord), {}};
    // The widest half chord between the lines (the radius where they lie either side of the
    // centre), and the narrowest, within which pixels are covered whole.
    const Lanes outer = above.t <= 0 && below.t >= 0 ? splat(r) : larger(above.chord, below.chord);
    const Lanes inner = smaller(above.chord, below.chord);
    const Lanes from = floorOfPositive(smaller(larger(disc.cx - outer, splat(0)), splat(right)));
    const Lanes to = ceilOfPositive(smaller(larger(disc.cx + outer, splat(0)), splat(right))) - 1;
    const Lanes wholeFrom = ceilOfPositive(smaller(larger(disc.cx - inner, from), to + 1));
    const Lanes wholeTo = larger(floorOfPositive(smaller(larger(disc.cx + inner, from), to + 1)) - 1, wholeFrom - 1);
    for (int i = 0; i < lanes && first + i < rows; ++i) {
      DiscRow& row = band.row[first + i];
      if (!(outer[i] >= 0)) {
        row = {0, -1, 0, -1};
        continue;
      }
      row = {static_cast<int>(from[i]), static_cast<int>(to[i]), 0, 0};
      if (row.from > row.to || !(inner[i] >= 0)) {
        row.wholeFrom = row.to + 1, row.wholeTo = row.to;
      } else {
        row.wholeFrom = static_cast<int>(wholeFrom[i]), row.wholeTo = static_cast<int>(wholeTo[i]);
      }
      if (row.from <= row.to) band.from = std::min(band.from, row.from), band.to = std::max(band.to, row.to);
    }
    lines = next;
  }
}

namespace {

// floor(v) and ceil(v) held to low … high, without the library's calls: v is held first, which
// gives the same for whole bounds, and then fits an int.
int floorHeld(double v, int low, int high) {
  v = std::clamp(v, double(low), double(high));
  const auto i = static_cast<int>(v);
  return i - (i > v);
}
int ceilHeld(double v, int low, int high) {
  v = std::clamp(v, double(low), double(high));
  const auto i = static_cast<int>(v);
  return i + (i < v);
}

}  // namespace

DiscReach discBandReach(const Disc& disc, std::int64_t y, int rows, int width) {
  const double above = static_cast<double>(y) - disc.cy, below = static_cast<double>(y + rows) - disc.cy;
  const double near = above <= 0 && below >= 0 ? 0 : std::min(std::abs(above), std::abs(below));
  if (!(near < disc.r)) return {0, -1};
  const double chord = near == 0 ? disc.r : std::sqrt((disc.r - near) * (disc.r + near));
  return {floorHeld(disc.cx - chord, 0, width), ceilHeld(disc.cx + chord, 0, width) - 1};
}

}  // namespace goldspiral
