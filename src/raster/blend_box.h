// Blending one colour over a box of pixels, each by its own coverage: a glyph at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace goldspiral {

// Rows of width pixels from line on, stride pixels apart, under rows of width coverage bytes
// one after another: each pixel becomes blend(pixel, src, its coverage), except where the
// coverage is 0: there the pixel is left as it is. src is a picture's pixel, opaque (0xFF in its
// top byte). Nothing outside the box is read or written.
void blendBox(std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width, int rows,
              std::uint32_t src);

// The ways blendBox can take, each giving the same pixels: 16 pixels at a time where the
// processor has AVX-512 (BW and VL), 4 at a time with SSE2, and one at a time. blendBox takes
// the widest the processor has; the others are here to be compared with it.
enum class BlendLanes { One, Four, Sixteen };
bool blendLanesAvailable(BlendLanes lanes);
void blendBoxBy(BlendLanes lanes, std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width,
                int rows, std::uint32_t src);

}  // namespace goldspiral
