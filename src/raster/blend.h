// Mixing a colour over a pixel by an antialiasing coverage.
#pragma once

#include <cstdint>

namespace goldspiral {

// src over dst by coverage a (0 … 255), each channel round(s * a / 255 + d * (255 - a) / 255),
// without a branch: a of 0 gives dst's colour and 255 src's, both opaque.
// Red and blue share one multiply, 16 bits apart, and x / 255 rounds exactly as
// (x + 128 + ((x + 128) >> 8)) >> 8 for every x up to 255 * 255.
inline std::uint32_t mix(std::uint32_t dst, std::uint32_t src, unsigned a) {
  const unsigned keep = 255 - a;
  std::uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * keep + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * keep + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return 0xFF000000u | rb | (g << 8);
}

// The same, src itself where a covers the pixel whole (a >= 255).
inline std::uint32_t blend(std::uint32_t dst, std::uint32_t src, unsigned a) { return a >= 255 ? src : mix(dst, src, a); }

// src over a pixel that may be transparent (its top byte the alpha, 0 … 255, the colour not
// premultiplied), by coverage a: the result's alpha is a + da (255 - a) / 255 and its colour
// (s a + d da (255 - a) / 255) over that, each rounded. Over an opaque pixel it is mix, which
// a pixel left as it is (a of 0) or painted over (255) need not be told from others.
inline std::uint32_t blendOver(std::uint32_t dst, std::uint32_t src, unsigned a) {
  const unsigned da = dst >> 24;
  if (da == 255) return mix(dst, src, a);
  if (a >= 255) return src;
  if (a == 0) return dst;
  const unsigned kept = da * (255 - a), total = a * 255 + kept;  // 255 times the result's alpha
  const auto channel = [&](int shift) {
    const unsigned s = (src >> shift) & 0xFFu, d = (dst >> shift) & 0xFFu;
    return ((s * a * 255 + d * kept + total / 2) / total) << shift;
  };
  return ((total + 127) / 255) << 24 | channel(16) | channel(8) | channel(0);
}

}  // namespace goldspiral
