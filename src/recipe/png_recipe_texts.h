// The recipe as a PNG's text chunks, for both PNG writers: "goldspiral:x0" … and the command
// line that draws it again.
#pragma once

#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "recipe/recipe_text.h"

namespace goldspiral {

// libpng's text records point into the entries, so the two live and stay together.
class PngRecipeTexts {
 public:
  explicit PngRecipeTexts(const Recipe* recipe) {
    if (recipe != nullptr) {
      entries_ = recipeEntries(*recipe);
      entries_.emplace_back("command", recipeCommandLine(*recipe));
      for (auto& [key, text] : entries_) key = recipeKeywordPrefix + key;
    }
    texts_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      texts_[i].compression = PNG_TEXT_COMPRESSION_NONE;
      texts_[i].key = entries_[i].first.data();
      texts_[i].text = entries_[i].second.data();
      texts_[i].text_length = entries_[i].second.size();
    }
  }
  PngRecipeTexts(const PngRecipeTexts&) = delete;
  PngRecipeTexts& operator=(const PngRecipeTexts&) = delete;

  png_textp texts() { return texts_.data(); }
  int count() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::vector<png_text> texts_;
};

}  // namespace goldspiral
