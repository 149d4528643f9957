// The pieces of picture rows that a partly hidden glyph may still paint.
#pragma once

#include <cstdint>
#include <utility>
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
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> rowStart_;  // row r's pieces are [rowStart_[r], rowStart_[r + 1])
};

}  // namespace goldspiral
