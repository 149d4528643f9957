// DXF entities through dxflib. Shapes follow the raster's coverage, as in the SVG: a box less
// its right column and bottom row, the ellipse inscribed in it; shapes wholly outside the
// picture are left out.
#include "vector/dxf_canvas.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fonts/freetype_units.h"
#include "fonts/glyph_cache.h"
#include "geometry/pen_and_brush.h"
#include "fonts/text_scale.h"
#include "base/utf8.h"
#include "vector/dxf_colour_index.h"
#include "vector/dxf_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace goldspiral {
namespace {

// Every entity carries its true colour (0xRRGGBB), and beside it the nearest indexed colour for
// readers that know only those (importers, cutters that map indexed colours to operations).
DL_Attributes attributesOf(const char* layer, Colour colour) {
  const std::uint32_t rgb = pixelOf(colour) & 0xFFFFFF;
  return DL_Attributes(layer, nearestColourIndex(rgb), static_cast<int>(rgb), -1, "BYLAYER");
}

using Contour = DxfCanvas::Contour;

// A glyph's outline as straight lines from its pen position: each curve cut into as many pieces
// as keep the lines within the tolerance (in picture pixels) of it (a curve bends from its chord
// by at most a quarter of |p0 - 2 p1 + p2| for a conic; a piece of 1 / n of it by 1 / n^2 of that).
struct Flattener {
  std::vector<Contour>* contours;
  double tolerance;
  double lastX = 0, lastY = 0;
  static constexpr int mostPieces = 16;

  std::pair<double, double> at(const FT_Vector* v) const {
    return {v->x / double(unitsPerPixel), -v->y / double(unitsPerPixel)};
  }
  void add(std::pair<double, double> p) {
    contours->back().push_back(p);
    lastX = p.first, lastY = p.second;
  }
  int piecesFor(double bend) const {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(bend / tolerance))), 1, mostPieces);
  }
};

int moveTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  f->contours->emplace_back();
  f->add(f->at(to));
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  f->add(f->at(to));
  return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  const auto [x0, y0] = std::pair{f->lastX, f->lastY};
  const auto [x1, y1] = f->at(control);
  const auto [x2, y2] = f->at(to);
  const int pieces = f->piecesFor(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2) / 4);
  for (int i = 1; i <= pieces; ++i) {
    const double t = double(i) / pieces, u = 1 - t;
    f->add({u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2});
  }
  return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  const auto [x0, y0] = std::pair{f->lastX, f->lastY};
  const auto [x1, y1] = f->at(c1);
  const auto [x2, y2] = f->at(c2);
  const auto [x3, y3] = f->at(to);
  // A cubic bends from its chord by at most 3/4 of its larger second difference.
  const double bend = 0.75 * std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
  const int pieces = f->piecesFor(bend);
  for (int i = 1; i <= pieces; ++i) {
    const double t = double(i) / pieces, u = 1 - t;
    f->add({u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3});
  }
  return 0;
}

}  // namespace

DxfCanvas::DxfCanvas(DL_Dxf& dxf, DxfWriter& writer, int width, int height, double millimetres, TextLayout& text)
    : dxf_(dxf), writer_(writer), width_(width), height_(height), millimetres_(millimetres), text_(text) {}

void DxfCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2),
                       [&](const CoveredBox& b, Colour c) { box(b, c, backgroundLayer); });
}

void DxfCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillEllipse(b, c); });
}

void DxfCanvas::box(const CoveredBox& box, Colour colour, const char* layer) {
  const LoopRange loop = clipToPicture(box, width_, height_);
  if (loop.empty()) return;
  const double left = x(loop.left), right = x(loop.right + 1), top = y(loop.top), bottom = y(loop.bottom + 1);
  dxf_.writePolyline(writer_, DL_PolylineData(4, 0, 0, 1), attributesOf(layer, colour));
  for (const auto& [px, py] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}})
    dxf_.writeVertex(writer_, DL_VertexData(px, py));
  dxf_.writePolylineEnd(writer_);
}

void DxfCanvas::fillEllipse(const CoveredBox& box, Colour colour) {
  if (clipToPicture(box, width_, height_).empty()) return;
  const double w = static_cast<double>(box.right + 1 - box.left), h = static_cast<double>(box.bottom + 1 - box.top);
  const double cx = x(static_cast<double>(box.left) + w / 2), cy = y(static_cast<double>(box.top) + h / 2);
  const DL_Attributes attributes = attributesOf(circlesLayer, colour);
  if (w == h) return dxf_.writeCircle(writer_, DL_CircleData(cx, cy, 0, w / 2 * millimetres_), attributes);
  // The major axis as a vector from the centre, the minor as a ratio of it.
  const bool wide = w >= h;
  const double major = (wide ? w : h) / 2 * millimetres_;
  dxf_.writeEllipse(writer_,
                    DL_EllipseData(cx, cy, 0, wide ? major : 0, wide ? 0 : major, 0, (wide ? h / w : w / h), 0, 2 * M_PI),
                    attributes);
}

void DxfCanvas::textOut(std::int32_t tx, std::int32_t ty, std::string_view text) {
  FontFace& face = text_.face();
  if (!face.loaded()) return;
  const TextScale scale = textScale(fontSize(), face);
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return;  // as the raster: not written
  if (brushStyle() == BrushStyle::Solid) {
    box(textCell(tx, ty, scale, text_.measure(scale.ppem, text)), brushColour(), numbersLayer);
  }
  std::int64_t penX = tx;
  const std::int64_t baseline = std::int64_t{ty} + scale.ascent;
  const DL_Attributes attributes = attributesOf(numbersLayer, fontColour());
  writer_.writeOutlines(true);
  forEachCodePoint(text, [&](char32_t code) {
    const FlatGlyph& glyph = flatGlyph(scale.ppem, code);
    if (!glyph.loaded) return;
    const double left = static_cast<double>(penX), top = static_cast<double>(baseline);
    for (const Contour& contour : glyph.contours) {
      dxf_.writePolyline(writer_, DL_PolylineData(static_cast<int>(contour.size()), 0, 0, 1), attributes);
      for (const auto& [px, py] : contour) dxf_.writeVertex(writer_, DL_VertexData(x(left + px), y(top + py)));
      dxf_.writePolylineEnd(writer_);
    }
    penX += glyph.advance;
  });
  writer_.writeOutlines(false);
}

const DxfCanvas::FlatGlyph& DxfCanvas::flatGlyph(std::int64_t ppem, char32_t code) {
  const auto [place, added] = glyphs_.try_emplace({ppem, code});
  FlatGlyph& glyph = place->second;
  if (!added) return glyph;
  FontFace& face = text_.face();
  if (!loadGlyphOutline(face, ppem, code)) return glyph;
  static constexpr FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
  const FT_GlyphSlot slot = face.face()->glyph;
  Flattener flattener{&glyph.contours, flatteningMillimetres / millimetres_};
  FT_Outline_Decompose(&slot->outline, &funcs, &flattener);
  // A contour ends where it began: the closing flag draws that last side.
  for (Contour& contour : glyph.contours)
    if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
  std::erase_if(glyph.contours, [](const Contour& contour) { return contour.size() < 3; });
  glyph.advance = roundedPixels(slot->advance.x);
  glyph.loaded = true;
  return glyph;
}

}  // namespace goldspiral
