// The DXF file of a recorded drawing, in the order a DXF 2000 file keeps: header, tables,
// blocks, entities, objects.
#include "save/dxf_document.h"

#include <dxflib/dl_dxf.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "canvas/recording_canvas.h"
#include "drawing/picture_geometry.h"
#include "save/recipe_line.h"
#include "vector/dxf_canvas.h"

namespace goldspiral {
namespace {

// dxflib writes only to a named file: a temporary one, removed when done.
class TemporaryFile {
 public:
  TemporaryFile() {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/goldspiral-dxf.XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) throw DxfError(std::strerror(errno));
    close(fd);
  }
  ~TemporaryFile() { unlink(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// dxflib's writer with reals to a millionth of a millimetre, trailing zeros dropped: it writes
// every real to sixteen places, three times the bytes for nothing a cutter can use.
class CompactWriter : public DL_WriterA {
 public:
  using DL_WriterA::DL_WriterA;
  void dxfReal(int gc, double value) const override {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::size_t end = std::strlen(text);
    while (end > 0 && text[end - 1] == '0') --end;
    if (end > 0 && text[end - 1] == '.') ++end;  // "2." stays "2.0"
    text[end] = '\0';
    if (std::strcmp(text, "-0.0") == 0) std::strcpy(text, "0.0");
    dxfString(gc, text);
  }
};

bool printable(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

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
  dxf.writeStyle(dw, DL_StyleData("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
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
  dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Model_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space");
  dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  dxf.writeEndBlock(dw, "*Paper_Space0");
  dw.sectionEnd();
}

}  // namespace

std::vector<std::uint8_t> dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres) {
  TemporaryFile file;
  {
    DL_Dxf dxf;
    auto dw = std::make_unique<CompactWriter>(file.path().c_str(), DL_Codes::AC1015);
    if (dw->openFailed()) throw DxfError(std::strerror(errno));
    dxf.writeHeader(*dw);
    dw->dxfString(999, recipeLine(recipe));
    if (const std::string command = recipeCommandLine(recipe); printable(command)) dw->dxfString(999, command);
    dw->dxfString(9, "$INSUNITS");
    dw->dxfInt(70, 4);  // millimetres
    dw->dxfString(9, "$MEASUREMENT");
    dw->dxfInt(70, 1);  // metric
    dw->dxfString(9, "$EXTMIN");
    dw->dxfReal(10, 0.0);
    dw->dxfReal(20, 0.0);
    dw->dxfReal(30, 0.0);
    dw->dxfString(9, "$EXTMAX");
    dw->dxfReal(10, millimetres);
    dw->dxfReal(20, millimetres);
    dw->dxfReal(30, 0.0);
    dw->sectionEnd();
    writeTables(dxf, *dw);
    dw->sectionEntities();
    DxfCanvas canvas(dxf, *dw, pictureSize, pictureSize, millimetres / pictureSize, text);
    replay(ops, canvas);
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
  }
  std::ifstream in(file.path(), std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || bytes.empty()) throw DxfError("the temporary file could not be read back");
  return bytes;
}

bool looksLikeDxf(std::span<const std::uint8_t> bytes) {
  std::string_view first(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 16));
  first = first.substr(0, first.find('\n'));
  while (!first.empty() && (first.back() == '\r' || first.back() == ' ')) first.remove_suffix(1);
  while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
  return first == "0" || first == "999";
}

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
    if (codeEnd >= dxf.size()) break;
    const std::size_t valueEnd = std::min(dxf.find('\n', codeEnd + 1), dxf.size());
    std::string_view value = dxf.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    if (code == "999")
      if (auto recipe = recipeFromLine(value)) return recipe;
    if (code == "0" && trimmed(value) == "ENTITIES") break;  // comments come before the drawing
    at = valueEnd + 1;
  }
  return std::nullopt;
}

}  // namespace goldspiral
