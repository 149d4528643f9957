// The smooth visibility pass: whole covers painted top down, edges and texts blended bottom up.
#include "visibility/smooth_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"
#include "raster/blend.h"
#include "raster/fill_box.h"
#include "raster/shown_pixels.h"
#include "raster/smooth_disc.h"
#include "raster/tangent_coverage.h"
#include "visibility/pass_rows.h"

namespace goldspiral {
namespace {

// A pixel of a circle's or a glyph's edge that shows, its colour and the part of it covered.
struct Kept {
  std::uint32_t pixel;
  std::int32_t x, y;
  std::uint32_t alpha;
};

// A glyph's runs of pixels, where no later layer covers them whole: painted and covered where the
// glyph covers them whole, kept with their coverage otherwise.
struct KeepGlyph {
  Picture* picture;
  CoverMask* mask;
  std::vector<Kept>* kept;
  std::uint32_t pixel;

  static void run(void* user, int y, int from, const std::uint8_t* coverage, int length) {
    auto* k = static_cast<KeepGlyph*>(user);
    CoverMask& mask = *k->mask;
    if (mask.covered(y, from, from + length - 1)) return;
    std::uint32_t* line = k->picture->row(y);
    for (int x = from; x < from + length; x += 64) {
      CoverMask::Bits open = ~mask.bitsAt(y, x);
      if (from + length - x < 64) open &= (CoverMask::Bits{1} << (from + length - x)) - 1;
      CoverMask::Bits whole = 0;
      for (; open != 0; open &= open - 1) {
        const int i = __builtin_ctzll(open);
        const unsigned alpha = coverage[x - from + i];
        if (alpha >= 255) {
          whole |= CoverMask::Bits{1} << i;
          line[x + i] = k->pixel;
        } else if (alpha > 0) {
          k->kept->push_back({k->pixel, x + i, y, alpha});
        }
      }
      mask.coverBits(y, x, whole);
    }
  }
};

}  // namespace

bool smoothPassPaints(const PaintOps& ops) {
  return std::none_of(ops.begin(), ops.end(), [](const PaintOp& op) {
    if (op.kind == PaintOp::Kind::Caption) return false;
    return op.kind == PaintOp::Kind::Text ? op.brush == BrushStyle::Solid : op.pen != PenStyle::Clear;
  });
}

namespace {

// A text's glyphs, from the last back: where glyphs overlap, the later one's pixels are on top.
// A glyph whose box later layers cover whole is not rendered.
[[gnu::noinline]] void keepText(const PaintOp& op, PassRows& rows, TextPainter& text, std::vector<Kept>& kept,
                                std::vector<PlacedGlyph>& placed) {
  if (!text.face().loaded()) return;
  const TextScale scale = textScale(op.size, text.face());
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;
  text.smoothGlyphs().place(text.face(), op.x1, op.y1, op.size, scale.ppem, op.exact, op.text, rows.picture.width, placed);
  KeepGlyph keep{&rows.picture, &rows.mask, &kept, pixelOf(op.colour)};
  for (auto glyph = placed.rbegin(); glyph != placed.rend(); ++glyph) {
    const LoopRange box = rows.inRows(glyph->box);
    if (box.empty() || rows.coverOfBox(box) == CoverMask::Cover::All) continue;
    text.smoothGlyphs().render(text.face(), *glyph, box, KeepGlyph::run, &keep);
  }
}

}  // namespace

void paintSmoothRows(const PaintOps& ops, Picture& picture, TextPainter& text, int top, int bottom, RowShare share) {
  PassRows rows(picture, false, top, bottom);
  CoverMask& mask = rows.mask;
  // Rows another part paints are covered from the start: nothing is painted there, and every
  // test of the cover passes them over.
  if (picture.width > 0)
    for (int y = top; y <= bottom; ++y)
      if (!share.owns(y)) mask.cover(y, 0, picture.width - 1);
  std::vector<Kept> kept;
  // Room for a few dozen edge pixels an operation, asked for at once: pages untouched cost
  // nothing, and the vector is not copied as it grows.
  kept.reserve(ops.size() * 64);
  std::vector<PlacedGlyph> placed;
  DiscEdges edges;
  std::vector<CoverMask::Bits> openBits;  // of each run of the edges, the pixels still open
  const auto paintWhole = [&](int y, int from, int to, std::uint32_t pixel) {
    if (from > to || mask.covered(y, from, to)) return;
    mask.forEachUncovered(y, from, to, [&](int a, int b) {
      fillPixels(picture.row(y) + a, static_cast<std::size_t>(b - a + 1), pixel);
    });
    mask.cover(y, from, to);
  };

  for (std::size_t i = ops.size(); i-- > 0 && !mask.full();) {
    const PaintOp& op = ops[i];
    if (op.kind == PaintOp::Kind::Rectangle && op.brush == BrushStyle::Solid) {
      const LoopRange loop = rows.inRows(coveredBox(op.x1, op.y1, op.x2, op.y2));
      if (loop.empty()) continue;
      const std::uint32_t pixel = pixelOf(op.colour);
      rows.forEachRowOutsideCover(loop, [&](int y) { paintWhole(y, loop.left, loop.right, pixel); }, [](int, int) {});
    } else if (op.kind == PaintOp::Kind::Ellipse && op.brush == BrushStyle::Solid) {
      const Disc disc = exactDisc(coveredBox(op.x1, op.y1, op.x2, op.y2), op.exact);
      const DiscRows span = discRows(disc, top, bottom);
      if (span.from > span.to) continue;
      const std::uint32_t pixel = pixelOf(op.colour);
      const bool integrated = disc.r < integratedBelowRadius;
      const TangentDisc tangent(disc.r);
      std::vector<CoverMask::Bits>& opens = openBits;
      // The pixels of a row that no later layer covers whole, 64 at a time: those the disc
      // covers whole (wholeFrom … wholeTo) painted and covered at once, the others added to the
      // band's edges, a run from the first to the last of them on each side of the whole ones.
      const auto paintRow = [&](int y, const DiscRow& r, const DiscLine& above, const DiscLine& below) {
        std::uint32_t* line = picture.row(y);
        // The bits of word w for columns below `column`.
        const auto bitsBelow = [](int w, int column) {
          const int n = column - w * 64;
          return n <= 0 ? CoverMask::Bits{0} : n >= 64 ? ~CoverMask::Bits{0} : (CoverMask::Bits{1} << n) - 1;
        };
        for (int w = r.from / 64; w <= r.to / 64; ++w) {
          const CoverMask::Bits open = ~mask.wordAt(y, w) & bitsBelow(w, r.to + 1) & ~bitsBelow(w, r.from);
          if (open == 0) continue;
          // Bits below the whole pixels, the whole pixels, and bits above them.
          const CoverMask::Bits left = bitsBelow(w, r.wholeFrom), upToWhole = bitsBelow(w, r.wholeTo + 1);
          CoverMask::Bits whole = open & upToWhole & ~left;
          if (whole != 0) {
            mask.coverWord(y, w, whole);
            while (whole != 0) {
              const int start = __builtin_ctzll(whole);
              const CoverMask::Bits rest = ~whole >> start;
              const int length = rest == 0 ? 64 - start : __builtin_ctzll(rest);
              fillPixels(line + w * 64 + start, static_cast<std::size_t>(length), pixel);
              whole &= length + start >= 64 ? 0 : ~CoverMask::Bits{0} << (start + length);
            }
          }
          const CoverMask::Bits sides = open & (left | ~upToWhole);
          if (sides == 0) continue;
          if (!integrated) {
            // A larger disc's edge pixels one by one: those it covers whole painted and covered,
            // the others kept with their coverage.
            CoverMask::Bits covered = 0;
            const double py = (above.t + below.t) / 2;
            for (CoverMask::Bits each = sides; each != 0; each &= each - 1) {
              const int x = w * 64 + __builtin_ctzll(each);
              const unsigned alpha = tangentAlpha(tangent, static_cast<double>(x) + 0.5 - disc.cx, py);
              if (alpha >= 255) {
                covered |= each & -each;
                line[x] = pixel;
              } else if (alpha > 0) {
                kept.push_back({pixel, x, y, alpha});
              }
            }
            mask.coverWord(y, w, covered);
            continue;
          }
          for (const CoverMask::Bits side : {open & left, open & ~upToWhole}) {
            if (side == 0) continue;
            const int first = __builtin_ctzll(side), last = 63 - __builtin_clzll(side);
            edges.add(above, below, y, w * 64 + first, w * 64 + last);
            opens.push_back(side >> first);
          }
        }
      };
      // A band's rows at a time, passed over where later layers cover the disc's widest row there.
      DiscBand rowsOf;
      const DiscLine* lines = rowsOf.lines;
      for (int y = share.nextOwned(span.from); y <= span.to; y = share.nextOwned(y)) {
        const int band = y / CoverMask::bandRows;
        const int last = std::min(span.to, band * CoverMask::bandRows + CoverMask::bandRows - 1);
        const int count = last - y + 1;
        const DiscReach reach = discBandReach(disc, y, count, picture.width);
        if (reach.from <= reach.to && !mask.bandCovered(band, reach.from, reach.to)) {
          discBand(disc, y, count, picture.width, rowsOf);
          edges.start(disc);
          opens.clear();
          for (int i = 0; i < count; ++i)
            if (rowsOf.row[i].from <= rowsOf.row[i].to) paintRow(y + i, rowsOf.row[i], lines[i], lines[i + 1]);
          if (!integrated) {
            y = last + 1;
            continue;
          }
          // Of the pixels still open, those the disc covers whole painted and covered, the
          // others kept with their coverage.
          edges.work();
          for (std::size_t k = 0; k < edges.runs().size(); ++k) {
            const DiscEdges::Run& run = edges.runs()[k];
            const auto ry = static_cast<int>(run.y);
            std::uint32_t* line = picture.row(ry);
            const std::uint8_t* alphas = edges.alphas() + run.at;
            CoverMask::Bits whole = 0;
            for (CoverMask::Bits open = opens[k]; open != 0; open &= open - 1) {
              const int i = __builtin_ctzll(open);
              const unsigned alpha = alphas[i];
              const auto x = static_cast<std::int32_t>(run.from + i);
              if (alpha >= 255) {
                whole |= CoverMask::Bits{1} << i;
                line[x] = pixel;
              } else if (alpha > 0) {
                kept.push_back({pixel, x, ry, alpha});
              }
            }
            mask.coverBits(ry, run.from, whole);
          }
        }
        y = last + 1;
      }
    } else if (op.kind == PaintOp::Kind::Text) {
      keepText(op, rows, text, kept, placed);
    }
  }

  // Bottom up: the edges in the drawing's order.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    std::uint32_t& p = picture.row(it->y)[it->x];
    p = blendOver(p, it->pixel, it->alpha);
  }
}

}  // namespace goldspiral
