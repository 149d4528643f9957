// The cover mask's bit rows: pixel x of a row is bit x % 64 of its word x / 64.
#include "canvas/cover_mask.h"

namespace goldspiral {
CoverMask::CoverMask(int width, int height)
    : width_(width),
      height_(height),
      words_((width + wordBits - 1) / wordBits),
      lastWordFull_(bitsBetween(0, (width - 1) % wordBits)),
      bits_(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height), 0),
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

void CoverMask::cover(int y, int from, int to) {
  Word* bits = row(y);
  const int first = from / wordBits, last = to / wordBits;
  for (int w = first; w <= last; ++w)
    bits[w] |= bitsBetween(w == first ? from % wordBits : 0, w == last ? to % wordBits : wordBits - 1);
  if (rowFull_[static_cast<std::size_t>(y)] != 0) return;
  // Most rows fail at their first or second word.
  for (int w = 0; w + 1 < words_; ++w)
    if (bits[w] != ~Word{0}) return;
  if ((bits[words_ - 1] & lastWordFull_) != lastWordFull_) return;
  rowFull_[static_cast<std::size_t>(y)] = 1;
  ++fullRows_;
}

}  // namespace goldspiral
