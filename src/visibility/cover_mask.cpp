// The cover mask's bit rows: pixel x of a row is bit x % 64 of its word x / 64.
#include "visibility/cover_mask.h"

#include <algorithm>

namespace goldspiral {
CoverMask::CoverMask(int width, int height, int top)
    : width_(width),
      height_(height),
      top_(top),
      words_((width + wordBits - 1) / wordBits),
      lastWordFull_(bitsBetween(0, (width - 1) % wordBits)),
      bits_(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height), 0),
      blockWords_((words_ * (wordBits / bandRows) + wordBits - 1) / wordBits),
      blocks_(static_cast<std::size_t>(blockWords_) * static_cast<std::size_t>((height + bandRows - 1) / bandRows), 0),
      rowFull_(static_cast<std::size_t>(height), 0) {
  if (width <= 0) fullRows_ = height;  // nothing to cover
}

int CoverMask::nextWith(int y, int x, int to, bool set) const {
  if (x > to) return to + 1;
  const Word* bits = row(y);
  const int last = to / wordBits;
  for (int w = x / wordBits; w <= last; ++w) {
    Word candidates = set ? bits[w] : ~bits[w];
    if (w == x / wordBits) candidates &= ~Word{0} << (x % wordBits);
    if (candidates != 0) {
      const int found = w * wordBits + __builtin_ctzll(candidates);
      return found <= to ? found : to + 1;
    }
  }
  return to + 1;
}

// Pixels 8i … 8i + 7 of a word are its byte i, and the bits of block 8w + i: block bits hold
// eight blocks a byte, so word w's blocks are byte w % 8 of block word w / 8.
void CoverMask::noteCovered(int y, int w, Word before) {
  const Word outside = w == words_ - 1 ? ~lastWordFull_ : 0;  // past the right edge: covered
  // Bit i set where byte i is 0xFF: the AND of each byte's bits lands in its lowest bit, and a
  // multiply gathers those eight bits into the top byte.
  const auto fullBytes = [](Word v) {
    v &= v >> 4;
    v &= v >> 2;
    v &= v >> 1;
    return static_cast<unsigned>(((v & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
  };
  // Only a byte of this row that is full now, and was not before, can complete a block.
  const unsigned candidates = fullBytes(row(y)[w] | outside) & ~fullBytes(before | outside);
  if (candidates == 0) return;
  const int band = (y - top_) / bandRows;  // the mask's own band
  Word all = ~Word{0};
  for (int r = band * bandRows; r < std::min(height_, (band + 1) * bandRows); ++r) all &= row(top_ + r)[w];
  const unsigned full = fullBytes(all | outside) & candidates;
  blocks_[static_cast<std::size_t>(band) * blockWords_ + static_cast<std::size_t>(w / 8)] |= Word{full} << (8 * (w % 8));
}

void CoverMask::cover(int y, int from, int to) {
  if (rowFull(y)) return;
  const int first = from / wordBits, last = to / wordBits;
  bool changed = false;
  for (int w = first; w <= last; ++w)
    changed = setBits(y, w, bitsBetween(w == first ? from % wordBits : 0, w == last ? to % wordBits : wordBits - 1)) || changed;
  if (changed) noteRow(y);
}

CoverMask::Word CoverMask::bitsAt(int y, std::int64_t x) const {
  if (x <= -wordBits || x >= width_) return ~Word{0};
  const Word* bits = row(y);
  const auto wordAt = [&](std::int64_t w) {
    if (w < 0 || w >= words_) return ~Word{0};
    return w == words_ - 1 ? bits[w] | ~lastWordFull_ : bits[w];
  };
  const std::int64_t w = x >= 0 ? x / wordBits : -1;  // x > -64
  const auto shift = static_cast<int>(x - w * wordBits);
  const Word low = wordAt(w) >> shift;
  return shift == 0 ? low : low | wordAt(w + 1) << (wordBits - shift);
}

void CoverMask::coverBits(int y, std::int64_t x, Word bits) {
  if (bits == 0 || x <= -wordBits || x >= width_ || rowFull(y)) return;
  const std::int64_t w = x >= 0 ? x / wordBits : -1;
  const auto shift = static_cast<int>(x - w * wordBits);
  bool changed = false;
  const auto put = [&](std::int64_t word, Word part) {
    if (word < 0 || word >= words_ || part == 0) return;
    if (word == words_ - 1) part &= lastWordFull_;
    changed = setBits(y, static_cast<int>(word), part) || changed;
  };
  put(w, bits << shift);
  if (shift != 0) put(w + 1, bits >> (wordBits - shift));
  if (changed) noteRow(y);
}

bool CoverMask::setBits(int y, int w, Word bits) {
  Word& word = row(y)[w];
  const Word before = word;
  word |= bits;
  if (word == before) return false;
  noteCovered(y, w, before);
  if (!owners_.empty()) {
    Owner* owners = owners_.data() + static_cast<std::size_t>(y - top_) * width_ + static_cast<std::size_t>(w) * wordBits;
    Word fresh = word & ~before;
    if (fresh == ~Word{0}) {
      std::fill(owners, owners + wordBits, owner_);  // a whole word, never past the row's end
    } else {
      for (; fresh != 0; fresh &= fresh - 1) owners[__builtin_ctzll(fresh)] = owner_;
    }
  }
  return true;
}

void CoverMask::noteRow(int y) {
  // Most rows fail at their first or second word.
  const Word* bits = row(y);
  for (int w = 0; w + 1 < words_; ++w)
    if (bits[w] != ~Word{0}) return;
  if ((bits[words_ - 1] & lastWordFull_) != lastWordFull_) return;
  rowFull_[static_cast<std::size_t>(y - top_)] = 1;
  ++fullRows_;
}

}  // namespace goldspiral
