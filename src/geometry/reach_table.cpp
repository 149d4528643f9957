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
    // From the middle row out, each row's reach is at most the last one's: a narrow shape
    // steps down to it (at most its width in steps all told), a wide one works it out afresh.
    const bool step = w <= maxSteppedWidth;
    std::int64_t last = -1;
    for (std::int64_t j = (h - 1) / 2; j >= 0; --j) {
      const std::uint64_t dy = spans.rowOffset(top + j);
      last = step && last >= 0 ? spans.reachBelow(dy, last) : spans.reach(dy);
      reach_[j] = reach_[h - 1 - j] = last;
    }
  }
  return reach_.data();
}

}  // namespace goldspiral
