// Painting text into a picture: the cell's top-left at (x, y), the baseline the cell's ascent below.
#include "raster/text_painter.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "raster/blend.h"
#include "raster/blend_box.h"
#include "raster/fill_box.h"
#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"

namespace goldspiral {
namespace {

// One run's pixels a … b of picture row y, opaque ones stored, partial ones blended; with shown
// pixels, only those.
void paintPixels(Picture& picture, int y, int a, int b, std::uint32_t pixel, unsigned coverage,
                 const ShownPixels* shown = nullptr) {
  std::uint32_t* line = picture.row(y);
  if (shown != nullptr) {
    for (int x = a; x <= b; ++x)
      if (shown->shows(x, y)) line[x] = blend(line[x], pixel, coverage);
    return;
  }
  if (coverage >= 255) {
    std::fill(line + a, line + b + 1, pixel);
    return;
  }
  for (int x = a; x <= b; ++x) line[x] = blend(line[x], pixel, coverage);
}

// A run anywhere: clipped to the picture.
void paintRun(Picture& picture, std::int64_t y, std::int64_t from, std::int64_t to, std::uint32_t pixel,
              unsigned coverage, const ShownPixels* shown) {
  if (y < picture.top || y >= picture.top + picture.rows) return;  // the rows held (a band's, or all)
  const auto a = static_cast<int>(std::max<std::int64_t>(from, 0));
  const auto b = static_cast<int>(std::min<std::int64_t>(to, picture.width - 1));
  if (a <= b) paintPixels(picture, static_cast<int>(y), a, b, pixel, coverage, shown);
}

// The glyph's pixels inside the picture and inside rows firstRow … lastRow.
void blitGlyph(Picture& picture, const Glyph& glyph, std::int64_t penX, std::int64_t baseline, std::uint32_t pixel,
               const ShownPixels* shown, int firstRow = 0, int lastRow = std::numeric_limits<int>::max()) {
  const CoveredBox box = glyph.inkAt(penX, baseline);
  LoopRange loop = picture.held(box);
  loop.top = std::max(loop.top, firstRow), loop.bottom = std::min(loop.bottom, lastRow);
  if (loop.empty()) return;
  if (shown == nullptr && !glyph.coverage.empty() && loop.left == box.left && loop.right == box.right) {
    // A narrow glyph whose columns are all inside: its rows blended by their coverage bytes.
    const auto r = static_cast<std::size_t>(loop.top - box.top);
    blendBox(picture.row(loop.top) + loop.left, picture.width, glyph.coverage.data() + r * static_cast<std::size_t>(glyph.width()),
             glyph.width(), loop.height(), pixel);
    return;
  }
  if (loop.left == box.left && loop.top == box.top && loop.right == box.right && loop.bottom == box.bottom) {
    // Wholly inside the picture (a wide glyph, or one painted only where it shows): no clipping.
    for (int r = 0; r < glyph.rows(); ++r) {
      const auto y = static_cast<int>(box.top + r);
      for (const Glyph::Run& run : glyph.row(r)) {
        const auto a = static_cast<int>(penX + run.column);
        paintPixels(picture, y, a, a + run.length - 1, pixel, run.coverage, shown);
      }
    }
    return;
  }
  // Partly outside: row by row, passing over the rows outside the picture.
  for (std::int64_t y = loop.top; y <= loop.bottom; ++y)
    for (const Glyph::Run& run : glyph.row(static_cast<int>(y - box.top)))
      paintRun(picture, y, penX + run.column, penX + run.column + run.length - 1, pixel, run.coverage, shown);
}

// Rows of width pixels from line on, stride apart, under rows of coverage `across` bytes apart,
// blended source over. Over opaque pixels that is blendBox's blend, taken as one box.
void blendSmooth(std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, std::ptrdiff_t across,
                 int width, int rows, std::uint32_t pixel) {
  std::uint32_t opaque = 0xFF000000u;
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < width; ++i) opaque &= line[r * stride + i];
  if (opaque == 0xFF000000u && across == width) return blendBox(line, stride, coverage, width, rows, pixel);
  for (int r = 0; r < rows; ++r, line += stride, coverage += across) {
    if (opaque == 0xFF000000u) {
      blendBox(line, 0, coverage, width, 1, pixel);
      continue;
    }
    for (int i = 0; i < width; ++i)
      if (coverage[i] > 0) line[i] = blendOver(line[i], pixel, coverage[i]);
  }
}

struct SpanTarget {
  Picture* picture;
  std::int64_t baseline;
  std::uint32_t pixel;
  const ShownPixels* shown;  // the pixels that may be written, or nullptr for all
};

// FreeType's scanline y grows upwards from the baseline: it is the row baseline - y - 1.
void paintSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* target = static_cast<SpanTarget*>(user);
  const std::int64_t row = target->baseline - y - 1;
  for (int i = 0; i < count; ++i)
    paintRun(*target->picture, row, spans[i].x, std::int64_t{spans[i].x} + spans[i].len - 1, target->pixel,
             spans[i].coverage, target->shown);
}

// A copy of a loaded outline. (FT_Get_Glyph would refuse advances of 32768 pixels and more.)
class OutlineCopy {
 public:
  OutlineCopy(FT_Library library, const FT_Outline& source) : library_(library) {
    if (FT_Outline_New(library, source.n_points, source.n_contours, &outline_) != 0) return;
    made_ = true;
    FT_Outline_Copy(&source, &outline_);
  }
  ~OutlineCopy() {
    if (made_) FT_Outline_Done(library_, &outline_);
  }
  OutlineCopy(const OutlineCopy&) = delete;
  OutlineCopy& operator=(const OutlineCopy&) = delete;
  bool made() const { return made_; }
  FT_Outline& outline() { return outline_; }

 private:
  FT_Library library_;
  FT_Outline outline_{};
  bool made_ = false;
};

}  // namespace

TextPainter::TextPainter(FontFace& face, int cacheMaxPpem, std::size_t cacheMaxBytes)
    : TextLayout(face, cacheMaxPpem, cacheMaxBytes) {}

TextPainter::TextPainter(TextPainter& lead, Partner partner) : TextLayout(lead, partner) {}

TextPainter& TextPainter::partner(std::size_t k) {
  if (partners_.size() <= k) partners_.resize(k + 1);
  if (!partners_[k]) partners_[k].reset(new TextPainter(*this, Partner{}));
  return *partners_[k];
}

void TextPainter::paint(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points, Colour colour,
                        std::optional<Colour> background, std::string_view text, Caching caching,
                        const ShownPixels* shown, const LoopRange* clip) {
  if (!face().loaded()) return;
  const TextScale scale = textScale(points, face());
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;
  const std::int64_t baseline = std::int64_t{y} + scale.ascent;
  const std::uint32_t pixel = pixelOf(colour);
  std::optional<CellFill> cell;
  if (background) cell = CellFill{x, y, scale, pixelOf(*background)};

  if (scale.ppem > cacheMaxPpem() || caching == Caching::Uncached)
    return paintUncached(picture, scale.ppem, x, baseline, pixel, shown, clip, text, cell);
  if (cell) fillBox(picture, textCell(x, y, scale, measure(scale.ppem, text)), cell->pixel);
  paintCached(picture, scale.ppem, x, baseline, pixel, text);
}

void TextPainter::paintSmooth(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points, ExactPlace exact,
                              Colour colour, std::optional<Colour> background, std::string_view text, RowShare share) {
  if (!face().loaded()) return;
  const TextScale scale = textScale(points, face());
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;
  if (background) fillBox(picture, textCell(x, y, scale, measure(scale.ppem, text)), pixelOf(*background), share);
  // Given a share of the rows, a text none of whose rows it holds is passed over unplaced: the
  // glyphs' ink lies within an em above and below the cell, wherever the exact place moves it.
  if (share.parts > 1) {
    const std::int64_t top = std::int64_t{y} - scale.ppem - 1, bottom = std::int64_t{y} + scale.ascent + scale.descent + scale.ppem + 1;
    const int first = static_cast<int>(std::clamp<std::int64_t>(top, 0, picture.height));
    if (share.nextOwned(first) > std::clamp<std::int64_t>(bottom, -1, picture.height - 1)) return;
  }
  struct Target {
    Picture* picture;
    std::uint32_t pixel;
    RowShare share;
  } target{&picture, pixelOf(colour), share};
  const auto blendRun = [](void* user, int row, int from, const std::uint8_t* coverage, int length) {
    const auto* t = static_cast<Target*>(user);
    if (!t->share.owns(row)) return;
    blendSmooth(t->picture->row(row) + from, 0, coverage, length, length, 1, t->pixel);
  };
  smooth_.place(face(), x, y, points, scale.ppem, exact, text, picture.width, placed_);
  const LoopRange held = picture.heldBox();
  for (const PlacedGlyph& glyph : placed_) {
    const GlyphCoverage* c = smooth_.cached(face(), glyph);
    if (c == nullptr) {
      smooth_.render(face(), glyph, held, blendRun, &target);
      continue;
    }
    const LoopRange shows = picture.held({c->left, c->top, c->left + c->width - 1, c->top + c->rows - 1});
    if (shows.empty()) continue;
    // The rows of them the share gives.
    share.forEachOwned(shows.top, shows.bottom, [&](int first, int last) {
      blendSmooth(picture.row(first) + shows.left, picture.width,
                  c->bytes + (first - c->top) * c->width + (shows.left - c->left), c->width, shows.width(),
                  last - first + 1, target.pixel);
    });
  }
}

void TextPainter::paintCached(Picture& picture, std::int64_t ppem, std::int64_t x, std::int64_t baseline,
                              std::uint32_t pixel, std::string_view text) {
  forEachGlyph(ppem, x, text, picture.width, [&](const Glyph& glyph, char32_t, std::int64_t penX) {
    blitGlyph(picture, glyph, penX, baseline, pixel, nullptr);
  });
}

void TextPainter::paintGlyph(Picture& picture, std::int64_t ppem, char32_t code, std::int64_t penX,
                             std::int64_t baseline, Colour colour, const ShownPixels* shown, int firstRow,
                             int lastRow) {
  if (const Glyph* glyph = this->glyph(ppem, code))
    blitGlyph(picture, *glyph, penX, baseline, pixelOf(colour), shown, firstRow, lastRow);
}

void TextPainter::paintUncached(Picture& picture, std::int64_t ppem, std::int64_t x, std::int64_t baseline,
                                std::uint32_t pixel, const ShownPixels* shown, const LoopRange* clip, std::string_view text,
                                const std::optional<CellFill>& cell) {
  // Each outline is loaded once: its copy gives the advance and is rendered.
  std::vector<std::pair<std::unique_ptr<OutlineCopy>, std::int64_t>> glyphs;
  std::int64_t width = 0;
  forEachCodePoint(text, [&](char32_t code) {
    if (!loadGlyphOutline(face(), ppem, code)) return;
    auto copy = std::make_unique<OutlineCopy>(face().library(), face().face()->glyph->outline);
    if (!copy->made()) return;
    const std::int64_t advance = roundedPixels(face().face()->glyph->advance.x);
    glyphs.emplace_back(std::move(copy), advance);
    width += advance;
  });
  if (cell) fillBox(picture, textCell(cell->x, cell->y, cell->scale, width), cell->pixel);

  if (clip != nullptr && clip->empty()) return;
  SpanTarget target{&picture, baseline, pixel, shown};
  std::int64_t penX = x;
  for (const auto& [glyph, advance] : glyphs) {
    if (penX >= picture.width) break;
    FT_Outline& outline = glyph->outline();
    // The outline moves to the pen; its box is checked first, so the rasteriser only ever sees
    // coordinates near the picture.
    FT_Outline_Translate(&outline, toUnits(penX), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const std::int64_t penRow = baseline;
    penX += advance;
    if (box.xMax <= 0 || box.xMin >= toUnits(picture.width) || box.yMin >= toUnits(penRow - picture.top) ||
        box.yMax <= toUnits(penRow - picture.top - picture.rows))
      continue;
    FT_Raster_Params params{};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = paintSpans;
    params.user = &target;
    // Row r of the picture is FreeType's scanline baseline - 1 - r; of a partly hidden text only
    // the rows and columns of the clip box are rasterised.
    const LoopRange shows = clip != nullptr ? *clip : picture.heldBox();
    params.clip_box = {shows.left, static_cast<FT_Pos>(penRow - 1 - shows.bottom), shows.right + 1,
                       static_cast<FT_Pos>(penRow - shows.top)};
    FT_Outline_Render(face().library(), &outline, &params);
  }
}

}  // namespace goldspiral
