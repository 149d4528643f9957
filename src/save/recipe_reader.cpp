// Reading a recipe back: the file's first bytes choose the format's reader.
#include <algorithm>
#include <cstring>

#include "save/recipe_formats.h"

namespace goldspiral {
namespace {

bool isPng(std::span<const std::uint8_t> head) {
  return head.size() >= sizeof pngSignature && std::memcmp(head.data(), pngSignature, sizeof pngSignature) == 0;
}

bool isAnyOther(std::span<const std::uint8_t>) { return true; }

// Tried in order; the first that recognises the file reads it.
constexpr RecipeFormat formats[] = {
    {isPng, readPngRecipe},
    {isAnyOther, readSvgRecipe},  // XML in any encoding it declares
};

// The longest head a format needs to recognise a file.
constexpr std::size_t headLength = 16;

}  // namespace

RecipeInput::RecipeInput(std::span<const std::uint8_t> bytes)
    : read_([bytes, at = std::size_t{0}](std::uint8_t* into, std::size_t most) mutable {
        const std::size_t n = std::min(most, bytes.size() - at);
        if (n > 0) std::memcpy(into, bytes.data() + at, n);
        at += n;
        return n;
      }) {}

std::size_t RecipeInput::read(std::uint8_t* into, std::size_t most) {
  std::size_t given = 0;
  if (headGiven_ < head_.size()) {
    given = std::min(most, head_.size() - headGiven_);
    std::memcpy(into, head_.data() + headGiven_, given);
    headGiven_ += given;
  }
  while (given < most) {
    const std::size_t n = read_(into + given, most - given);
    if (n == 0) break;
    given += n;
  }
  consumed_ += given;
  return given;
}

std::span<const std::uint8_t> RecipeInput::head(std::size_t count) {
  // Only before the first read(): the head is kept and given again.
  while (head_.size() < count) {
    std::uint8_t buffer[headLength * 4];
    const std::size_t n = read_(buffer, std::min(sizeof buffer, count - head_.size()));
    if (n == 0) break;
    head_.insert(head_.end(), buffer, buffer + n);
  }
  return {head_.data(), std::min(count, head_.size())};
}

Recipe readRecipe(RecipeInput& input) {
  const std::span<const std::uint8_t> head = input.head(headLength);
  if (head.empty()) throw RecipeRefused("an empty file");
  for (const RecipeFormat& format : formats)
    if (format.recognises(head)) return format.read(input);
  throw RecipeRefused(noRecipe);
}

std::optional<Recipe> readRecipe(std::span<const std::uint8_t> bytes) {
  RecipeInput input(bytes);
  try {
    return readRecipe(input);
  } catch (const RecipeRefused&) {
    return std::nullopt;
  }
}

}  // namespace goldspiral
