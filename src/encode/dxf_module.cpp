// The DXF module: the DXF file of a recorded drawing, in the order a DXF 2000 file keeps:
// header, tables, blocks, entities, objects.
#include "encode/dxf_module.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <string_view>

#include "canvas/recording_canvas.h"
#include "drawing/picture_geometry.h"
#include "recipe/recipe_line.h"
#include "vector/dxf_canvas.h"
#include "vector/dxf_writer.h"

namespace goldspiral {
namespace {

// DXF is read line by line, code then value. A comment with a control character such as a line
// break would split its value, so such a command line is left out. Bytes from 0x80 up pass.
bool printable(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void writeTables(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  // Each table's count matches the entries written into it: 3 line types, 4 layers, 1 style and 1
  // application.
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(4);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS"));
  // The layer names come from DxfCanvas, so the entities it writes name layers that this table
  // declares.
  for (const char* layer : {DxfCanvas::backgroundLayer, DxfCanvas::circlesLayer, DxfCanvas::numbersLayer})
    dxf.writeLayer(dw, DL_LayerData(layer, 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS"));
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("Standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(dw);
  dw.tableEnd();
  dw.sectionEnd();
  dw.sectionBlocks();
  // The model and paper space blocks, each written empty.
  dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Model_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space0");
  dw.sectionEnd();
}

Bytes document(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres) {
  // Room for what the numbers' outlines take, about 1.6 kB a glyph at the sizes the spiral
  // gives them, and the shapes': grown by copying, 60 MB of outlines would be copied twice over.
  std::size_t characters = 0;
  for (const PaintOp& op : ops) characters += op.kind == PaintOp::Kind::Text ? op.text.size() : 0;
  Bytes bytes;
  // For example, 1000 operations with 2000 characters in their texts reserve 65536 + 256000 +
  // 3200000 bytes, about 3.5 MB.
  bytes.reserve(64 * 1024 + ops.size() * 256 + characters * 1600);
  DL_Dxf dxf;
  DxfWriter dw(bytes);
  dxf.writeHeader(dw);
  // The recipe and variables are added after writeHeader has opened the header section and before
  // sectionEnd closes it.
  dw.dxfString(999, recipeLine(recipe));
  if (const std::string command = recipeCommandLine(recipe); printable(command)) dw.dxfString(999, command);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 4);  // millimetres
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, 1);  // metric
  // The extents are the square from 0 to `millimetres` in x and y.
  dw.dxfString(9, "$EXTMIN");
  dw.dxfReal(10, 0.0);
  dw.dxfReal(20, 0.0);
  dw.dxfReal(30, 0.0);
  dw.dxfString(9, "$EXTMAX");
  dw.dxfReal(10, millimetres);
  dw.dxfReal(20, millimetres);
  dw.dxfReal(30, 0.0);
  dw.sectionEnd();
  writeTables(dxf, dw);
  dw.sectionEntities();
  // Each pixel of the pictureSize-pixel drawing becomes millimetres / pictureSize mm, so 200 mm
  // spreads the drawing's side over 200 mm.
  DxfCanvas canvas(dxf, dw, pictureSize, pictureSize, millimetres / pictureSize, text);
  // Replaying the recorded operations writes the entities between the section's opening and its
  // end.
  replay(ops, canvas);
  dw.sectionEnd();
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.dxfEOF();
  return bytes;
}

}  // namespace
}  // namespace goldspiral

// The loader looks this name up unmangled. The static table outlives every call, so the returned
// pointer stays valid for the program's life.
extern "C" const goldspiral::DxfModule* goldspiral_dxf_module() {
  static constexpr goldspiral::DxfModule module{goldspiral::document};
  return &module;
}
