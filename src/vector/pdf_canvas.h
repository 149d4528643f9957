// A canvas that draws into a cairo context as vectors: the picture's filled rectangles and
// ellipses as paths (circles as curves), and its numbers as text in the picture's face, laid
// out glyph by glyph where the raster puts them. Coordinates are the picture's pixels; the
// context's transformation maps them onto the page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "geometry/box.h"
#include "canvas/canvas.h"
#include "fonts/text_layout.h"

// cairo's context, named without its header.
struct _cairo;
struct _cairo_font_face;
struct _cairo_scaled_font;

namespace goldspiral {

class PdfCanvas : public Canvas {
 public:
  // text lays the numbers out as the raster does; cairoFace is a face of the same font file
  // for cairo alone (cairo sets sizes on the face it is given).
  PdfCanvas(_cairo* cairo, int width, int height, TextLayout& text, FontFace& cairoFace);
  ~PdfCanvas() override;
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

 private:
  void fill(Colour colour);
  void fillRectangle(const CoveredBox& box, Colour colour);
  void fillEllipse(const CoveredBox& box, Colour colour);

  // A glyph at one size, looked up once: whether the face has it, its index and its advance.
  struct PlacedGlyph {
    bool loaded = false;
    unsigned long index = 0;
    std::int64_t advance = 0;
  };
  const PlacedGlyph& placedGlyph(std::int64_t ppem, char32_t code);
  // cairo's font at a size, made once and set only when the size changes.
  void useSize(std::int64_t ppem);

  _cairo* cairo_;
  int width_, height_;
  TextLayout& text_;
  _cairo_font_face* fontFace_ = nullptr;
  std::map<std::pair<std::int64_t, char32_t>, PlacedGlyph> glyphs_;
  std::map<std::int64_t, _cairo_scaled_font*> fonts_;
  std::int64_t sizeSet_ = 0;
};

}  // namespace goldspiral
