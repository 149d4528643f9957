// DXF files through the DXF module, which is loaded the first time one is written.
#include "encode/dxf_document.h"

#include "base/program_module.h"
#include "encode/dxf_module.h"

namespace goldspiral {

Bytes dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres, int side) {
  static const ProgramModule<DxfModule> loaded =
      loadProgramModule<DxfModule>(GOLDSPIRAL_MODULE_DIR "/goldspiral-dxf.so", "goldspiral_dxf_module");
  if (loaded.functions == nullptr) throw DxfError("the DXF module cannot be loaded: " + loaded.why);
  return loaded.functions->document(ops, recipe, text, millimetres, side);
}

}  // namespace goldspiral
