// Recipes: written into PNG and SVG files and read back; files without one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vector/svg_canvas.h"
#include "encode/png.h"
#include "recipe/recipe_text.h"

namespace goldspiral {
namespace {

Recipe changedRecipe() {
  Recipe recipe;
  recipe.fields[Field::X0] = "-120";
  recipe.fields[Field::Ratio] = "$17000";
  recipe.fields[Field::BackgroundBlue] = " 7";
  recipe.numbered = false;
  return recipe;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Recipe, ComesBackFromThePngAndTheSvgThatCarryIt) {
  const Recipe recipe = changedRecipe();
  EXPECT_EQ(readRecipe(encodePng(Picture(4, 3), &recipe)), recipe);

  TextLayout text;
  SvgCanvas svg(10, 10, text);
  svg.setMetadata(recipeSvgMetadata(recipe));
  EXPECT_EQ(readRecipe(bytesOf(svg.document())), recipe);
  EXPECT_EQ(recipeCommandLine(recipe),
            "goldspiral-render --x0=-120 --y0=0 --radius=70 --color=255,0,0 --count=200 --ratio='$17000' "
            "--number-color=255,255,255 --background='0,0, 7' --numbers off");
}

TEST(Recipe, FilesWithoutOneHaveNone) {
  const std::string plain = "<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata/></svg>";
  const std::string partial = "<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata><r:recipe xmlns:r=\"" +
                              std::string(recipeNamespace) + "\" x0=\"1\"/></metadata></svg>";
  for (const std::string& file : {plain, partial, std::string("not xml <"), std::string()})
    EXPECT_FALSE(readRecipe(bytesOf(file))) << file;
  EXPECT_FALSE(readRecipe(encodePng(Picture(4, 3))));
  std::vector<std::uint8_t> truncated = encodePng(Picture(4, 3), nullptr);
  truncated.resize(20);
  EXPECT_FALSE(readRecipe(truncated));
}

// The numbering choice reads as "on" or "off" only; any other value is no recipe, from the entries
// and from a file alike.
TEST(Recipe, NumbersAreOnOrOffAndNothingElse) {
  const struct {
    const char* value;
    std::optional<bool> numbered;
  } cases[] = {{"on", true}, {"off", false}, {"maybe", std::nullopt}, {"", std::nullopt},
               {"On", std::nullopt}, {"on ", std::nullopt}, {"1", std::nullopt}, {"offf", std::nullopt}};
  for (const auto& c : cases) {
    auto entries = recipeEntries(changedRecipe());
    for (auto& [name, value] : entries)
      if (name == "numbers") value = c.value;
    const std::optional<Recipe> recipe = recipeFromEntries(entries);
    ASSERT_EQ(recipe.has_value(), c.numbered.has_value()) << '"' << c.value << '"';
    if (recipe) {
      EXPECT_EQ(recipe->numbered, *c.numbered) << '"' << c.value << '"';
    }

    TextLayout text;
    SvgCanvas svg(10, 10, text);
    std::string metadata = recipeSvgMetadata(changedRecipe());
    const std::string off = "numbers=\"off\"";
    const std::size_t at = metadata.find(off);
    ASSERT_NE(at, std::string::npos) << metadata;
    metadata.replace(at, off.size(), std::string("numbers=\"") + c.value + "\"");
    svg.setMetadata(metadata);
    EXPECT_EQ(readRecipe(bytesOf(svg.document())).has_value(), c.numbered.has_value()) << '"' << c.value << '"';
  }
}

}  // namespace
}  // namespace goldspiral
