// The smooth visibility pass: whole covers painted top down, edges and texts blended bottom up.
#include "visibility/smooth_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"
#include "raster/blend.h"
#include "raster/fill_box.h"
#include "raster/shown_pixels.h"
#include "raster/smooth_disc.h"
#include "visibility/pass_rows.h"

namespace goldspiral {
namespace {

// A pixel of a circle's or a glyph's edge that shows, its colour and the part of it covered.
struct Kept {
  std::uint32_t pixel;
  std::int32_t x, y;
  std::uint32_t alpha;
};

// A glyph's rows of pixels, where no later layer covers them whole: painted and covered where the
// glyph covers them whole, kept with their coverage otherwise.
struct KeepGlyph {
  using Bits = CoverMask::Bits;
  Picture* picture;
  CoverMask* mask;
  std::vector<Kept>* kept;
  std::uint32_t pixel;

  // Of 64 coverage bytes, bit i set where byte i is 255 (full), and where it is above 0 (inked).
  static void bitsOf(const std::uint8_t* coverage, Bits& full, Bits& inked) {
#if defined(__SSE2__)
    full = 0, inked = 0;
    const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi8(static_cast<char>(0xFF));
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + 16 * k));
      full |= Bits{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, whole)))} << (16 * k);
      inked |= Bits{static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))} << (16 * k);
    }
#else
    full = 0, inked = 0;
    for (int i = 0; i < 64; ++i) {
      full |= Bits{coverage[i] == 255} << i;
      inked |= Bits{coverage[i] != 0} << i;
    }
#endif
  }

  // Pixels from … from + length - 1 of row y, pixel from + i by coverage[i], 64 at a time; with
  // readable, 64 bytes may be read from any of them, otherwise each 64 is read from a copy.
  void row(int y, int from, const std::uint8_t* coverage, int length, bool readable) {
    std::uint32_t* line = picture->row(y);
    for (int x = from; x < from + length; x += 64) {
      const int count = std::min(64, from + length - x);
      Bits open = ~mask->bitsAt(y, x);
      if (count < 64) open &= (Bits{1} << count) - 1;
      if (open == 0) continue;
      const std::uint8_t* bytes = coverage + (x - from);
      std::uint8_t copy[64];
      if (!readable) {
        std::memset(copy, 0, sizeof copy);
        bytes = static_cast<const std::uint8_t*>(std::memcpy(copy, bytes, static_cast<std::size_t>(count)));
      }
      Bits full, inked;
      bitsOf(bytes, full, inked);
      for (Bits part = open & inked & ~full; part != 0; part &= part - 1) {
        const int i = __builtin_ctzll(part);
        kept->push_back({pixel, x + i, y, bytes[i]});
      }
      const Bits whole = open & full;
      for (Bits left = whole; left != 0; left &= left - 1) line[x + __builtin_ctzll(left)] = pixel;
      mask->coverBits(y, x, whole);
    }
  }

  // The runs of a glyph rendered straight.
  static void run(void* user, int y, int from, const std::uint8_t* coverage, int length) {
    auto* k = static_cast<KeepGlyph*>(user);
    if (!k->mask->covered(y, from, from + length - 1)) k->row(y, from, coverage, length, false);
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
// A glyph's rows that later layers cover whole are passed over, a band of them at a time where
// they can be, and a glyph none of whose rows shows is not rendered.
[[gnu::noinline]] void keepText(const PaintOp& op, PassRows& rows, TextPainter& text, std::vector<Kept>& kept,
                                std::vector<PlacedGlyph>& placed) {
  if (!text.face().loaded()) return;
  const TextScale scale = textScale(op.size, text.face());
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;
  SmoothGlyphs& glyphs = text.smoothGlyphs();
  // A text outside the pass's rows, or whose box later layers cover whole, is passed over; before
  // it is placed where its characters were met at its size already.
  const CoverMask& mask = rows.mask;
  const auto hidden = [&](const CoveredBox& box) {
    const LoopRange loop = rows.inRows(box);
    return loop.empty() || rows.boxCovered(loop);
  };
  const std::optional<CoveredBox> bounds = glyphs.bounds(text.face(), op.x1, op.y1, op.size, scale.ppem, op.exact, op.text);
  if (bounds && hidden(*bounds)) return;
  glyphs.place(text.face(), op.x1, op.y1, op.size, scale.ppem, op.exact, op.text, rows.picture.width, placed);
  if (!bounds) {
    CoveredBox all = CoveredBox::nothing();
    for (const PlacedGlyph& glyph : placed) all = all.united(glyph.box);
    if (hidden(all)) return;
  }
  KeepGlyph keep{&rows.picture, &rows.mask, &kept, pixelOf(op.colour)};
  for (auto glyph = placed.rbegin(); glyph != placed.rend(); ++glyph) {
    const LoopRange box = rows.inRows(glyph->box);
    if (box.empty()) continue;
    // The coverage is asked for at the first row that shows; from there on only its own rows
    // and columns are taken.
    const GlyphCoverage* coverage = nullptr;
    bool straight = false;
    LoopRange shows = box;
    rows.forEachRowOutsideCover(
        box,
        [&](int y) {
          if (straight || y < shows.top || y > shows.bottom) return;
          // Once the coverage is at hand, the row's mask bits are read 64 at a time anyway.
          if (coverage == nullptr) {
            if (mask.covered(y, shows.left, shows.right)) return;
            coverage = glyphs.cached(text.face(), *glyph);
            if (coverage == nullptr) {
              straight = true;
              return;
            }
            const CoveredBox inked{coverage->left, coverage->top, coverage->left + coverage->width - 1,
                                   coverage->top + coverage->rows - 1};
            shows = rows.inRows(inked).intersected(box);
            if (shows.empty()) {
              shows = LoopRange::nothing();
              return;
            }
            if (y < shows.top || y > shows.bottom || mask.covered(y, shows.left, shows.right)) return;
          }
          keep.row(y, shows.left, coverage->bytes + (y - coverage->top) * coverage->width + (shows.left - coverage->left),
                   shows.width(), true);
        },
        [](int, int) {});
    if (straight) glyphs.render(text.face(), *glyph, box, KeepGlyph::run, &keep);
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
      // An open edge pixel by its alpha: painted where the disc covers it whole (true: it is to
      // be covered), kept with its coverage where in part.
      const auto takeEdge = [&](std::uint32_t* line, std::int32_t x, int y, unsigned alpha) {
        if (alpha >= 255) {
          line[x] = pixel;
          return true;
        }
        if (alpha > 0) kept.push_back({pixel, x, y, alpha});
        return false;
      };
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
          for (const CoverMask::Bits side : {open & left, open & ~upToWhole}) {
            if (side == 0) continue;
            const int first = __builtin_ctzll(side), last = 63 - __builtin_clzll(side);
            edges.add(above, below, y, w * 64 + first, w * 64 + last);
            openBits.push_back(side >> first);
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
          openBits.clear();
          for (int i = 0; i < count; ++i)
            if (rowsOf.row[i].from <= rowsOf.row[i].to) paintRow(y + i, rowsOf.row[i], lines[i], lines[i + 1]);
          // Of the pixels still open, those the disc covers whole painted and covered, the
          // others kept with their coverage.
          edges.work();
          for (std::size_t k = 0; k < edges.runs().size(); ++k) {
            const DiscEdges::Run& run = edges.runs()[k];
            const auto ry = static_cast<int>(run.y);
            std::uint32_t* line = picture.row(ry);
            const std::uint8_t* alphas = edges.alphas() + run.at;
            CoverMask::Bits whole = 0;
            for (CoverMask::Bits open = openBits[k]; open != 0; open &= open - 1) {
              const int i = __builtin_ctzll(open);
              if (takeEdge(line, static_cast<std::int32_t>(run.from + i), ry, alphas[i])) whole |= CoverMask::Bits{1} << i;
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
