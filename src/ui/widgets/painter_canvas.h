// A canvas over a QPainter, for the printed page: the recorded drawing replayed as vector
// shapes and text in the 800 x 800 picture's coordinates.
#pragma once

#include <QPainter>

#include "canvas/canvas.h"

namespace goldspiral {

class PainterCanvas : public Canvas {
 public:
  explicit PainterCanvas(QPainter& painter) : painter_(painter) {}

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

 private:
  // The box a shape covers, and the pen and brush it is painted with.
  QRectF prepare(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  QPainter& painter_;
};

}  // namespace goldspiral
