// A GIF image's pixels compressed: the variable-length LZW of the GIF format (codes of up to 12
// bits, the table cleared when it is full), cut into the format's sub-blocks of at most 255 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace goldspiral {

class GifLzw {
 public:
  // Appends to out, beginning with the code size byte; every index given must be below
  // 1 << minCodeSize (2 to 8).
  GifLzw(int minCodeSize, std::vector<std::uint8_t>& out);
  // The next pixels' indexes, in the image's order.
  void add(const std::uint8_t* indexes, std::size_t count);
  // The last code, the end code and the end of the image's blocks.
  void finish();

 private:
  void emit(int code);
  void flushBlock();
  void clearTable();

  std::vector<std::uint8_t>& out_;
  const int minCodeSize_;
  const int clearCode_;
  int nextCode_ = 0;  // the code the next string gets
  int codeBits_ = 0;
  int current_ = -1;  // the code of the string matched so far; none before the first pixel
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  std::array<std::uint8_t, 255> block_{};
  std::size_t blockSize_ = 0;
  // The strings made so far: open addressing on (prefix code << 8 | index) + 1, 0 free.
  static constexpr std::size_t tableSize = 8192;
  std::array<std::uint32_t, tableSize> keys_{};
  std::array<std::uint16_t, tableSize> codes_{};
};

}  // namespace goldspiral
