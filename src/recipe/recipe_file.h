// The recipe of a file goldspiral wrote, read by its name.
#pragma once

#include <string>

#include "recipe/recipe_text.h"
#include "recipe/sheet_recipes.h"

namespace goldspiral {

// The name is always a path on this machine, opened by open(2) and read by our own readers: it
// reaches no library that would take it for a URL, and no file it names opens another.
// Read no further than the reader asks: a huge or endless file (a sparse image, /dev/zero)
// costs no more than the reader's limits allow, and a pipe without a writer is an empty file.
// Throws FileError where the file cannot be opened or read (out of memory among the reasons),
// RecipeError (saying what the file is and why) where it holds no recipe.
FoundRecipe readRecipeOrAnimationFile(const std::string& path);
// The recipe alone: a picture's, or a video's first frame's.
Recipe readRecipeFile(const std::string& path);

// A file that holds no contact sheet, and why, on one line.
class SheetError : public UserError {
 public:
  SheetError(const std::string& path, const std::string& kind, const std::string& why)
      : UserError(path + " は goldspiral のコンタクトシートではありません (no goldspiral contact sheet in this " + kind +
                  (why == noSheet ? std::string() : ": " + oneLine(why, RecipeError::maxShownReason)) + ")") {}
};

// The recipes of a contact sheet goldspiral wrote (a PNG, SVG or PDF), read as a recipe is;
// throws FileError, or SheetError where the file holds no sheet.
SheetRecipes readSheetFile(const std::string& path);

}  // namespace goldspiral
