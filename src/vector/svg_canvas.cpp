// SVG output. Shapes follow the raster's coverage: a box less its right column and bottom row,
// the ellipse inscribed in it. Shapes wholly outside are left out; every other ellipse is one
// element at any size, clipped by the view box (a browser places coordinates far out only to
// about a pixel in 2^24 of them). With smooth edges the circles and numbers are at their exact
// places instead, to a ten-thousandth of a pixel.
#include "vector/svg_canvas.h"

#include <cmath>
#include <cstdio>

#include "geometry/exact_disc.h"
#include "geometry/pen_and_brush.h"
#include "fonts/freetype_units.h"
#include "fonts/glyph_cache.h"
#include "fonts/text_scale.h"
#include "base/utf8.h"
#include "base/xml_text.h"

#include <ft2build.h>
#include FT_OUTLINE_H

namespace goldspiral {
namespace {

// A doubled coordinate as a decimal: 1399 -> "699.5".
std::string half(std::int64_t doubled) {
  const bool negative = doubled < 0;
  const std::uint64_t m = negative ? 0ull - static_cast<std::uint64_t>(doubled) : static_cast<std::uint64_t>(doubled);
  std::string out = negative ? "-" : "";
  out += std::to_string(m / 2);
  if (m % 2 != 0) out += ".5";
  return out;
}

// An exact coordinate to four places, trailing zeros dropped: 699.25 -> "699.25".
std::string decimal(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

std::string colourText(Colour colour) {
  static constexpr char digits[] = "0123456789abcdef";
  const std::uint32_t p = pixelOf(colour);
  std::string out = "#";
  for (int shift = 20; shift >= 0; shift -= 4) out += digits[(p >> shift) & 0xF];
  return out;
}

std::string fillOf(Colour colour) { return "fill=\"" + colourText(colour) + "\""; }

}  // namespace

SvgCanvas::SvgCanvas(int width, int height, TextLayout& text, TextAs textAs, Edges edges)
    : width_(width), height_(height), text_(text), textAs_(textAs), edges_(edges) {}

void SvgCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillRectangle(b, c); });
}

void SvgCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (edges_ == Edges::Smooth && penStyle() == PenStyle::Clear) {
    // As the smooth raster: a disc of some size that reaches the picture is written.
    if (brushStyle() != BrushStyle::Solid) return;
    const Disc d = exactDisc(coveredBox(x1, y1, x2, y2), exactPlace());
    if (!(d.r > 0) || !std::isfinite(d.cx) || !std::isfinite(d.cy) || !std::isfinite(d.r)) return;
    if (d.cx + d.r <= 0 || d.cy + d.r <= 0 || d.cx - d.r >= width_ || d.cy - d.r >= height_) return;
    body_ += "<circle cx=\"" + decimal(d.cx) + "\" cy=\"" + decimal(d.cy) + "\" r=\"" + decimal(d.r) + "\" " +
             fillOf(brushColour()) + "/>\n";
    return;
  }
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillEllipse(b, c); });
}

void SvgCanvas::fillRectangle(const CoveredBox& box, Colour colour) {
  const LoopRange loop = clipToPicture(box, width_, height_);
  if (loop.empty()) return;
  body_ += "<rect x=\"" + std::to_string(loop.left) + "\" y=\"" + std::to_string(loop.top) + "\" width=\"" +
           std::to_string(loop.width()) + "\" height=\"" + std::to_string(loop.height()) + "\" " +
           fillOf(colour) + "/>\n";
}

void SvgCanvas::fillEllipse(const CoveredBox& box, Colour colour) {
  const LoopRange loop = clipToPicture(box, width_, height_);
  if (loop.empty()) return;
  const std::int64_t w = box.right + 1 - box.left, h = box.bottom + 1 - box.top;
  const std::string cx = half(box.left + box.right + 1), cy = half(box.top + box.bottom + 1);
  if (w == h)
    body_ += "<circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + half(w) + "\" " + fillOf(colour) + "/>\n";
  else
    body_ += "<ellipse cx=\"" + cx + "\" cy=\"" + cy + "\" rx=\"" + half(w) + "\" ry=\"" + half(h) + "\" " +
             fillOf(colour) + "/>\n";
}

void SvgCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  FontFace& face = text_.face();
  if (!face.loaded()) return;
  const TextScale scale = textScale(fontSize(), face);
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;  // as the raster: not written
  if (brushStyle() == BrushStyle::Solid) {
    const CoveredBox cell = textCell(x, y, scale, text_.measure(scale.ppem, text));
    body_ += "<rect x=\"" + std::to_string(cell.left) + "\" y=\"" + std::to_string(cell.top) + "\" width=\"" +
             std::to_string(cell.width()) + "\" height=\"" + std::to_string(cell.height()) + "\" " +
             fillOf(brushColour()) + "/>\n";
  }
  const std::int64_t baseline = std::int64_t{y} + scale.ascent;
  // The exact place, where smooth edges take it: what rounding took off, added back.
  const bool exact = edges_ == Edges::Smooth && exactPlace() != ExactPlace{};
  const double dx = exact ? exactPlace().dx : 0, dy = exact ? exactPlace().dy : 0;
  if (textAs_ == TextAs::Outlines) {
    const std::string d = outlinesOf(scale.ppem, x, baseline, text, dx, dy);
    if (!d.empty()) body_ += "<path d=\"" + d + "\" " + fillOf(fontColour()) + "/>\n";
    return;
  }
  // The face's own family names, then a generic family for a viewer that has none of them.
  std::string families;
  for (const std::string& family : face.familyNames()) {
    const bool plain = family.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
    families += (plain ? family : "'" + family + "'") + ", ";
  }
  const std::string textX = exact ? decimal(x + dx) : std::to_string(x);
  const std::string textY = exact ? decimal(static_cast<double>(baseline) + dy) : std::to_string(baseline);
  body_ += "<text x=\"" + textX + "\" y=\"" + textY + "\" font-family=\"" +
           xmlEscaped(families + "sans-serif") + "\" font-size=\"" + std::to_string(scale.ppem) + "px\" " +
           fillOf(fontColour()) + ">" + xmlEscaped(text) + "</text>\n";
}

namespace {

// A 26.6 coordinate as an exact decimal: 1/64 has six decimal places.
std::string units(FT_Pos v) {
  const bool negative = v < 0;
  const std::uint64_t m = negative ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string out(negative ? 1 : 0, '-');
  out += std::to_string(m / 64);
  if (std::uint64_t fraction = m % 64 * 15625; fraction != 0) {  // sixty-fourths in millionths
    std::string digits = std::to_string(fraction);
    digits.insert(0, 6 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  return out;
}

struct PathWriter {
  std::string* d;
  FT_Pos dx, dy;  // the pen, and the baseline, in 26.6; picture y grows downwards
  // A command letter and its points, each "x y", separated by blanks.
  void command(char letter, std::initializer_list<const FT_Vector*> points) const {
    *d += letter;
    bool first = true;
    for (const FT_Vector* v : points) {
      if (!first) *d += ' ';
      first = false;
      *d += units(dx + v->x);
      *d += ' ';
      *d += units(dy - v->y);
    }
  }
};

int moveTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<PathWriter*>(user);
  if (!w->d->empty() && w->d->back() != 'Z') *w->d += 'Z';
  w->command('M', {to});
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  static_cast<PathWriter*>(user)->command('L', {to});
  return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  static_cast<PathWriter*>(user)->command('Q', {control, to});
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  static_cast<PathWriter*>(user)->command('C', {c1, c2, to});
  return 0;
}

}  // namespace

std::string SvgCanvas::outlinesOf(std::int64_t ppem, std::int64_t x, std::int64_t baseline, std::string_view text, double dx,
                                  double dy) {
  static constexpr FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
  FontFace& face = text_.face();
  std::string d;
  std::int64_t penX = x;
  forEachCodePoint(text, [&](char32_t code) {
    if (!loadGlyphOutline(face, ppem, code)) return;
    const FT_GlyphSlot slot = face.face()->glyph;
    PathWriter writer{&d, toUnits(penX) + static_cast<FT_Pos>(std::lround(dx * 64)),
                      toUnits(baseline) + static_cast<FT_Pos>(std::lround(dy * 64))};
    const std::size_t before = d.size();
    FT_Outline_Decompose(&slot->outline, &funcs, &writer);
    if (d.size() != before) d += "Z";
    penX += roundedPixels(slot->advance.x);
  });
  return d;
}

std::string SvgCanvas::document() const {
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  const std::string& shownW = physicalSize_.empty() ? w : physicalSize_;
  const std::string& shownH = physicalSize_.empty() ? h : physicalSize_;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         shownW + "\" height=\"" + shownH + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" + metadata_ + body_ + "</svg>\n";
}

}  // namespace goldspiral
