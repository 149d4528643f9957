// The PNG encoder for a large picture on several threads: its rows filtered and deflated a band
// at a time at once, the bands joined into the one zlib stream of the image data. 8-bit RGB, sRGB,
// the resolution in pHYs, and one compressed text (zTXt) before the image data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/picture.h"

namespace goldspiral {

std::vector<std::uint8_t> encodePngOnThreads(const Picture& picture, const std::string& keyword, const std::string& text,
                                             int dpi, int threads);

}  // namespace goldspiral
