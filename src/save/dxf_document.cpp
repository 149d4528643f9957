// The DXF file of a recorded drawing, in the order a DXF 2000 file keeps: header, tables,
// blocks, entities, objects.
#include "save/dxf_document.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <string_view>

#include "canvas/recording_canvas.h"
#include "drawing/picture_geometry.h"
#include "save/recipe_line.h"
#include "vector/dxf_canvas.h"
#include "vector/dxf_writer.h"

namespace goldspiral {
namespace {

// False for any byte below 0x20 or for DEL, so a value holding a newline cannot break the
// alternating code and value lines that readDxfRecipe scans. An empty text counts as printable.
bool printable(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// The count given to each table opener matches the entries written after it: three linetypes and
// four layers ("0" and the canvas's three). Adding a layer or linetype means raising its count
// too. The blocks section then holds the three blocks *Model_Space, *Paper_Space and
// *Paper_Space0.
void writeTables(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(4);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS"));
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
  // Closes the table that writeBlockRecord opened, before the TABLES section itself ends.
  dw.tableEnd();
  dw.sectionEnd();
  dw.sectionBlocks();
  dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Model_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space0");
  dw.sectionEnd();
}

}  // namespace

// The header section that writeHeader opens stays open through the comments and variables below
// until sectionEnd. The reservation allows 64 kB, 256 bytes per operation and 1600 per text
// character. For example, 100 operations holding 50 characters reserve 65536 + 25600 + 80000 =
// 171136 bytes.
Bytes dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres) {
  // Room for what the numbers' outlines take, about 1.6 kB a glyph at the sizes the spiral
  // gives them, and the shapes': grown by copying, 60 MB of outlines would be copied twice over.
  std::size_t characters = 0;
  for (const PaintOp& op : ops) characters += op.kind == PaintOp::Kind::Text ? op.text.size() : 0;
  Bytes bytes;
  bytes.reserve(64 * 1024 + ops.size() * 256 + characters * 1600);
  DL_Dxf dxf;
  DxfWriter dw(bytes);
  dxf.writeHeader(dw);
  // The recipe comment goes before the ENTITIES section, because readDxfRecipe stops scanning
  // there.
  dw.dxfString(999, recipeLine(recipe));
  // The command line is left out when a control character in it would break the line structure.
  if (const std::string command = recipeCommandLine(recipe); printable(command)) dw.dxfString(999, command);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 4);  // millimetres
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, 1);  // metric
  dw.dxfString(9, "$EXTMIN");
  dw.dxfReal(10, 0.0);
  dw.dxfReal(20, 0.0);
  dw.dxfReal(30, 0.0);
  dw.dxfString(9, "$EXTMAX");
  dw.dxfReal(10, millimetres);
  dw.dxfReal(20, millimetres);
  dw.dxfReal(30, 0.0);
  // Ends the header section begun by writeHeader.
  dw.sectionEnd();
  writeTables(dxf, dw);
  dw.sectionEntities();
  // The scale maps picture units to millimetres. With a pictureSize of 800 and 200 mm, each unit
  // is 0.25 mm.
  DxfCanvas canvas(dxf, dw, pictureSize, pictureSize, millimetres / pictureSize, text);
  replay(ops, canvas);
  dw.sectionEnd();
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.dxfEOF();
  return bytes;
}

// Only the first 16 bytes and their first line count, trimmed of spaces and a carriage return. For
// example, "  0\r\nSECTION" gives "0" and matches. Empty bytes give "" and do not match.
bool looksLikeDxf(std::span<const std::uint8_t> bytes) {
  std::string_view first(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 16));
  first = first.substr(0, first.find('\n'));
  while (!first.empty() && (first.back() == '\r' || first.back() == ' ')) first.remove_suffix(1);
  while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
  return first == "0" || first == "999";
}

// Each pass reads one code line and the value line after it. The value loses only trailing
// carriage returns, not spaces, before recipeFromLine sees it.
std::optional<Recipe> readDxfRecipe(std::span<const std::uint8_t> bytes) {
  // Group code and value alternate line by line; the recipe is the value of a 999 comment.
  const std::string_view dxf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto trimmed = [](std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
  };
  std::size_t at = 0;
  while (at < dxf.size()) {
    const std::size_t codeEnd = std::min(dxf.find('\n', at), dxf.size());
    const std::string_view code = trimmed(dxf.substr(at, codeEnd - at));
    // A last code line with no value after it ends the scan.
    if (codeEnd >= dxf.size()) break;
    const std::size_t valueEnd = std::min(dxf.find('\n', codeEnd + 1), dxf.size());
    std::string_view value = dxf.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    if (code == "999")
      if (auto recipe = recipeFromLine(value)) return recipe;
    if (code == "2" && trimmed(value) == "ENTITIES") break;  // comments come before the drawing
    // When the value was the last line, valueEnd is the size, so at passes it and the loop ends.
    at = valueEnd + 1;
  }
  return std::nullopt;
}

}  // namespace goldspiral
