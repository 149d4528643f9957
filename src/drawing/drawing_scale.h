// The drawing at another size: the same figure, every coordinate, radius and font size of the
// 800-pixel picture taken exactly (before it is rounded) and multiplied by size / 800, then
// rounded by the same rules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "drawing/picture_geometry.h"
#include "drawing/rounding.h"

namespace goldspiral {

// A value of the 800-pixel drawing as it reaches the canvas there (rounded, its low 32 bits,
// sums wrapped), and what the rounding took off: value + rest is the exact value.
struct Rounded {
  std::int32_t value = 0;
  long double rest = 0;
};

class DrawingScale {
 public:
  // The largest picture the drawing is made for, 40 times the window's.
  static constexpr int maxSize = 32768;

  // A picture size in pixels, 1 … maxSize.
  explicit DrawingScale(int size = pictureSize) : size_(size) {
    if (size < 1 || size > maxSize) throw std::invalid_argument("picture size out of range");
  }

  int size() const { return size_; }
  // At the window's size every value reaches the canvas exactly as there.
  bool unity() const { return size_ == pictureSize; }

  // The coordinate or length at this size: round((value + rest) * size / 800), held to 32 bits
  // (a shape that far out stays that far out).
  std::int32_t operator()(Rounded v) const {
    if (unity()) return v.value;
    // value is below 2^31 and rest at most about a half: the product keeps far less than a
    // pixel's error and stays well inside 64 bits.
    const long double exact = (static_cast<long double>(v.value) + v.rest) * size_ / pictureSize;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        roundHalfEven(exact), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
  // The exact coordinate or length at this size, (value + rest) * size / 800, before rounding.
  long double exact(Rounded v) const {
    return (static_cast<long double>(v.value) + v.rest) * size_ / pictureSize;
  }
  // A font size: round(num / den * size / 800), exactly.
  std::int32_t ofRatio(std::int64_t num, std::int64_t den) const {
    // A 32-bit radius times a factor of at most 12 and a size of at most 2^15 fits in 64 bits.
    if (unity()) return low32(roundQuotientHalfEven(num, den));
    return low32(roundQuotientHalfEven(num * size_, den * pictureSize));
  }
  // The corner (size + 1, size + 1) of the background that covers exactly the picture.
  std::int32_t backgroundCorner() const { return size_ + 1; }

 private:
  int size_;
};

}  // namespace goldspiral
