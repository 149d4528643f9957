// Tabling the row reaches of an ellipse.
#include "geometry/reach_table.h"

namespace goldspiral {

const std::int64_t* ReachTable::reachesOf(const EllipseSpans& spans, std::int64_t top, std::int64_t visibleRows) {
  const std::int64_t w = spans.width(), h = spans.height();
  const bool known = width_ == w && height_ == h;
  if (h > maxHeight || (!known && h > 2 * visibleRows)) return nullptr;
  if (!known) {
    width_ = w;
    height_ = h;
    reach_.resize(static_cast<std::size_t>(h));
    // Rows mirror about the centre: each reach is worked out once for two rows.
    for (std::int64_t j = (h - 1) / 2; j >= 0; --j) reach_[j] = reach_[h - 1 - j] = spans.reach(spans.rowOffset(top + j));
  }
  return reach_.data();
}

}  // namespace goldspiral
