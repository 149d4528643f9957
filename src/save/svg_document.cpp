// The SVG file of a recorded drawing.
#include "save/svg_document.h"

#include "canvas/recording_canvas.h"
#include "drawing/picture_geometry.h"

namespace goldspiral {

std::string svgDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text,
                        SvgCanvas::TextAs textAs) {
  SvgCanvas canvas(pictureSize, pictureSize, text, textAs);
  canvas.setMetadata(recipeSvgMetadata(recipe));
  replay(ops, canvas);
  return canvas.document();
}

}  // namespace goldspiral
