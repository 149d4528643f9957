// The cover mask's bit rows: pixel x of a row is bit x % 64 of its word x / 64.
#include "canvas/cover_mask.h"

#include <algorithm>

namespace goldspiral {
CoverMask::CoverMask(int width, int height)
    : width_(width),
      height_(height),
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
  const auto fullBytes = [](Word v) {
    unsigned bytes = 0;
    for (int i = 0; i < wordBits / bandRows; ++i) bytes |= unsigned{((v >> (8 * i)) & 0xFF) == 0xFF} << i;
    return bytes;
  };
  // Only a byte of this row that is full now, and was not before, can complete a block.
  const unsigned candidates = fullBytes(row(y)[w] | outside) & ~fullBytes(before | outside);
  if (candidates == 0) return;
  const int band = y / bandRows;
  Word all = ~Word{0};
  for (int r = band * bandRows; r < std::min(height_, (band + 1) * bandRows); ++r) all &= row(r)[w];
  const unsigned full = fullBytes(all | outside) & candidates;
  blocks_[static_cast<std::size_t>(band) * blockWords_ + static_cast<std::size_t>(w / 8)] |= Word{full} << (8 * (w % 8));
}

void CoverMask::cover(int y, int from, int to) {
  Word* bits = row(y);
  const int first = from / wordBits, last = to / wordBits;
  for (int w = first; w <= last; ++w) {
    const Word before = bits[w];
    bits[w] |= bitsBetween(w == first ? from % wordBits : 0, w == last ? to % wordBits : wordBits - 1);
    if (bits[w] != before) noteCovered(y, w, before);
  }
  if (rowFull_[static_cast<std::size_t>(y)] != 0) return;
  // Most rows fail at their first or second word.
  for (int w = 0; w + 1 < words_; ++w)
    if (bits[w] != ~Word{0}) return;
  if ((bits[words_ - 1] & lastWordFull_) != lastWordFull_) return;
  rowFull_[static_cast<std::size_t>(y)] = 1;
  ++fullRows_;
}

}  // namespace goldspiral
