// Fitting the window to the screen.
#include "ui/window/window_place.h"

#include <algorithm>

namespace goldspiral {

QRect placeWindow(const QRect& laidOut, const QRect& available) {
  if (available.isEmpty() || available.contains(laidOut)) return laidOut;
  const QSize size = laidOut.size().boundedTo(available.size());
  // The size is bounded first, so the upper limit never falls below left; e.g. x 500, width 800,
  // in 1000 available: clamp(500, 0, 200) gives 200.
  const int x = std::clamp(laidOut.x(), available.left(), available.left() + available.width() - size.width());
  const int y = std::clamp(laidOut.y(), available.top(), available.top() + available.height() - size.height());
  return {QPoint(x, y), size};
}

}  // namespace goldspiral
