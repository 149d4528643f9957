// The SVG file of a recorded drawing.
#include "encode/svg_document.h"

#include <cstdio>

#include "canvas/recording_canvas.h"
#include "drawing/picture_geometry.h"

namespace goldspiral {

// The length is printed to four places, then trailing zeros and a bare point are stripped: 210
// becomes "210.0000", then "210.", then "210mm", while 211.66666 gives "211.6667mm".
std::string millimetreText(double millimetres) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", millimetres);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out + "mm";
}

// The canvas takes the recipe's edges, a physical size is set only for a positive length, and the
// metadata is set before the operations are replayed.
std::string svgDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text,
                        SvgCanvas::TextAs textAs, double millimetres, int side) {
  SvgCanvas canvas(side, side, text, textAs, recipe.style.edges);
  if (millimetres > 0) canvas.setPhysicalSize(millimetreText(millimetres));
  canvas.setMetadata(recipeSvgMetadata(recipe));
  replay(ops, canvas);
  return canvas.document();
}

}  // namespace goldspiral
