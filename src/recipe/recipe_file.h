// The recipe of a file goldspiral wrote, read by its name.
#pragma once

#include <string>

#include "recipe/recipe_text.h"

namespace goldspiral {

// Read no further than the reader asks: a huge or endless file (a sparse image, /dev/zero)
// costs no more than the reader's limits allow, and a pipe without a writer is an empty file.
// Throws FileError where the file cannot be opened or read, RecipeError (saying why) where it
// holds no recipe.
Recipe readRecipeFile(const std::string& path);

}  // namespace goldspiral
