// DXF files through the DXF module, which is loaded the first time one is written.
#include "encode/dxf_document.h"

#include "base/program_module.h"
#include "canvas/recording_canvas.h"
#include "encode/dxf_module.h"
#include "fonts/glyph_cache.h"
#include "fonts/text_scale.h"
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

// The module calls these in the program that loads it: every program that can write a DXF holds
// them, whether or not it calls them itself. Never run; kept for what it names.
[[gnu::used]] void calledByTheDxfModule(const PaintOps& ops, Canvas& canvas, TextLayout& text, FontFace& face) {
  replay(ops, canvas);
  text.measure(0, "");
  static_cast<void>(text.face());
  static_cast<void>(recipeLine(Recipe{}));
  static_cast<void>(recipeCommandLine(Recipe{}));
  static_cast<void>(loadGlyphOutline(face, 0, U'0'));
  static_cast<void>(textScale(0, face));
}

}  // namespace

Bytes dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres) {
  static const ProgramModule<DxfModule> loaded =
      loadProgramModule<DxfModule>(GOLDSPIRAL_MODULE_DIR "/goldspiral-dxf.so", "goldspiral_dxf_module");
  if (loaded.functions == nullptr) throw DxfError("the DXF module cannot be loaded: " + loaded.why);
  return loaded.functions->document(ops, recipe, text, millimetres);
}

}  // namespace goldspiral
