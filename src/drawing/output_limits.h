// The sizes every face accepts for a written picture: its side in pixels, and its resolution.
#pragma once

#include "drawing/drawing_scale.h"

namespace goldspiral {

// The largest pictures: the drawing's limit, and a BMP's (whose file must stay below 4 GB).
inline constexpr int minPictureSize = 1;
inline constexpr int maxPictureSize = DrawingScale::maxSize;
inline constexpr int maxBmpSize = 32767;

// Pixels per inch: the PNG's resolution, and the physical size of the vector outputs; a picture
// written without one says the screen's usual 96.
inline constexpr int defaultDpi = 96;
inline constexpr int minDpi = 1;
inline constexpr int maxDpi = 100000;

}  // namespace goldspiral
