// The recipe of a file the user names to be read (開く…, a drop, a recent file, an animation's
// tween target).
#pragma once

#include <QString>

class QFileDialog;

#include <string>

#include "recipe/recipe_text.h"
#include "recipe/sheet_recipes.h"

namespace goldspiral {

// A contact sheet, refused where one picture's recipe is asked for: what it is (its rows and
// columns of cells) and how the renderer reads one of its cells.
class OpenedSheet : public UserError {
 public:
  OpenedSheet(const SheetRecipes& sheet, const std::string& path);
};

// Only a plain file is read, and only as far as its recipe, within the recipe reader's limits (as
// the renderer reads --from): a device or a pipe could keep the window waiting for good. Throws
// FileError where the file is none or cannot be read, OpenedSheet where it is a contact sheet,
// RecipeError where it holds no recipe otherwise.
Recipe openedRecipe(const QString& path);

// Sets a file dialog up to ask for such a file: an existing one, the kinds goldspiral keeps its
// recipe in offered first, icons from names alone.
void askForARecipeFile(QFileDialog& dialog, const QString& objectName, const QString& title);

}  // namespace goldspiral
