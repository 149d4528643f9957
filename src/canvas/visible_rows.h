// The pieces of picture rows that a partly hidden text may still paint.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace goldspiral {

class VisibleRows {
 public:
  // Rows top … bottom. Add the pieces in row order, top row first, then finish().
  VisibleRows(int top, int bottom) : top_(top), rows_(bottom - top + 1) {}

  void add(int y, int from, int to) { pieces_.push_back({y, from, to}); }
  void finish() {
    rowStart_.assign(static_cast<std::size_t>(rows_) + 1, 0);
    for (const Piece& p : pieces_) ++rowStart_[static_cast<std::size_t>(p.y - top_) + 1];
    for (std::size_t r = 1; r < rowStart_.size(); ++r) rowStart_[r] += rowStart_[r - 1];
  }
  bool empty() const { return pieces_.empty(); }

  int top() const { return top_; }
  int bottom() const { return top_ + rows_ - 1; }
  bool rowEmpty(std::int64_t y) const {
    if (y < top_ || y >= std::int64_t{top_} + rows_) return true;
    const auto row = static_cast<std::size_t>(y - top_);
    return rowStart_[row] == rowStart_[row + 1];
  }

  // Calls paint(a, b) for each part a … b of from … to in row y that shows.
  template <class Paint>
  void forEachIn(std::int64_t y, int from, int to, Paint&& paint) const {
    if (y < top_ || y >= std::int64_t{top_} + rows_) return;
    const auto row = static_cast<std::size_t>(y - top_);
    for (std::uint32_t i = rowStart_[row]; i < rowStart_[row + 1]; ++i) {
      const int a = std::max(from, pieces_[i].from), b = std::min(to, pieces_[i].to);
      if (a <= b) paint(a, b);
    }
  }

 private:
  struct Piece {
    int y, from, to;
  };
  int top_, rows_;
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> rowStart_;  // row r's pieces are [rowStart_[r], rowStart_[r + 1])
};

}  // namespace goldspiral
