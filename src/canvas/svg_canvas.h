// A canvas that writes the drawing as an SVG 1.1 document of the picture's size: the same
// shapes and texts the raster paints, as vector elements, one line each.
#pragma once

#include <string>

#include "canvas/box.h"
#include "canvas/canvas.h"
#include "canvas/text_painter.h"

namespace goldspiral {

class SvgCanvas : public Canvas {
 public:
  // Text is laid out with the raster's face and metrics, so a browser puts it where the
  // raster does.
  SvgCanvas(int width, int height, TextPainter& text);

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

  // The whole document: the XML declaration, the svg element and every element so far.
  std::string document() const;

 private:
  void fillRectangle(const CoveredBox& box, Colour colour);
  void fillEllipse(const CoveredBox& box, Colour colour);
  void shapeRows(const CoveredBox& box, Colour colour);  // a huge ellipse as the rows it covers

  int width_, height_;
  TextPainter& text_;
  std::string body_;
};

}  // namespace goldspiral
