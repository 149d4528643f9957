// Rows shared out between painters on several threads.
#pragma once

#include <algorithm>

namespace goldspiral {

// Which rows a painter paints: every one, or, where the picture is shared out between painters
// on several threads, the chunks of chunkRows rows (counted from row 0) numbered part, part + parts,
// part + 2 parts …: interleaved, each part gets its share of every region of the drawing.
struct RowShare {
  static constexpr int chunkRows = 32;  // whole bands of the visibility pass's cover mask
  int parts = 1, part = 0;
  bool owns(int y) const { return parts == 1 || (y / chunkRows) % parts == part; }
  // The first row from y on that the part paints.
  int nextOwned(int y) const {
    if (owns(y)) return y;
    const int chunk = y / chunkRows;
    return (chunk + (part - chunk % parts + parts) % parts) * chunkRows;
  }
  // The last row of the chunk that holds y.
  static int chunkEnd(int y) { return y / chunkRows * chunkRows + chunkRows - 1; }
  // Calls visit(first, last) for each run of rows from … to the part paints.
  template <class Visit>
  void forEachOwned(int from, int to, Visit&& visit) const {
    if (parts == 1) return from <= to ? visit(from, to) : void();
    for (int y = nextOwned(from); y <= to; y = nextOwned(chunkEnd(y) + 1)) visit(y, std::min(to, chunkEnd(y)));
  }
};

}  // namespace goldspiral
