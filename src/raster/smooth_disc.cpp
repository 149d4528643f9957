// A disc painted row by row, eight rows' lines at a time.
#include "raster/smooth_disc.h"

#include <algorithm>
#include <cmath>

#include "raster/blend.h"
#include "raster/fill_box.h"

namespace goldspiral {
namespace {

// Rows and columns as doubles until they are held to the picture.
int heldTo(double v, int low, int high) { return static_cast<int>(std::clamp(v, double(low), double(high))); }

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

// The half chord of the disc nearest its centre between two lines: the radius where they lie
// either side of the centre, the longer chord otherwise (-1 where both miss the disc).
double widestChord(const Disc& d, const DiscLine& above, const DiscLine& below) {
  return above.t <= 0 && below.t >= 0 ? d.r : std::max(above.chord, below.chord);
}

}  // namespace

DiscRows discRows(const Disc& d, int first, int last) {
  if (!(d.r > 0) || !std::isfinite(d.cx) || !std::isfinite(d.cy) || !std::isfinite(d.r)) return {first, first - 1};
  return {heldTo(std::floor(d.cy - d.r), first, last + 1), heldTo(std::ceil(d.cy + d.r) - 1, first - 1, last)};
}

DiscRow discRow(const Disc& d, const DiscLine& above, const DiscLine& below, int width) {
  const double outer = widestChord(d, above, below);
  if (outer < 0) return {0, -1, 0, -1};
  const int from = floorHeld(d.cx - outer, 0, width), to = ceilHeld(d.cx + outer, 0, width) - 1;
  DiscRow row{from, to, to + 1, to};
  // Whole pixels lie within the shorter chord, where both lines cross the disc.
  const double inner = std::min(above.chord, below.chord);
  if (from > to || inner < 0) return row;
  row.wholeFrom = ceilHeld(d.cx - inner, from, to + 1);
  row.wholeTo = std::max(floorHeld(d.cx + inner, from, to + 1) - 1, row.wholeFrom - 1);
  return row;
}

DiscReach discReach(const Disc& d, const DiscLine* lines, int count, int width) {
  double outer = -1;
  for (int i = 0; i + 1 < count; ++i) outer = std::max(outer, widestChord(d, lines[i], lines[i + 1]));
  if (outer < 0) return {0, -1};
  return {floorHeld(d.cx - outer, 0, width), ceilHeld(d.cx + outer, 0, width) - 1};
}

void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel) {
  const Disc disc{cx, cy, r};
  const DiscRows rows = discRows(disc, picture.top, picture.top + picture.rows - 1);
  constexpr int bandRows = maxDiscLines - 1;
  DiscLine lines[maxDiscLines];
  constexpr int chunk = 64;
  std::uint8_t alphas[chunk];
  for (int band = rows.from; band <= rows.to; band += bandRows) {
    const int count = std::min(bandRows, rows.to - band + 1);
    discLines(disc, band, count + 1, lines);
    for (int i = 0; i < count; ++i) {
      const int y = band + i;
      const DiscRow row = discRow(disc, lines[i], lines[i + 1], picture.width);
      std::uint32_t* line = picture.row(y);
      const DiscRowCoverage coverage(disc, lines[i], lines[i + 1]);
      const auto edge = [&](int from, int to) {
        for (int x = from; x <= to; x += chunk) {
          const int n = std::min(chunk, to - x + 1);
          coverage.alphas(x, n, alphas);
          for (int k = 0; k < n; ++k)
            if (alphas[k] > 0) line[x + k] = blendOver(line[x + k], pixel, alphas[k]);
        }
      };
      edge(row.from, std::min(row.to, row.wholeFrom - 1));
      if (row.wholeFrom <= row.wholeTo)
        fillPixels(line + row.wholeFrom, static_cast<std::size_t>(row.wholeTo - row.wholeFrom + 1), pixel);
      edge(std::max(row.wholeTo + 1, row.wholeFrom), row.to);
    }
  }
}

}  // namespace goldspiral
