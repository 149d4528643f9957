// Reading the recipe of a file the user named.
#include "ui/opened_recipe.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "save/recipe_file.h"
#include "save/safe_writer.h"

namespace goldspiral {

Recipe openedRecipe(const QString& path) {
  const std::string shown = QFile::encodeName(path).toStdString();
  const QFileInfo info(path);
  if (!info.isFile()) throw FileError(shown + " を開けません (cannot open the file)", info.exists() ? EINVAL : ENOENT);
  return readRecipeFile(shown);
}

}  // namespace goldspiral
