// Text layout and painting: the cell's top-left at (x, y), the baseline the cell's ascent below.
#include "canvas/text_painter.h"

#include FT_OUTLINE_H

#include <algorithm>

#include "canvas/blend.h"
#include "canvas/box.h"
#include "canvas/fill_box.h"
#include "canvas/text_scale.h"
#include "canvas/utf8.h"

namespace goldspiral {
namespace {

// Reaches blendSpans through FreeType's void* user pointer: the picture to write and the packed
// pixel to blend in.
struct SpanTarget {
  Picture* picture;
  std::uint32_t pixel;
};

// FreeType's scanline y (growing upwards) is the picture's row -y - 1.
void blendSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* target = static_cast<SpanTarget*>(user);
  Picture& picture = *target->picture;
  // The outline was moved down by the baseline, so its rows lie at negative y: y = -1 is row 0,
  // and y = -5 is row 4.
  const int row = -y - 1;
  if (row < 0 || row >= picture.height) return;
  std::uint32_t* line = picture.row(row);
  for (int i = 0; i < count; ++i) {
    // Each span is held to columns 0 … width - 1: x = -3 with len 10 in a picture 5 wide writes
    // columns 0 to 4.
    const int from = std::max(0, static_cast<int>(spans[i].x));
    const int to = std::min(picture.width, spans[i].x + static_cast<int>(spans[i].len));
    for (int x = from; x < to; ++x) line[x] = blend(line[x], target->pixel, spans[i].coverage);
  }
}

}  // namespace

TextPainter::TextPainter(FontFace& face, int cacheMaxPpem, std::size_t cacheMaxBytes)
    : face_(face), cache_(face, cacheMaxPpem, cacheMaxBytes) {}

std::int64_t TextPainter::advanceOf(std::int64_t ppem, char32_t code) {
  if (const Glyph* glyph = cache_.find(static_cast<int>(ppem), code))
    return glyph->advance;
  if (!loadGlyphOutline(face_, ppem, code)) return 0;
  // The advance is in 26.6 fixed point and is rounded to whole pixels: 600 gives (600 + 32) >> 6 =
  // 9. A glyph that fails to load adds no width.
  return (face_.face()->glyph->advance.x + 32) >> 6;
}

std::int64_t TextPainter::measure(std::int64_t ppem, std::string_view text) {
  std::int64_t width = 0;
  for (char32_t code : decodeUtf8(text)) width += advanceOf(ppem, code);
  return width;
}

void TextPainter::paint(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points,
                        Colour colour, std::optional<Colour> background, std::string_view text) {
  // Without a loaded face nothing is written, not even the background cell.
  if (!face_.loaded()) return;
  const TextScale scale = textScale(points, face_);
  // A size of zero or less, or one above 0xFFFF, writes nothing at all, background included.
  if (scale.ppem <= 0 || scale.ppem > 0xFFFF) return;
  const std::vector<char32_t> codes = decodeUtf8(text);

  if (background) {
    std::int64_t width = 0;
    for (char32_t code : codes) width += advanceOf(scale.ppem, code);
    // The cell is as wide as the advances and as tall as ascent plus descent: x = 10, width 30, y
    // = 5, ascent 12, descent 4 give columns 10 … 39 and rows 5 … 20.
    const CoveredBox cell{x, y, x + width - 1, y + scale.ascent + scale.descent - 1};
    fillBox(picture, cell, pixelOf(*background));
  }

  const std::uint32_t pixel = pixelOf(colour);
  const std::int64_t baseline = std::int64_t{y} + scale.ascent;
  std::int64_t penX = x;
  for (char32_t code : codes) {
    if (penX >= picture.width) break;  // pens only move right
    // paintGlyph returns the advance, which is 0 for a glyph that fails to load, so the pen then
    // stays where it is.
    penX += paintGlyph(picture, scale.ppem, code, penX, baseline, pixel);
  }
}

std::int64_t TextPainter::paintGlyph(Picture& picture, std::int64_t ppem, char32_t code, std::int64_t penX,
                                     std::int64_t baseline, std::uint32_t pixel) {
  if (const Glyph* glyph = cache_.find(static_cast<int>(ppem), code)) {
    blitGlyph(picture, *glyph, penX, baseline, pixel);
    return glyph->advance;
  }
  if (!loadGlyphOutline(face_, ppem, code)) return 0;
  // The advance is read before renderOutline translates the slot's outline.
  const std::int64_t advance = (face_.face()->glyph->advance.x + 32) >> 6;
  // Above the cache's largest size, the loaded outline is rasterised straight into the picture.
  if (ppem > cache_.maxPpem()) renderOutline(picture, penX, baseline, pixel);
  return advance;
}

void TextPainter::blitGlyph(Picture& picture, const Glyph& glyph, std::int64_t penX, std::int64_t baseline,
                            std::uint32_t pixel) {
  // glyph.top is the ink's height above the baseline, so with baseline 100 and top 12 the glyph's
  // first row is 88.
  const std::int64_t left = penX + glyph.left, top = baseline - glyph.top;
  const CoveredBox box{left, top, left + glyph.width - 1, top + glyph.rows - 1};
  const LoopRange loop = clipToPicture(box, picture.width, picture.height);
  if (loop.empty()) return;
  // The clipped range equals the box only when no edge of the glyph was cut.
  if (loop.x0 == box.left && loop.y0 == box.top && loop.x1 == box.right && loop.y1 == box.bottom) {
    // Wholly inside the picture, as most glyphs are: the runs need no clipping.
    std::uint32_t* origin = picture.row(loop.y0) + loop.x0;
    const auto at = [&](const Glyph::Run& run) {
      // A run's row and column count from the glyph's top-left, which is origin.
      return origin + static_cast<std::ptrdiff_t>(run.row) * picture.width + run.column;
    };
    for (const Glyph::Run& run : glyph.opaque) std::fill_n(at(run), run.length, pixel);
    for (const Glyph::Run& run : glyph.partial) {
      std::uint32_t* line = at(run);
      const std::uint8_t* cover = glyph.coverage.data() + run.coverageAt;
      for (int k = 0; k < run.length; ++k) line[k] = blend(line[k], pixel, cover[k]);
    }
    return;
  }
  // Partly outside: each run clipped to the picture.
  const auto clipped = [&](const Glyph::Run& run, auto&& paint) {
    const std::int64_t py = top + run.row;
    if (py < loop.y0 || py > loop.y1) return;
    const auto from = static_cast<int>(std::max<std::int64_t>(loop.x0, left + run.column));
    const auto to = static_cast<int>(std::min<std::int64_t>(loop.x1, left + run.column + run.length - 1));
    // The last argument counts the run's columns cut off on the left, so that its coverage starts
    // that far in: with left + column = -3, from is 0 and the skip is 3.
    if (from <= to) paint(picture.row(static_cast<int>(py)), from, to, static_cast<int>(from - (left + run.column)));
  };
  for (const Glyph::Run& run : glyph.opaque)
    clipped(run, [&](std::uint32_t* line, int from, int to, int) { std::fill(line + from, line + to + 1, pixel); });
  for (const Glyph::Run& run : glyph.partial)
    clipped(run, [&](std::uint32_t* line, int from, int to, int skip) {
      const std::uint8_t* cover = glyph.coverage.data() + run.coverageAt + skip;
      for (int x = from; x <= to; ++x) line[x] = blend(line[x], pixel, cover[x - from]);
    });
}

void TextPainter::renderOutline(Picture& picture, std::int64_t penX, std::int64_t baseline, std::uint32_t pixel) {
  // The glyph's box is checked first, so the rasteriser only ever sees coordinates near the picture.
  FT_Outline& outline = face_.face()->glyph->outline;
  // The pen and baseline are moved into 26.6 units, with y negated because FreeType's y grows
  // upwards.
  FT_Outline_Translate(&outline, static_cast<FT_Pos>(penX * 64), static_cast<FT_Pos>(-baseline * 64));
  FT_BBox cbox;
  FT_Outline_Get_CBox(&outline, &cbox);
  // In these units the picture spans x from 0 to width * 64 and y from -height * 64 to 0; an
  // outline wholly outside it is not rasterised.
  if (cbox.xMax <= 0 || cbox.xMin >= FT_Pos{picture.width} * 64 || cbox.yMax <= -FT_Pos{picture.height} * 64 ||
      cbox.yMin >= 0)
    return;
  SpanTarget target{&picture, pixel};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = blendSpans;
  params.user = &target;
  // The clip box is in whole pixels, in the same upward y as the translated outline.
  params.clip_box = {0, -picture.height, picture.width, 0};
  FT_Outline_Render(face_.library(), &outline, &params);
}

}  // namespace goldspiral
