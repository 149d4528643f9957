// The part of the DXF writer that links dxflib, built as a module of its own and loaded only
// when a DXF is written, so that no other run loads dxflib. It calls the program's own fonts,
// text layout and recipe text in the program that loaded it.
#pragma once

#include "canvas/paint_op.h"
#include "files/bytes.h"
#include "fonts/text_layout.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

struct DxfModule {
  // As dxfDocument.
  Bytes (*document)(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres);
};

}  // namespace goldspiral

// The module's one entry.
extern "C" const goldspiral::DxfModule* goldspiral_dxf_module();
