// Blending the texts that show, once the fills are painted: in the drawing's order, each over
// the opaque pixels beneath it and only where no later opaque layer lies.
#pragma once

#include <vector>

#include "raster/text_painter.h"
#include "visibility/layers.h"
#include "visibility/pass_rows.h"
#include "visibility/text_visibility.h"

namespace goldspiral {

// The texts as the pass found them, from the last to the first; the owners of the pass's pixels
// (the number of the opaque paint on top of each) tell which pixels of a text shown in part show.
void compositeTexts(const std::vector<ShownText>& shownFromLast, const std::vector<GlyphPart>& glyphParts,
                    const Layers& layers, PassRows& rows, TextPainter& text, ScaleOfSize& scaleOf);

}  // namespace goldspiral
