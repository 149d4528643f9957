// The rows one visibility pass works on: the picture's rows top … bottom and the mask of what
// later opaque layers cover there.
#pragma once

#include <algorithm>

#include "geometry/box.h"
#include "raster/picture.h"
#include "visibility/cover_mask.h"

namespace goldspiral {

struct PassRows {
  // Rows top … bottom of the picture (top a multiple of the mask's band height); a drawing with
  // texts keeps the owners of the pixels.
  PassRows(Picture& picture, bool owners, int top, int bottom)
      : picture(picture), mask(picture.width, bottom - top + 1, top), rows{0, top, picture.width - 1, bottom} {
    if (owners) mask.keepOwners();
  }

  Picture& picture;
  CoverMask mask;
  LoopRange rows;  // every column of the pass's rows

  // A box's part inside the pass's rows of the picture.
  LoopRange inRows(const CoveredBox& box) const { return clipToPicture(box, picture.width, picture.height).intersected(rows); }

  // Calls visit(y) for each row of loop, except those of bands covered across loop's columns:
  // for those, covered(first, last) once for each band's rows.
  template <class Visit, class Covered>
  void forEachRowOutsideCover(const LoopRange& loop, Visit&& visit, Covered&& covered) const {
    for (int y = loop.top; y <= loop.bottom;) {
      const int band = y / CoverMask::bandRows;
      const int last = std::min(loop.bottom, band * CoverMask::bandRows + CoverMask::bandRows - 1);
      if (mask.bandCovered(band, loop.left, loop.right)) {
        covered(y, last);
      } else {
        for (int r = y; r <= last; ++r) visit(r);
      }
      y = last + 1;
    }
  }

  // Whether every pixel of a box in the picture is covered: looked at band by band, and row by
  // row where a band is not, up to the first row that shows.
  bool boxCovered(const LoopRange& loop) const {
    for (int y = loop.top; y <= loop.bottom;) {
      const int band = y / CoverMask::bandRows;
      const int last = std::min(loop.bottom, band * CoverMask::bandRows + CoverMask::bandRows - 1);
      if (!mask.bandCovered(band, loop.left, loop.right))
        for (int r = y; r <= last; ++r)
          if (!mask.covered(r, loop.left, loop.right)) return false;
      y = last + 1;
    }
    return true;
  }

  // How much of a box in the picture is covered: none, some, or all of it.
  CoverMask::Cover coverOfBox(const LoopRange& loop) const {
    bool none = true, all = true;
    forEachRowOutsideCover(
        loop,
        [&](int y) {
          if (!none && !all) return;
          const CoverMask::Cover cover = mask.coverOf(y, loop.left, loop.right);
          none = none && cover == CoverMask::Cover::None;
          all = all && cover == CoverMask::Cover::All;
        },
        [&](int, int) { none = false; });
    return none ? CoverMask::Cover::None : all ? CoverMask::Cover::All : CoverMask::Cover::Some;
  }
};

}  // namespace goldspiral
