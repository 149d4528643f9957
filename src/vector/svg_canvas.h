// A canvas that writes the drawing as an SVG 1.1 document of the picture's size: the same
// shapes and texts the raster paints, as vector elements, one line each.
#pragma once

#include <string>

#include "geometry/box.h"
#include "canvas/canvas.h"
#include "canvas/edges.h"
#include "fonts/text_layout.h"

namespace goldspiral {

class SvgCanvas : public Canvas {
 public:
  // Text is laid out with the raster's face and metrics, so a browser puts it where the
  // raster does.
  // Numbers as <text> in the face's families (a browser draws them), or as <path> of the
  // glyphs' outlines (for cutters and plotters, which know no fonts).
  enum class TextAs { Text, Outlines };
  // With smooth edges, a circle filled without an outline is written at its exact centre and
  // radius, and a number at its exact place, as the raster paints them.
  SvgCanvas(int width, int height, TextLayout& text, TextAs textAs = TextAs::Text, Edges edges = Edges::Sharp);

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

  // The document's width and height as lengths with units ("211.6667mm"), the view box staying
  // the picture's pixels; without them, the pixels.
  void setPhysicalSize(std::string length) { physicalSize_ = std::move(length); }
  // An element placed first in the document, such as a <metadata>.
  void setMetadata(std::string element) { metadata_ = std::move(element); }
  // Another canvas's elements with their top-left at (x, y), clipped to its size (a nested svg
  // element, which clips what it holds): one drawing among others on a page.
  void place(const SvgCanvas& drawing, int x, int y) {
    body_ += "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(drawing.width_) + "\" height=\"" + std::to_string(drawing.height_) + "\" viewBox=\"0 0 " +
             std::to_string(drawing.width_) + " " + std::to_string(drawing.height_) + "\">\n" + drawing.body_ + "</svg>\n";
  }
  // The whole document: the XML declaration, the svg element and every element so far.
  std::string document() const;

 private:
  void fillRectangle(const CoveredBox& box, Colour colour);
  void fillEllipse(const CoveredBox& box, Colour colour);
  // The glyphs' outlines at the raster's size, pens from x on the baseline, moved by (dx, dy), as
  // path data.
  std::string outlinesOf(std::int64_t ppem, std::int64_t x, std::int64_t baseline, std::string_view text, double dx = 0,
                         double dy = 0);

  int width_, height_;
  TextLayout& text_;
  TextAs textAs_;
  Edges edges_;
  std::string metadata_;
  std::string physicalSize_;
  std::string body_;
};

}  // namespace goldspiral
