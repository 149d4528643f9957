// The formats a recipe is read from, and the limits every reader keeps: what a file may make the
// reader read, keep and allocate before it is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "recipe/recipe_text.h"

namespace goldspiral {

// Bytes read from one file before the reader gives up looking (a recipe sits near the start).
inline constexpr std::uint64_t maxRecipePrefix = std::uint64_t{64} << 20;
// The stored length of one PNG text chunk that carries part of a recipe.
inline constexpr std::size_t maxRecipeChunk = std::size_t{1} << 20;
// The recipe's text in all, once inflated: names and values together.
inline constexpr std::size_t maxRecipeText = std::size_t{1} << 20;
// How deep an SVG's elements may nest, and what its parser may allocate.
inline constexpr int maxSvgDepth = 256;
inline constexpr std::size_t maxSvgMemory = std::size_t{16} << 20;

// One format: whether a file's first bytes are of it, and its reader, which reads no further
// into the file than it must and throws RecipeRefused saying why it found no recipe. A new
// format joins the table in recipe_reader.cpp; the last that claims any file is SVG's.
struct RecipeFormat {
  bool (*recognises)(std::span<const std::uint8_t> head);
  Recipe (*read)(RecipeInput& input);
};

Recipe readPngRecipe(RecipeInput& input);
Recipe readPdfRecipe(RecipeInput& input);
Recipe readDxfRecipe(RecipeInput& input);
Recipe readSvgRecipe(RecipeInput& input);

// The bytes begin as a PDF file does.
bool looksLikePdf(std::span<const std::uint8_t> bytes);
// The bytes begin as a DXF file does: a first line of group code 0 or 999.
bool looksLikeDxf(std::span<const std::uint8_t> bytes);

// The first bytes of every PNG file.
inline constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace goldspiral
