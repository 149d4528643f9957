// Reading the recipe of a file the user named.
#include "ui/window/opened_recipe.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <cerrno>

#include "recipe/recipe_file.h"
#include "files/safe_writer.h"
#include "ui/dialogs/name_icon_provider.h"

namespace goldspiral {

Recipe openedRecipe(const QString& path) {
  const std::string shown = QFile::encodeName(path).toStdString();
  const QFileInfo info(path);
  if (!info.isFile()) throw FileError(shown + " を開けません (cannot open the file)", info.exists() ? EINVAL : ENOENT);
  return readRecipeFile(shown);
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
