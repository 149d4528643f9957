// Which pixels of a picture are already covered by opaque shapes painted later: one bit a pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace goldspiral {

class CoverMask {
 public:
  CoverMask(int width, int height);

  // Every pixel is covered.
  bool full() const { return fullRows_ == height_; }
  bool rowFull(int y) const { return rowFull_[static_cast<std::size_t>(y)] != 0; }
  // Every pixel from … to of row y is covered, or none is.
  bool covered(int y, int from, int to) const { return allBits(y, from, to, true); }
  bool clear(int y, int from, int to) const { return allBits(y, from, to, false); }
  // Calls visit(a, b) for each run a … b of uncovered pixels within from … to of row y.
  template <class Visit>
  void forEachUncovered(int y, int from, int to, Visit&& visit) const {
    if (clear(y, from, to)) return visit(from, to);
    for (int x = nextWith(y, from, to, false); x <= to;) {
      const int end = nextWith(y, x, to, true);
      visit(x, end - 1);
      x = nextWith(y, end, to, false);
    }
  }
  // Marks from … to of row y covered.
  void cover(int y, int from, int to);

 private:
  using Word = std::uint64_t;
  static constexpr int wordBits = 64;
  bool allBits(int y, int from, int to, bool set) const;
  // The first pixel at or after x, up to `to`, whose bit is set (or clear); to + 1 where none is.
  int nextWith(int y, int x, int to, bool set) const;
  const Word* row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * words_; }
  Word* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * words_; }

  int width_, height_, words_;
  Word lastWordFull_;  // the bits of the last word that hold pixels
  std::vector<Word> bits_;
  std::vector<std::uint8_t> rowFull_;
  int fullRows_ = 0;
};

}  // namespace goldspiral
