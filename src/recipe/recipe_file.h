// The recipe of a file goldspiral wrote, read by its name.
#pragma once

#include <string>

#include "recipe/recipe_text.h"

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

}  // namespace goldspiral
