// The canvas that a drawing paints on: pen, brush and font state kept from one operation to
// the next, and the three painting operations.
#pragma once

#include <cstdint>
#include <string_view>

#include "canvas/colour.h"

namespace goldspiral {

enum class PenStyle { Solid, Clear };
enum class BrushStyle { Solid, Clear };

// What rounding took off the next shape's or text's place, in the canvas's pixels, for a canvas
// that paints at exact places: a shape's exact centre lies (dx, dy) from the middle of the box
// it covers and its exact radius dr beyond half that box's width; a text's exact top-left lies
// (dx, dy) from its place and its exact size dr points beyond its font size. Zero where the place
// is exact.
struct ExactPlace {
  float dx = 0, dy = 0, dr = 0;
  bool operator==(const ExactPlace&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  void setPenStyle(PenStyle style) { penStyle_ = style; }
  // Setting the brush colour also makes a clear brush solid again.
  void setBrushColour(Colour colour) {
    brushColour_ = colour;
    brushStyle_ = BrushStyle::Solid;
  }
  void setBrushStyle(BrushStyle style) { brushStyle_ = style; }
  // Points; 0 leaves the height to the font's default, a negative size gives the whole
  // character cell (internal leading included) that height.
  void setFontSize(std::int32_t points) { fontSize_ = points; }
  void setFontColour(Colour colour) { fontColour_ = colour; }
  // Kept for the operations that follow until set again.
  void setExactPlace(ExactPlace place) { exactPlace_ = place; }

  PenStyle penStyle() const { return penStyle_; }
  Colour penColour() const { return penColour_; }
  BrushStyle brushStyle() const { return brushStyle_; }
  Colour brushColour() const { return brushColour_; }
  std::int32_t fontSize() const { return fontSize_; }
  Colour fontColour() const { return fontColour_; }
  ExactPlace exactPlace() const { return exactPlace_; }

  // Boxes are corners (x1, y1) and (x2, y2); with the clear pen a shape covers the box less
  // its right column and bottom row. A reversed box is normalised first.
  virtual void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
  virtual void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
  // One line of UTF-8 text, the top-left of its character cell at (x, y).
  virtual void textOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;

 private:
  PenStyle penStyle_ = PenStyle::Solid;
  Colour penColour_ = 0;  // black
  BrushStyle brushStyle_ = BrushStyle::Solid;
  Colour brushColour_ = 0xFFFFFF;  // white
  std::int32_t fontSize_ = 8;
  Colour fontColour_ = 0;  // black
  ExactPlace exactPlace_;
};

}  // namespace goldspiral
