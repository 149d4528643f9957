// Discs at exact centres and radii, each pixel painted by the part of its square they cover.
#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "geometry/box.h"
#include "geometry/exact_disc.h"
#include "raster/picture.h"

namespace goldspiral {

// The part of pixel (x, y), the square x … x + 1 by y … y + 1, that the disc of centre (cx, cy)
// and radius r covers: 0 … 1.
double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y);

// The rows the disc reaches, held to first … last (empty where from > to).
struct DiscRows {
  int from, to;
};
DiscRows discRows(const Disc& disc, int first, int last);

// The pixels of row y that the disc reaches, from … to, and of those the ones it covers whole,
// wholeFrom … wholeTo (empty where wholeFrom > wholeTo), held to columns 0 … width - 1.
struct DiscRow {
  int from, to, wholeFrom, wholeTo;
};
DiscRow discRow(const Disc& disc, int y, int width);
// The same in two steps: the pixels reached (the whole ones left empty), then the whole ones.
DiscRow discRowReach(const Disc& disc, int y, int width);
void discRowWhole(const Disc& disc, int y, DiscRow& row);

// The part of the disc in row y … y + 1 to the left of each column, from which the pixels of a
// small disc's edge take their areas (see smooth_disc.cpp).
class DiscRowArea {
  struct Term {
    double h, c, sc, start;
    double below(double x, double s) const;
  };

 public:
  // What the rows of one disc share: each line between two rows is a side of both, and what it
  // takes to integrate up to it is worked out once for them.
  class Shared {
    friend class DiscRowArea;
    double h_[2] = {-1, -1};
    Term terms_[2]{};
    int next_ = 0;
  };

  DiscRowArea() = default;  // for a disc whose edges are not integrated
  DiscRowArea(double u0, double u1, double r, Shared* shared = nullptr);
  // The area left of t, relative to the centre.
  double leftOf(double t) const;

 private:
  Term term(double h) const;
  Term term(double h, Shared* shared) const;

  double r_ = 0;
  bool straddles_ = false;
  Term terms_[2]{};
};

// The coverage of the pixels of row y of a disc, asked column by column: a pixel asked right
// after its left neighbour shares the side between them, so a run of edge pixels costs one
// integral a pixel. Each answer is discCoverage's for the same pixel, bit for bit.
class DiscRowCoverage {
 public:
  DiscRowCoverage(const Disc& disc, std::int64_t y, DiscRowArea::Shared* shared = nullptr);
  double coverage(std::int64_t x);
  // The 0 … 255 the pixel is blended by.
  unsigned alpha(std::int64_t x);

 private:
  Disc disc_;
  double py_;
  bool exact_;
  DiscRowArea area_;
  std::int64_t nextX_ = 0;
  double nextLeft_ = 0;
  bool shared_ = false;
};

// The 0 … 255 a pixel of the disc's edge is blended by.
unsigned discAlpha(const Disc& disc, std::int64_t x, std::int64_t y);

// Paints the disc into the rows the picture holds: the pixels it covers whole stored, those it
// covers in part blended over what is there by the part covered (source over, in sRGB as
// browsers and cairo composite).
void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel);

}  // namespace goldspiral
