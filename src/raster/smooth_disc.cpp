// A disc painted a band of rows at a time.
#include "raster/smooth_disc.h"

#include <algorithm>
#include <cmath>

#include "raster/blend.h"
#include "raster/fill_box.h"

namespace goldspiral {
namespace {

// Rows and columns as doubles until they are held to the picture.
int heldTo(double v, int low, int high) { return static_cast<int>(std::clamp(v, double(low), double(high))); }

}  // namespace

// A radius that is not positive (NaN included, through the negated test) or any coordinate that is
// not finite gives the empty range first … first - 1. Otherwise the rows run from floor(cy - r) to
// ceil(cy + r) - 1. For example, cy 10.5 and r 2 give rows 8 … 12. They are clamped so that from
// may reach last + 1 and to may reach first - 1, which leaves a disc outside the held rows empty.
DiscRows discRows(const Disc& d, int first, int last) {
  if (!(d.r > 0) || !std::isfinite(d.cx) || !std::isfinite(d.cy) || !std::isfinite(d.r)) return {first, first - 1};
  return {heldTo(std::floor(d.cy - d.r), first, last + 1), heldTo(std::ceil(d.cy + d.r) - 1, first - 1, last)};
}

// The owned rows are cut into bands of at most DiscBand::mostRows. In each band, every row's whole
// pixels are stored first, and only after work() are the edge runs blended over them.
void paintSmoothDisc(Picture& picture, const Disc& disc, std::uint32_t pixel, DiscEdges& edges, RowShare share) {
  const DiscRows rows = discRows(disc, picture.top, picture.top + picture.rows - 1);
  DiscBand band;
  const DiscLine* lines = band.lines;
  // A band's whole pixels are stored at once, and its edges worked out together and then
  // blended.
  const auto paintBand = [&](int top, int count) {
    discBand(disc, top, count, picture.width, band);
    edges.start(disc);
    for (int i = 0; i < count; ++i) {
      const int y = top + i;
      const DiscRow& row = band.row[i];
      const auto edge = [&](int from, int to) {
        if (from <= to) edges.add(lines[i], lines[i + 1], y, from, to);
      };
      // The left run stops before wholeFrom, and the right run starts at least at wholeFrom, so
      // the two never overlap. With from 3, to 9, wholeFrom 5 and wholeTo 7, the runs are 3 … 4
      // and 8 … 9 around the fill of 5 … 7. With wholeFrom 6 and wholeTo 5 there is no fill, and
      // the runs are 3 … 5 and 6 … 9.
      edge(row.from, std::min(row.to, row.wholeFrom - 1));
      if (row.wholeFrom <= row.wholeTo)
        fillPixels(picture.row(y) + row.wholeFrom, static_cast<std::size_t>(row.wholeTo - row.wholeFrom + 1), pixel);
      edge(std::max(row.wholeTo + 1, row.wholeFrom), row.to);
    }
    edges.work();
    for (const DiscEdges::Run& run : edges.runs()) {
      std::uint32_t* line = picture.row(static_cast<int>(run.y)) + run.from;
      const std::uint8_t* alpha = edges.alphas() + run.at;
      for (int k = 0; k < run.count; ++k) line[k] = blendOver(line[k], pixel, alpha[k]);
    }
  };
  share.forEachOwned(rows.from, rows.to, [&](int first, int last) {
    for (int top = first; top <= last; top += DiscBand::mostRows) paintBand(top, std::min(DiscBand::mostRows, last - top + 1));
  });
}

// A fresh DiscEdges each call, and every held row, with no share.
void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel) {
  DiscEdges edges;
  paintSmoothDisc(picture, {cx, cy, r}, pixel, edges);
}

}  // namespace goldspiral
