// Which pixels of a picture are already covered by opaque shapes painted later: one bit a pixel,
// and one bit for each block of 8 x 8 pixels that is covered whole, so that a shape lying in
// covered blocks is found hidden eight rows at a time. Where asked, each pixel also keeps the
// owner that covered it first.
#pragma once

#include <cstdint>
#include <vector>

#include "base/large_pages.h"

namespace goldspiral {

class CoverMask {
  using Word = std::uint64_t;
  static constexpr int wordBits = 64;

 public:
  // Rows top … top + height - 1 of a picture width wide (top a multiple of bandRows): a pass over
  // a band of the picture keeps a mask of its own rows only. Rows are given as picture rows.
  CoverMask(int width, int height, int top = 0);

  // Every pixel is covered.
  bool full() const { return fullRows_ == height_; }
  bool rowFull(int y) const { return rowFull_[static_cast<std::size_t>(y - top_)] != 0; }
  // How much of from … to of row y is covered: none, some, or all of it.
  enum class Cover { None, Some, All };
  Cover coverOf(int y, int from, int to) const {
    if (rowFull(y)) return Cover::All;
    const Word* bits = row(y);
    const int first = from / wordBits, last = to / wordBits;
    if (first == last) {
      const Word want = bitsBetween(from % wordBits, to % wordBits), have = bits[first] & want;
      return have == 0 ? Cover::None : have == want ? Cover::All : Cover::Some;
    }
    bool none = true, all = true;
    for (int w = first; w <= last && (none || all); ++w) {
      const Word want = bitsBetween(w == first ? from % wordBits : 0, w == last ? to % wordBits : wordBits - 1);
      const Word have = bits[w] & want;
      none = none && have == 0;
      all = all && have == want;
    }
    return none ? Cover::None : all ? Cover::All : Cover::Some;
  }
  bool covered(int y, int from, int to) const { return coverOf(y, from, to) == Cover::All; }
  bool uncovered(int y, int from, int to) const { return coverOf(y, from, to) == Cover::None; }
  // Calls visit(a, b) for each run a … b of uncovered pixels within from … to of row y.
  template <class Visit>
  void forEachUncovered(int y, int from, int to, Visit&& visit) const {
    if (uncovered(y, from, to)) return visit(from, to);
    for (int x = nextWith(y, from, to, false); x <= to;) {
      const int end = nextWith(y, x, to, true);
      visit(x, end - 1);
      x = nextWith(y, end, to, false);
    }
  }
  // Marks from … to of row y covered.
  void cover(int y, int from, int to);

  // Owners: from keepOwners() on, each pixel covered is given the owner set then (pixels never
  // covered keep 0), one value a pixel, row by row from row top.
  using Owner = std::uint16_t;
  void keepOwners() { owners_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0); }
  void setOwner(Owner owner) { owner_ = owner; }
  const Owner* owners() const { return owners_.data(); }

  // Sixty-four pixels of row y at once, pixel x + i as bit i: the mask's bits (pixels outside
  // the picture read as covered), and covering the pixels whose bits are set (those outside the
  // picture are passed over).
  using Bits = Word;
  Bits bitsAt(int y, std::int64_t x) const;
  void coverBits(int y, std::int64_t x, Bits bits);
  // The same for the word w of row y, pixels 64w … 64w + 63 (w within the row).
  Bits wordAt(int y, int w) const { return w == words_ - 1 ? row(y)[w] | ~lastWordFull_ : row(y)[w]; }
  void coverWord(int y, int w, Bits bits) {
    if (w == words_ - 1) bits &= lastWordFull_;
    if (bits != 0 && !rowFull(y) && setBits(y, w, bits)) noteRow(y);
  }

  // Bands are the rows 8b … 8b + 7. Every pixel of columns from … to in band b (inside the
  // picture) is covered; true only where all of them are, false may still be all covered.
  static constexpr int bandRows = 8;
  bool bandCovered(int band, int from, int to) const {
    const Word* bits = blocks_.data() + static_cast<std::size_t>(band - top_ / bandRows) * blockWords_;
    const int first = from / bandRows, last = to / bandRows;
    for (int w = first / wordBits; w <= last / wordBits; ++w) {
      const Word want = bitsBetween(w == first / wordBits ? first % wordBits : 0,
                                    w == last / wordBits ? last % wordBits : wordBits - 1);
      if ((bits[w] & want) != want) return false;
    }
    return true;
  }

 private:
  // The bits from `from` to `to` of one word (0 … 63 each).
  static Word bitsBetween(int from, int to) { return (~Word{0} >> (wordBits - 1 - to)) & (~Word{0} << from); }
  // Sets bits of word w of row y, noting the blocks they complete; true when any was clear.
  bool setBits(int y, int w, Word bits);
  // Notes row y full where it now is.
  void noteRow(int y);
  // Marks the blocks of band y / 8 in word w of the rows that the bits just set in row y, where
  // they were clear before, may have completed.
  void noteCovered(int y, int w, Word before);
  // The first pixel at or after x, up to `to`, whose bit is set (or clear); to + 1 where none is.
  int nextWith(int y, int x, int to, bool set) const;
  const Word* row(int y) const { return bits_.data() + static_cast<std::size_t>(y - top_) * words_; }
  Word* row(int y) { return bits_.data() + static_cast<std::size_t>(y - top_) * words_; }

  int width_, height_, top_, words_;
  Word lastWordFull_;  // the bits of the last word that hold pixels
  std::vector<Word> bits_;
  int blockWords_;           // words of block bits a band
  std::vector<Word> blocks_;
  std::vector<std::uint8_t> rowFull_;
  Owner owner_ = 0;
  std::vector<Owner, LargePageAllocator<Owner>> owners_;  // empty unless kept
  int fullRows_ = 0;
};

}  // namespace goldspiral
