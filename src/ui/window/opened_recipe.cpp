// Reading the recipe of a file the user named.
#include "ui/window/opened_recipe.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <cerrno>
#include <optional>

#include "errors/shown_text.h"
#include "recipe/recipe_file.h"
#include "files/safe_writer.h"
#include "ui/dialogs/name_icon_provider.h"

namespace goldspiral {

namespace {

// The name as a POSIX shell reads it back: quoted where it holds more than plain characters.
std::string shellWord(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789_-+./,:@%") == std::string::npos;
  if (plain) return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The sheet a file holds where it holds one; nothing where it holds none or cannot be read again.
std::optional<SheetRecipes> sheetIn(const std::string& path) {
  try {
    return readSheetFile(path);
  } catch (const UserError&) {
    return std::nullopt;
  }
}

// A name as the sheet's refusal shows it, twice: a long one loses its middle, so that the box, which
// cuts a long message in its middle, keeps the words between and after the two.
std::string shownName(const std::string& text) {
  const QString whole = QString::fromStdString(oneLine(text));
  constexpr qsizetype head = 100, tail = 200;
  if (whole.size() <= head + tail) return whole.toStdString();
  const qsizetype from = whole.at(head - 1).isHighSurrogate() ? head - 1 : head;
  const qsizetype last = whole.at(whole.size() - tail).isLowSurrogate() ? tail - 1 : tail;
  return (whole.left(from) + QString::fromUtf8("…") + whole.right(last)).toStdString();
}

}  // namespace

OpenedSheet::OpenedSheet(const SheetRecipes& sheet, const std::string& path)
    : UserError(shownName(path) + " は goldspiral のコンタクトシート (" + std::to_string(sheet.rows) + " 行 × " +
                std::to_string(sheet.columns) + " 列のセル) で、1 枚の図ではないので開けません。1 つのセルの図は " +
                "goldspiral-render --from " + shownName(shellWord(path)) + " --cell 行,列 で読めます (例: --cell 1,1)") {}

Recipe openedRecipe(const QString& path) {
  const std::string name = QFile::encodeName(path).toStdString();
  const QFileInfo info(path);
  if (!info.isFile()) throw FileError(name + " を開けません (cannot open the file)", info.exists() ? EINVAL : ENOENT);
  try {
    return readRecipeFile(name);
  } catch (const RecipeError&) {
    // A contact sheet carries a recipe for each of its cells and none for the whole: it is said
    // for what it is, with the renderer's way to one cell, instead of as a file with no recipe.
    const std::optional<SheetRecipes> sheet = sheetIn(name);
    if (!sheet) throw;
    throw OpenedSheet(*sheet, name);
  }
}

void askForARecipeFile(QFileDialog& dialog, const QString& objectName, const QString& title) {
  dialog.setObjectName(objectName);
  dialog.setWindowTitle(title);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  useNamesOnly(dialog);
  // Everything goldspiral writes, its videos too: each is read as the renderer's --from reads it.
  dialog.setNameFilters({QString::fromUtf8("goldspiral の図と動画 (*.png *.svg *.pdf *.dxf *.webm *.mp4 *.gif)"),
                         QString::fromUtf8("すべてのファイル (*)")});
}

}  // namespace goldspiral
