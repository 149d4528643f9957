// PDF drawing through cairo. Shapes follow the raster's coverage, as in the SVG: a box less its
// right column and bottom row, the ellipse inscribed in it; shapes wholly outside the picture
// are left out, and one far larger than it is cut to the rows it covers there.
#include "vector/pdf_canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

#include "geometry/ellipse_rows.h"
#include "fonts/freetype_units.h"
#include "fonts/glyph_cache.h"
#include "geometry/pen_and_brush.h"
#include "fonts/text_scale.h"
#include "base/utf8.h"

namespace goldspiral {
namespace {

// Shapes up to this size are written as curves; PDF readers hold coordinates in single
// precision, so larger ones become the rows they cover.
constexpr std::int64_t exactShapeSize = 1 << 20;

}  // namespace

PdfCanvas::PdfCanvas(cairo_t* cairo, int width, int height, TextLayout& text, FontFace& cairoFace)
    : cairo_(cairo), width_(width), height_(height), text_(text) {
  if (cairoFace.loaded()) fontFace_ = cairo_ft_font_face_create_for_ft_face(cairoFace.face(), 0);
  cairo_rectangle(cairo_, 0, 0, width_, height_);
  cairo_clip(cairo_);
}

PdfCanvas::~PdfCanvas() {
  for (const auto& [ppem, font] : fonts_) cairo_scaled_font_destroy(font);
  if (fontFace_ != nullptr) cairo_font_face_destroy(fontFace_);
}

void PdfCanvas::fill(Colour colour) {
  const std::uint32_t p = pixelOf(colour);
  cairo_set_source_rgb(cairo_, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
  cairo_fill(cairo_);
}

void PdfCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillRectangle(b, c); });
}

void PdfCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillEllipse(b, c); });
}

void PdfCanvas::fillRectangle(const CoveredBox& box, Colour colour) {
  const LoopRange loop = clipToPicture(box, width_, height_);
  if (loop.empty()) return;
  cairo_rectangle(cairo_, loop.left, loop.top, loop.width(), loop.height());
  fill(colour);
}

void PdfCanvas::fillEllipse(const CoveredBox& box, Colour colour) {
  const LoopRange loop = clipToPicture(box, width_, height_);
  if (loop.empty()) return;
  const std::int64_t w = box.right + 1 - box.left, h = box.bottom + 1 - box.top;
  if (w > exactShapeSize || h > exactShapeSize) {
    forEachEllipseRow(box, loop, nullptr, [&](int y, int from, int to) { cairo_rectangle(cairo_, from, y, to - from + 1, 1); });
    return fill(colour);
  }
  cairo_save(cairo_);
  cairo_translate(cairo_, static_cast<double>(box.left) + w / 2.0, static_cast<double>(box.top) + h / 2.0);
  cairo_scale(cairo_, w / 2.0, h / 2.0);
  cairo_new_path(cairo_);
  cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cairo_);
  fill(colour);
}

void PdfCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  FontFace& face = text_.face();
  if (!face.loaded() || fontFace_ == nullptr) return;
  const TextScale scale = textScale(fontSize(), face);
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;  // as the raster: not written
  if (brushStyle() == BrushStyle::Solid) {
    const CoveredBox cell = textCell(x, y, scale, text_.measure(scale.ppem, text));
    cairo_rectangle(cairo_, static_cast<double>(cell.left), static_cast<double>(cell.top),
                    static_cast<double>(cell.width()), static_cast<double>(cell.height()));
    fill(brushColour());
  }
  // Each glyph at the pen the raster gives it, each character its own cluster, so that the text
  // is found and copied as written.
  const double baseline = static_cast<double>(std::int64_t{y} + scale.ascent);
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  glyphs.reserve(text.size());
  clusters.reserve(text.size());
  std::int64_t penX = x;
  std::size_t bytes = 0;
  bool everyCharacter = true;
  forEachCodePoint(text, [&](char32_t code) {
    const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    bytes += static_cast<std::size_t>(length);
    const PlacedGlyph& glyph = placedGlyph(scale.ppem, code);
    if (!glyph.loaded) {
      everyCharacter = false;
      return;
    }
    glyphs.push_back({glyph.index, static_cast<double>(penX), baseline});
    clusters.push_back({length, 1});
    penX += glyph.advance;
  });
  if (glyphs.empty()) return;
  useSize(scale.ppem);
  const std::uint32_t p = pixelOf(fontColour());
  cairo_set_source_rgb(cairo_, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
  if (everyCharacter && bytes == text.size())
    cairo_show_text_glyphs(cairo_, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
  else
    cairo_show_glyphs(cairo_, glyphs.data(), static_cast<int>(glyphs.size()));
}

const PdfCanvas::PlacedGlyph& PdfCanvas::placedGlyph(std::int64_t ppem, char32_t code) {
  const auto [place, added] = glyphs_.try_emplace({ppem, code});
  PlacedGlyph& glyph = place->second;
  if (!added) return glyph;
  FontFace& face = text_.face();
  if (!loadGlyphOutline(face, ppem, code)) return glyph;
  glyph.index = FT_Get_Char_Index(face.face(), code);
  glyph.advance = roundedPixels(face.face()->glyph->advance.x);
  glyph.loaded = true;
  return glyph;
}

void PdfCanvas::useSize(std::int64_t ppem) {
  if (ppem == sizeSet_) return;
  auto [place, added] = fonts_.try_emplace(ppem, nullptr);
  if (added) {
    cairo_matrix_t size, ctm;
    cairo_matrix_init_scale(&size, static_cast<double>(ppem), static_cast<double>(ppem));
    cairo_get_matrix(cairo_, &ctm);
    // The surface's options with the context's over them, as cairo merges them for a size set
    // on the context.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cairo_), options);
    cairo_get_font_options(cairo_, own);
    cairo_font_options_merge(options, own);
    place->second = cairo_scaled_font_create(fontFace_, &size, &ctm, options);
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(options);
  }
  cairo_set_scaled_font(cairo_, place->second);
  sizeSet_ = ppem;
}

}  // namespace goldspiral
