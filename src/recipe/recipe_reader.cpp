// Reading a recipe back: the file's first bytes choose the format's reader.
#include <algorithm>
#include <cstring>

#include <string_view>
#include <vector>

#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

bool isPng(std::span<const std::uint8_t> head) {
  return head.size() >= sizeof pngSignature && std::memcmp(head.data(), pngSignature, sizeof pngSignature) == 0;
}

bool isAnyOther(std::span<const std::uint8_t>) { return true; }

// Tried in order; the first that recognises the file reads it.
constexpr RecipeFormat formats[] = {
    {isPng, readPngRecipe},
    {looksLikePdf, readPdfRecipe},
    {looksLikeDxf, readDxfRecipe},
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

bool RecipeInput::fill(std::size_t atLeast) {
  constexpr std::size_t block = 1 << 14;
  if (at_ > 0) {  // what is left moves to the front
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
  }
  bool more = true;
  while (end_ < atLeast && more) {
    if (buffer_.size() < end_ + block) buffer_.resize(end_ + block);
    const std::size_t n = read_(buffer_.data() + end_, block);
    end_ += n;
    more = n > 0;
  }
  return more;
}

std::size_t RecipeInput::read(std::uint8_t* into, std::size_t most) {
  std::size_t given = 0;
  while (given < most) {
    if (at_ == end_) {
      // A large read goes straight into the caller's memory.
      if (most - given >= (1 << 16)) {
        const std::size_t n = read_(into + given, most - given);
        if (n == 0) break;
        given += n;
        continue;
      }
      at_ = end_ = 0;
      fill(1);
      if (end_ == 0) break;
    }
    const std::size_t n = std::min(most - given, end_ - at_);
    std::memcpy(into + given, buffer_.data() + at_, n);
    at_ += n;
    given += n;
  }
  consumed_ += given;
  return given;
}

std::span<const std::uint8_t> RecipeInput::head(std::size_t count) {
  fill(count);
  return {buffer_.data() + at_, std::min(count, end_ - at_)};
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
