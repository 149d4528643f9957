// The sheet's line and metadata, written and read back, and the reading of a sheet by its file's
// first bytes.
#include "recipe/sheet_recipes.h"

#include <charconv>
#include <cstring>

#include "base/xml_text.h"
#include "recipe/recipe_formats.h"
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

// The recipe's line writes every space and '|' as %XX, so this separator never occurs inside a
// cell's recipe.
constexpr std::string_view cellSeparator = " | ";

// "R,C" or "RxC" as two whole numbers from 1.
std::optional<std::pair<int, int>> pairOf(std::string_view text, char between) {
  // from_chars stops at the first non-digit, so the end checks refuse trailing text such as
  // "2x3a"; a leading '+' or space, an overflow or a value below 1 also gives nothing, while "2x3"
  // gives {2, 3}.
  const std::size_t at = text.find(between);
  if (at == std::string_view::npos) return std::nullopt;
  int first = 0, second = 0;
  const auto [endFirst, e1] = std::from_chars(text.data(), text.data() + at, first);
  const auto [endSecond, e2] = std::from_chars(text.data() + at + 1, text.data() + text.size(), second);
  if (e1 != std::errc() || e2 != std::errc() || endFirst != text.data() + at || endSecond != text.data() + text.size() ||
      first < 1 || second < 1)
    return std::nullopt;
  return std::pair{first, second};
}

}  // namespace

const SheetCell* SheetRecipes::cellAt(int row, int column) const {
  for (const SheetCell& cell : cells)
    if (cell.row == row && cell.column == column) return &cell;
  return nullptr;
}

std::string sheetLine(const SheetRecipes& sheet) {
  // For 2 rows and 3 columns the line starts "goldspiral:sheet 2x3", then each cell adds " |
  // row,column " and its recipe line without the recipe prefix.
  std::string line = std::string(sheetLinePrefix) + std::to_string(sheet.rows) + "x" + std::to_string(sheet.columns);
  for (const SheetCell& cell : sheet.cells)
    line.append(cellSeparator)
        .append(std::to_string(cell.row) + "," + std::to_string(cell.column) + " ")
        .append(recipeLine(cell.recipe).substr(recipeLinePrefix.size()));
  return line;
}

std::optional<SheetRecipes> sheetFromLine(std::string_view line) {
  if (line.substr(0, sheetLinePrefix.size()) != sheetLinePrefix) return std::nullopt;
  line.remove_prefix(sheetLinePrefix.size());
  // The size runs to the first separator, or to the line's end when the sheet has no cells.
  std::size_t end = std::min(line.find(cellSeparator), line.size());
  const auto size = pairOf(line.substr(0, end), 'x');
  if (!size) return std::nullopt;
  SheetRecipes sheet{size->first, size->second, {}};
  // Each pass drops the part before end together with its separator, then finds the next cell's
  // end; the loop stops after the cell that reaches the line's end.
  while (end < line.size()) {
    line.remove_prefix(end + cellSeparator.size());
    end = std::min(line.find(cellSeparator), line.size());
    const std::string_view cell = line.substr(0, end);
    const std::size_t space = cell.find(' ');
    const auto place = pairOf(cell.substr(0, space), ',');
    // A cell needs a space after its place and a place inside the declared size; cells that share
    // a place are all kept.
    if (space == std::string_view::npos || !place || place->first > sheet.rows || place->second > sheet.columns)
      return std::nullopt;
    // The prefix is put back so that the cell's text parses as a whole recipe line.
    const auto recipe = recipeFromLine(std::string(recipeLinePrefix) + std::string(cell.substr(space + 1)));
    if (!recipe) return std::nullopt;
    sheet.cells.push_back({place->first, place->second, *recipe});
  }
  return sheet;
}

std::string sheetSvgMetadata(const SheetRecipes& sheet) {
  std::string element = "<metadata><goldspiral:sheet xmlns:goldspiral=\"" + std::string(sheetNamespace) + "\" rows=\"" +
                        std::to_string(sheet.rows) + "\" columns=\"" + std::to_string(sheet.columns) + "\">\n";
  for (const SheetCell& cell : sheet.cells) {
    element += "<goldspiral:cell row=\"" + std::to_string(cell.row) + "\" column=\"" + std::to_string(cell.column) + "\"";
    for (const auto& [name, text] : recipeEntries(cell.recipe)) element += " " + name + "=\"" + xmlEscaped(text) + "\"";
    element += " command=\"" + xmlEscaped(recipeCommandLine(cell.recipe)) + "\"/>\n";
  }
  return element + "</goldspiral:sheet></metadata>\n";
}

SheetRecipes readSheet(RecipeInput& input) {
  const std::span<const std::uint8_t> head = input.head(recipeHeadLength);
  if (head.empty()) throw FileRefused("file", "an empty file");
  // The first bytes pick the reader, and kind names the file in the readers' refusals; anything
  // neither PNG nor PDF is taken for SVG.
  const bool png = head.size() >= sizeof pngSignature && std::memcmp(head.data(), pngSignature, sizeof pngSignature) == 0;
  const bool pdf = looksLikePdf(head);
  const char* kind = png ? "PNG picture" : pdf ? "PDF" : "SVG document";
  // An SVG begins, after a byte order mark and white space, with its first markup.
  std::size_t at = head.size() >= 3 && std::memcmp(head.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (at < head.size() && std::strchr(" \t\r\n", head[at]) != nullptr && head[at] != 0) ++at;
  // Otherwise the head must show '<' after an optional byte order mark and white space, zero bytes
  // not counting as white space; else it is refused as no sheet format.
  if (!png && !pdf && (at == head.size() || head[at] != '<'))
    throw FileRefused("file", "a contact sheet is a PNG, SVG or PDF goldspiral wrote");
  // A refusal that already names the file's kind passes through as it is; a plain RecipeRefused is
  // given this kind.
  try {
    if (png) return readPngSheet(input);
    if (pdf) return readPdfSheet(input);
    return readSvgSheet(input);
  } catch (const FileRefused&) {
    throw;
  } catch (const RecipeRefused& e) {
    throw FileRefused(kind, e.what());
  }
}

}  // namespace goldspiral
