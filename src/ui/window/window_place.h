// Where the window opens on a screen.
#pragma once

#include <QRect>

namespace goldspiral {

// The laid-out frame where it fits the screen's available area whole; otherwise no larger than
// that area, and moved only as far as it must be to lie inside it.
QRect placeWindow(const QRect& laidOut, const QRect& available);

}  // namespace goldspiral
