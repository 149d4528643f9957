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
#include "visibility/pass_rows.h"

namespace goldspiral {
namespace {

// A pixel of a circle's edge that shows, or (alpha 0) a text that may: x 1 where no later circle
// covers any of its glyphs' ink, so that it shows whole.
struct Kept {
  std::uint32_t op;
  std::int32_t x, y;
  std::uint32_t alpha;
};

}  // namespace

bool smoothPassPaints(const PaintOps& ops) {
  std::size_t texts = 0;
  for (const PaintOp& op : ops) {
    if (op.kind == PaintOp::Kind::Caption) continue;
    if (op.kind == PaintOp::Kind::Text) {
      if (op.brush == BrushStyle::Solid) return false;
      ++texts;
    } else if (op.pen != PenStyle::Clear) {
      return false;
    }
  }
  return texts < std::numeric_limits<std::uint16_t>::max();
}

void paintSmoothRows(const PaintOps& ops, Picture& picture, TextPainter& text, int top, int bottom) {
  std::vector<std::uint16_t> textsBefore(ops.size());
  std::uint16_t texts = 0;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    textsBefore[i] = texts;
    if (ops[i].kind == PaintOp::Kind::Text) ++texts;
  }
  PassRows rows(picture, texts > 0, top, bottom);
  CoverMask& mask = rows.mask;
  std::vector<Kept> kept;
  const auto paintWhole = [&](int y, int from, int to, std::uint32_t pixel) {
    if (from > to) return;
    mask.forEachUncovered(y, from, to, [&](int a, int b) {
      fillPixels(picture.row(y) + a, static_cast<std::size_t>(b - a + 1), pixel);
    });
    mask.cover(y, from, to);
  };

  for (std::size_t i = ops.size(); i-- > 0 && !mask.full();) {
    const PaintOp& op = ops[i];
    mask.setOwner(textsBefore[i]);
    const auto index = static_cast<std::uint32_t>(i);
    if (op.kind == PaintOp::Kind::Rectangle && op.brush == BrushStyle::Solid) {
      const LoopRange loop = rows.inRows(coveredBox(op.x1, op.y1, op.x2, op.y2));
      if (loop.empty()) continue;
      const std::uint32_t pixel = pixelOf(op.colour);
      rows.forEachRowOutsideCover(loop, [&](int y) { paintWhole(y, loop.left, loop.right, pixel); }, [](int, int) {});
    } else if (op.kind == PaintOp::Kind::Ellipse && op.brush == BrushStyle::Solid) {
      const Disc disc = exactDisc(coveredBox(op.x1, op.y1, op.x2, op.y2), op.exact);
      const DiscRows span = discRows(disc, top, bottom);
      if (span.from > span.to) continue;
      const auto column = [&](double v) { return static_cast<std::int64_t>(std::clamp(v, -1.0, double(picture.width))); };
      const LoopRange box = rows.inRows(
          CoveredBox{column(std::floor(disc.cx - disc.r)), span.from, column(std::ceil(disc.cx + disc.r)), span.to});
      if (box.empty()) continue;
      const std::uint32_t pixel = pixelOf(op.colour);
      const auto edge = [&](int x, int y) {
        if (mask.covered(y, x, x)) return;
        const unsigned alpha = discAlpha(disc, x, y);
        if (alpha >= 255) return paintWhole(y, x, x, pixel);
        if (alpha > 0) kept.push_back({index, x, y, alpha});
      };
      rows.forEachRowOutsideCover(
          box,
          [&](int y) {
            const DiscRow row = discRow(disc, y, picture.width);
            if (row.from > row.to || mask.covered(y, row.from, row.to)) return;
            paintWhole(y, row.wholeFrom, row.wholeTo, pixel);
            for (int x = row.from; x < row.wholeFrom; ++x) edge(x, y);
            for (int x = std::max(row.wholeTo + 1, row.wholeFrom); x <= row.to; ++x) edge(x, y);
          },
          [](int, int) {});
    } else if (op.kind == PaintOp::Kind::Text) {
      if (!text.face().loaded()) continue;
      const TextScale scale = textScale(op.size, text.face());
      if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) continue;
      // Passed over where later whole covers hide the ink of every glyph; a text larger than the
      // cache holds is checked by a box an em wider all round than its em squares, which holds
      // its ink.
      bool shows = false, whole = false;
      if (scale.ppem <= text.cacheMaxPpem()) {
        const std::int64_t baseline = std::int64_t{op.y1} + scale.ascent;
        whole = true;
        text.forEachGlyph(scale.ppem, op.x1, op.text, picture.width, [&](const Glyph& glyph, char32_t, std::int64_t penX) {
          const LoopRange ink = rows.inRows(glyph.inkAt(penX, baseline));
          if (ink.empty()) return;
          const CoverMask::Cover cover = rows.coverOfBox(ink);
          shows = shows || cover != CoverMask::Cover::All;
          whole = whole && cover == CoverMask::Cover::None;
        });
      } else {
        const std::int64_t em = scale.ppem + 2;
        const LoopRange box = rows.inRows({std::int64_t{op.x1} - em, std::int64_t{op.y1} - em,
                                           op.x1 + em * (static_cast<std::int64_t>(op.text.size()) + 1),
                                           std::int64_t{op.y1} + 2 * em});
        shows = !box.empty() && rows.coverOfBox(box) != CoverMask::Cover::All;
      }
      if (shows) kept.push_back({index, whole ? 1 : 0, 0, 0});
    }
  }

  // Bottom up: the edges and texts in the drawing's order.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const PaintOp& op = ops[it->op];
    if (it->alpha > 0) {
      std::uint32_t& p = picture.row(it->y)[it->x];
      p = blend(p, pixelOf(op.colour), it->alpha);
      continue;
    }
    if (!text.face().loaded()) continue;
    const ShownPixels shown{mask.owners(), picture.width, top, textsBefore[it->op]};
    const TextScale scale = textScale(op.size, text.face());
    if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) continue;
    if (scale.ppem > text.cacheMaxPpem()) {
      text.paint(picture, op.x1, op.y1, op.size, op.colour, std::nullopt, op.text, TextPainter::Caching::Uncached,
                 &shown, &rows.rows);
      continue;
    }
    const std::int64_t baseline = std::int64_t{op.y1} + scale.ascent;
    text.forEachGlyph(scale.ppem, op.x1, op.text, picture.width, [&](const Glyph& glyph, char32_t code, std::int64_t penX) {
      if (!rows.inRows(glyph.inkAt(penX, baseline)).empty())
        text.paintGlyph(picture, scale.ppem, code, penX, baseline, op.colour, it->x == 1 ? nullptr : &shown, top, bottom);
    });
  }
}

}  // namespace goldspiral
