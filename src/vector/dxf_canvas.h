// A canvas that writes the drawing as DXF entities for cutters and CAD, in millimetres with the
// y axis upwards: filled rectangles as closed polylines on layer "background", circles as
// CIRCLE entities (other ellipses as ELLIPSE) on layer "circles", and numbers as the closed
// polylines of their glyphs' outlines on layer "numbers", each in its true colour.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "geometry/box.h"
#include "canvas/canvas.h"
#include "fonts/text_layout.h"

class DL_Dxf;

namespace goldspiral {

class DxfWriter;

class DxfCanvas : public Canvas {
 public:
  static constexpr const char* backgroundLayer = "background";
  static constexpr const char* circlesLayer = "circles";
  static constexpr const char* numbersLayer = "numbers";

  // Outlines are cut into straight lines within this of their curves: about the finest step
  // cutters and plotters take (a thousandth of an inch), below a laser's kerf.
  static constexpr double flatteningMillimetres = 0.025;
  // A closed contour of straight lines, in picture pixels.
  using Contour = std::vector<std::pair<double, double>>;

  // A picture width x height pixels, each pixel millimetres a side.
  DxfCanvas(DL_Dxf& dxf, DxfWriter& writer, int width, int height, double millimetres, TextLayout& text);

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

 private:
  void box(const CoveredBox& box, Colour colour, const char* layer);
  void fillEllipse(const CoveredBox& box, Colour colour);
  double x(double px) const { return px * millimetres_; }
  double y(double py) const { return (height_ - py) * millimetres_; }

  // A glyph's outline at one size, flattened once: closed contours in picture pixels from its
  // pen position on the baseline, and its advance. Every number of a size reuses it moved.
  struct FlatGlyph {
    bool loaded = false;
    std::vector<Contour> contours;
    std::int64_t advance = 0;
  };
  const FlatGlyph& flatGlyph(std::int64_t ppem, char32_t code);

  DL_Dxf& dxf_;
  DxfWriter& writer_;
  int width_, height_;
  double millimetres_;
  TextLayout& text_;
  std::map<std::pair<std::int64_t, char32_t>, FlatGlyph> glyphs_;
};

}  // namespace goldspiral
