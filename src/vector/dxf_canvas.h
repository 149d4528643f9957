// A canvas that writes the drawing as DXF entities for cutters and CAD, in millimetres with the
// y axis upwards: filled rectangles as closed polylines on layer "background", circles as
// CIRCLE entities (other ellipses as ELLIPSE) on layer "circles", and numbers as the closed
// polylines of their glyphs' outlines on layer "numbers", each in its true colour.
#pragma once

#include <string>

#include "geometry/box.h"
#include "canvas/canvas.h"
#include "fonts/text_layout.h"

class DL_Dxf;
class DL_WriterA;

namespace goldspiral {

class DxfCanvas : public Canvas {
 public:
  static constexpr const char* backgroundLayer = "background";
  static constexpr const char* circlesLayer = "circles";
  static constexpr const char* numbersLayer = "numbers";

  // A picture width x height pixels, each pixel millimetres a side.
  DxfCanvas(DL_Dxf& dxf, DL_WriterA& writer, int width, int height, double millimetres, TextLayout& text);

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

 private:
  void box(const CoveredBox& box, Colour colour, const char* layer);
  void fillEllipse(const CoveredBox& box, Colour colour);
  double x(double px) const { return px * millimetres_; }
  double y(double py) const { return (height_ - py) * millimetres_; }

  DL_Dxf& dxf_;
  DL_WriterA& writer_;
  int width_, height_;
  double millimetres_;
  TextLayout& text_;
};

}  // namespace goldspiral
