// The pieces of picture rows that a partly hidden glyph may still paint.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace goldspiral {

class VisibleRows {
 public:
  // Rows top … bottom. Add the pieces in row order, top row first, then finish().
  VisibleRows(int top, int bottom) : top_(top), rows_(bottom - top + 1) {}

  void add(int y, int from, int to) {
    pieces_.push_back({y, from, to});
    left_ = std::min(left_, from);
    right_ = std::max(right_, to);
  }
  void finish() {
    rowStart_.assign(static_cast<std::size_t>(rows_) + 1, 0);
    for (const Piece& p : pieces_) ++rowStart_[static_cast<std::size_t>(p.y - top_) + 1];
    for (std::size_t r = 1; r < rowStart_.size(); ++r) rowStart_[r] += rowStart_[r - 1];
  }

  bool empty() const { return pieces_.empty(); }
  // The box of every piece; meaningful when not empty.
  int top() const { return pieces_.front().y; }
  int bottom() const { return pieces_.back().y; }
  int left() const { return left_; }
  int right() const { return right_; }

  struct Piece {
    int y, from, to;
  };
  // Row y's pieces, left to right; none outside the rows.
  std::pair<const Piece*, const Piece*> row(std::int64_t y) const {
    if (y < top_ || y >= std::int64_t{top_} + rows_) return {nullptr, nullptr};
    const auto r = static_cast<std::size_t>(y - top_);
    return {pieces_.data() + rowStart_[r], pieces_.data() + rowStart_[r + 1]};
  }

 private:
  int top_, rows_;
  int left_ = 1 << 30, right_ = -(1 << 30);
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> rowStart_;  // row r's pieces are [rowStart_[r], rowStart_[r + 1])
};

}  // namespace goldspiral
