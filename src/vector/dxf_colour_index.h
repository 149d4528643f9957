// DXF's indexed colours (group 62), for readers that know no true colour (group 420).
#pragma once

#include <cstdint>

namespace goldspiral {

// The index 1 … 255 whose colour is nearest to 0xRRGGBB (the least sum of squared channel
// differences).
int nearestColourIndex(std::uint32_t rgb);
// The colour of an index 1 … 255, as 0xRRGGBB.
std::uint32_t indexedColour(int index);

}  // namespace goldspiral
