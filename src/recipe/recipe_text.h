// A picture's recipe: the fourteen field texts and the numbering choice it was drawn from, as
// PNG text chunks and SVG metadata carry them, and as the renderer's command line; and the
// reading of it back from any file goldspiral writes, with the refusal of a file that holds none.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drawing/animation.h"
#include "drawing/recipe.h"
#include "errors/shown_text.h"
#include "errors/user_error.h"

namespace goldspiral {

// The renderer's command line that draws the recipe, each text quoted for a POSIX shell.
std::string recipeCommandLine(const Recipe& recipe);

// The namespace of the SVG metadata element, and the prefix of the PNG text keywords.
inline constexpr const char* recipeNamespace = "urn:goldspiral:recipe";
inline constexpr const char* recipeKeywordPrefix = "goldspiral:";

// The SVG metadata element that carries the recipe.
std::string recipeSvgMetadata(const Recipe& recipe);

// Why a file holds no recipe, with what the file is ("WebM video", "BMP picture"; "file" where
// its first bytes say nothing we know).
class FileRefused : public RecipeRefused {
 public:
  FileRefused(std::string kind, const std::string& why) : RecipeRefused(why), kind_(std::move(kind)) {}
  const std::string& kind() const { return kind_; }

 private:
  std::string kind_;
};

// A file that holds no recipe: not a picture goldspiral wrote, or damaged, and why, on one line.
class RecipeError : public UserError {
 public:
  RecipeError(const std::string& path, const std::string& kind, const std::string& why)
      : UserError(path + " には goldspiral の図の値がありません (no goldspiral recipe in this " + kind +
                  (why == noRecipe ? std::string() : ": " + oneLine(why, maxShownReason)) + ")") {}
  // Long enough for every reason a reader gives; a value in one is cut far shorter.
  static constexpr std::size_t maxShownReason = 400;
};

// A file's bytes as the reader asks for them: no more is read than it needs, so a huge or
// endless file costs only what the reader's limits allow.
class RecipeInput {
 public:
  // Gives up to `most` bytes into `into`, 0 at the end of the file; throws where it cannot read.
  using ReadFunction = std::function<std::size_t(std::uint8_t* into, std::size_t most)>;
  explicit RecipeInput(ReadFunction read) : read_(std::move(read)) {}
  explicit RecipeInput(std::span<const std::uint8_t> bytes);

  // Up to `most` bytes; fewer only at the end of the file.
  std::size_t read(std::uint8_t* into, std::size_t most);
  // The next `count` bytes (fewer near the end of the file), which read() then gives again.
  std::span<const std::uint8_t> head(std::size_t count);
  bool atEnd() { return head(1).empty(); }
  // How many bytes read() has given.
  std::uint64_t consumed() const { return consumed_; }

 private:
  bool fill(std::size_t atLeast);  // false at the end of the file

  ReadFunction read_;
  std::vector<std::uint8_t> buffer_;  // read ahead in blocks, so that small reads cost no call each
  std::size_t at_ = 0;                // the next byte of buffer_ to give
  std::size_t end_ = 0;               // the end of what buffer_ holds
  std::uint64_t consumed_ = 0;
};

// What a file goldspiral wrote holds: a picture's recipe, or a video's (its first frame's) with
// the animation it was made from.
struct FoundRecipe {
  Recipe recipe;
  std::optional<Animation> animation;
};

// The recipe of any file goldspiral writes (its kind told by its first bytes) and the animation
// of a video; throws FileRefused saying what the file is and why there is none.
FoundRecipe readRecipeOrAnimation(RecipeInput& input);
// The recipe alone: a picture's, or a video's first frame's.
Recipe readRecipe(RecipeInput& input);
// The same over bytes in memory: nothing where there is no recipe.
std::optional<Recipe> readRecipe(std::span<const std::uint8_t> bytes);

}  // namespace goldspiral
