// The formats a recipe is read from, and the limits every reader keeps: what a file may make the
// reader read, keep and allocate before it is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "recipe/recipe_text.h"
#include "recipe/sheet_recipes.h"

namespace goldspiral {

// Bytes read from one file before the reader gives up looking (a recipe sits near the start).
inline constexpr std::uint64_t maxRecipePrefix = std::uint64_t{64} << 20;
// The stored length of one PNG text chunk that carries part of a recipe.
inline constexpr std::size_t maxRecipeChunk = std::size_t{1} << 20;
// The recipe's text in all, once inflated: names and values together.
inline constexpr std::size_t maxRecipeText = std::size_t{1} << 20;
// How deep an SVG's elements may nest, what its parser may allocate, and how many elements may
// come before the recipe (goldspiral writes it first; the heaviest drawing has some 20000).
inline constexpr int maxSvgDepth = 256;
inline constexpr std::size_t maxSvgMemory = std::size_t{16} << 20;
inline constexpr std::uint32_t maxSvgElements = 1u << 20;
// The chunks of a PNG, the boxes of an MP4, the elements of a WebM or the blocks of a GIF walked
// before the reader gives up: far more than any file of ours holds, few enough that a file of
// tiny ones costs little.
inline constexpr std::uint32_t maxContainerElements = 1u << 20;

// One format: whether a file's first bytes are of it, its kind in the words of a message
// ("no goldspiral recipe in this WebM video"), and its reader, which reads no further into the
// file than it must and throws RecipeRefused saying why it found no recipe (FileRefused where it
// knows better what the file is). A new format joins the table in recipe_reader.cpp.
struct RecipeFormat {
  bool (*recognises)(std::span<const std::uint8_t> head);
  const char* kind;
  FoundRecipe (*read)(RecipeInput& input);
};

// The longest head a format needs to recognise a file.
inline constexpr std::size_t recipeHeadLength = 64;

FoundRecipe readPngRecipe(RecipeInput& input);
FoundRecipe readGifRecipe(RecipeInput& input);
FoundRecipe readMatroskaRecipe(RecipeInput& input);
FoundRecipe readMp4Recipe(RecipeInput& input);
FoundRecipe readPdfRecipe(RecipeInput& input);
FoundRecipe readDxfRecipe(RecipeInput& input);
FoundRecipe readSvgRecipe(RecipeInput& input);

// A contact sheet's readers, over the same walks and within the same limits; noSheet where the
// file holds none.
SheetRecipes readPngSheet(RecipeInput& input);
SheetRecipes readPdfSheet(RecipeInput& input);
SheetRecipes readSvgSheet(RecipeInput& input);

// The bytes begin as a PDF file does.
bool looksLikePdf(std::span<const std::uint8_t> bytes);
// The bytes begin as a DXF file does: a first line of group code 0 or 999.
bool looksLikeDxf(std::span<const std::uint8_t> bytes);

// The first bytes of every PNG file.
inline constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Exactly `count` bytes into `into`; throws RecipeRefused "truncated: the file ends inside
// WHERE" at the end of the file, and "too large" once the reader has read past maxRecipePrefix.
void readExactly(RecipeInput& input, std::uint8_t* into, std::size_t count, const char* where);
// The same, reading past the bytes without keeping them.
void skipExactly(RecipeInput& input, std::uint64_t count, const char* where);
// The refusal of a file that reached maxRecipePrefix without a recipe.
RecipeRefused tooLargeRefusal();
// The refusal of more recipe text than maxRecipeText.
RecipeRefused tooMuchTextRefusal();

}  // namespace goldspiral
