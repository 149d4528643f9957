// The codes grow as giflib's encoder grows them, which every reader follows: a code is written
// at the width in force, and the width grows after the code written once the table reaches it.
#include "motion/gif_lzw.h"

#include <algorithm>

namespace goldspiral {
namespace {

constexpr int largestCode = 4095;  // 12 bits

// Multiplicative hash: the 32-bit product shifted right by 19 keeps its top 13 bits, and the mask
// keeps the slot below size, which must be a power of two (8192 here).
std::size_t slotOf(std::uint32_t key, std::size_t size) { return (key * 2654435761u >> 19) & (size - 1); }

}  // namespace

GifLzw::GifLzw(int minCodeSize, std::vector<std::uint8_t>& out)
    : out_(out), minCodeSize_(minCodeSize), clearCode_(1 << minCodeSize) {
  out_.push_back(static_cast<std::uint8_t>(minCodeSize));
  clearTable();
  // The clear code comes first, so a reader starts from a fresh table.
  emit(clearCode_);
}

void GifLzw::clearTable() {
  keys_.fill(0);
  // The clear code and the end code after it take no string, so with minCodeSize 2 the codes 4 and
  // 5 are reserved, the first string gets 6 and codes start 3 bits wide.
  nextCode_ = clearCode_ + 2;
  codeBits_ = minCodeSize_ + 1;
}

void GifLzw::add(const std::uint8_t* indexes, std::size_t count) {
  std::size_t i = 0;
  // The first pixel only starts a string and writes no code.
  if (current_ < 0 && count > 0) current_ = indexes[i++];
  for (; i < count; ++i) {
    // The +1 keeps every key nonzero, so a zero in keys_ marks a free slot.
    const std::uint32_t key = (static_cast<std::uint32_t>(current_) << 8 | indexes[i]) + 1;
    std::size_t slot = slotOf(key, tableSize);
    while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (tableSize - 1);
    if (keys_[slot] == key) {
      current_ = codes_[slot];
      continue;
    }
    emit(current_);
    current_ = indexes[i];
    if (nextCode_ >= largestCode) {
      // The clear code is written before the table is cleared, so it goes out at the width the
      // reader still expects.
      emit(clearCode_);
      clearTable();
    } else {
      keys_[slot] = key;
      codes_[slot] = static_cast<std::uint16_t>(nextCode_++);
    }
  }
}

void GifLzw::emit(int code) {
  bits_ |= static_cast<std::uint32_t>(code) << bitCount_;
  bitCount_ += codeBits_;
  while (bitCount_ >= 8) {
    block_[blockSize_++] = static_cast<std::uint8_t>(bits_);
    if (blockSize_ == block_.size()) flushBlock();
    bits_ >>= 8;
    bitCount_ -= 8;
  }
  // With 3-bit codes, the width grows to 4 once nextCode_ reaches 8, and it never goes past 12
  // bits.
  if (nextCode_ >= (1 << codeBits_) && codeBits_ < 12) ++codeBits_;
}

void GifLzw::flushBlock() {
  if (blockSize_ == 0) return;
  out_.push_back(static_cast<std::uint8_t>(blockSize_));
  out_.insert(out_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(blockSize_));
  blockSize_ = 0;
}

void GifLzw::finish() {
  if (current_ >= 0) emit(current_);
  emit(clearCode_ + 1);
  // The bits left over are padded with zeros into one last byte.
  if (bitCount_ > 0) {
    block_[blockSize_++] = static_cast<std::uint8_t>(bits_);
    if (blockSize_ == block_.size()) flushBlock();
    bits_ = 0;
    bitCount_ = 0;
  }
  flushBlock();
  // A zero-length sub-block ends the image's data.
  out_.push_back(0);
}

}  // namespace goldspiral
