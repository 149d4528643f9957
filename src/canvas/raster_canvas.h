// The canvas that paints into a picture: scanline fills clipped to it, text by FreeType.
#pragma once

#include <vector>

#include "canvas/box.h"
#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "canvas/text_painter.h"

namespace goldspiral {

class RasterCanvas : public Canvas {
 public:
  RasterCanvas(Picture& picture, TextPainter& text) : picture_(picture), text_(text) {}

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

 private:
  void fillRectangle(const CoveredBox& box, Colour colour);
  void fillEllipse(const CoveredBox& box, Colour colour);

  Picture& picture_;
  TextPainter& text_;

  // The row reaches of the last ellipse shape up to this height, from its top row down:
  // circles of one size recur (a ratio of 1 keeps them all alike), and the table's mirror
  // symmetry halves the work of a new one.
  static constexpr std::int64_t maxTabledHeight = 4096;
  struct ReachTable {
    std::int64_t width = -1, height = -1;
    std::vector<std::int64_t> reach;
  } table_;
};

}  // namespace goldspiral
