// Reading a recipe back: the file's first bytes choose the format's reader, and a file of no
// format we read is refused saying what it is.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

bool startsWith(std::span<const std::uint8_t> head, std::string_view bytes, std::size_t at = 0) {
  return head.size() >= at + bytes.size() && std::memcmp(head.data() + at, bytes.data(), bytes.size()) == 0;
}

bool isPng(std::span<const std::uint8_t> head) {
  return startsWith(head, {reinterpret_cast<const char*>(pngSignature), sizeof pngSignature});
}
bool isGif(std::span<const std::uint8_t> head) { return startsWith(head, "GIF87a") || startsWith(head, "GIF89a"); }
// Matroska and WebM begin with the EBML header's ID.
bool isMatroska(std::span<const std::uint8_t> head) { return startsWith(head, "\x1A\x45\xDF\xA3"); }
// The first box of an MP4 (and of every ISO media file) is its ftyp.
bool isMp4(std::span<const std::uint8_t> head) { return startsWith(head, "ftyp", 4); }

// "BM", then a header of one of the sizes the format's versions have.
bool isBmp(std::span<const std::uint8_t> head) {
  if (!startsWith(head, "BM") || head.size() < 18) return false;
  const std::uint32_t header = head[14] | head[15] << 8 | head[16] << 16 | std::uint32_t{head[17]} << 24;
  for (const std::uint32_t size : {12u, 40u, 52u, 56u, 64u, 108u, 124u})
    if (header == size) return true;
  return false;
}

bool isBinaryDxf(std::span<const std::uint8_t> head) { return startsWith(head, "AutoCAD Binary DXF"); }

// The head as UTF-16 in either order (after its byte order mark, or told by the zero bytes of
// ASCII text), turned to bytes; empty where it is not.
std::vector<std::uint8_t> fromUtf16(std::span<const std::uint8_t> head) {
  std::size_t at = 0;
  int low = -1;  // the place in each pair of its low byte
  if (startsWith(head, "\xFF\xFE")) low = 0, at = 2;
  else if (startsWith(head, "\xFE\xFF")) low = 1, at = 2;
  else if (head.size() >= 4 && head[0] != 0 && head[1] == 0 && head[2] != 0 && head[3] == 0) low = 0;
  else if (head.size() >= 4 && head[0] == 0 && head[1] != 0 && head[2] == 0 && head[3] != 0) low = 1;
  std::vector<std::uint8_t> bytes;
  if (low < 0) return bytes;
  for (; at + 1 < head.size(); at += 2) {
    if (head[at + 1 - low] != 0) break;  // beyond ASCII: as far as the head tells
    bytes.push_back(head[at + low]);
  }
  return bytes;
}

bool isUtf16Dxf(std::span<const std::uint8_t> head) {
  const std::vector<std::uint8_t> text = fromUtf16(head);
  return !text.empty() && looksLikeDxf(text);
}

// XML in any encoding expat reads: a byte order mark or none, white space, then "<".
bool looksLikeXml(std::span<const std::uint8_t> head) {
  std::vector<std::uint8_t> text = fromUtf16(head);
  std::span<const std::uint8_t> bytes = text.empty() ? head : std::span<const std::uint8_t>(text);
  if (text.empty() && startsWith(bytes, "\xEF\xBB\xBF")) bytes = bytes.subspan(3);
  const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
  });
  return first == bytes.end() ? !bytes.empty() : *first == '<';
}

[[noreturn]] FoundRecipe refuseBmp(RecipeInput&) {
  throw RecipeRefused("goldspiral writes none into a BMP; a PNG, SVG, PDF or DXF keeps it");
}
[[noreturn]] FoundRecipe refuseBinaryDxf(RecipeInput&) {
  throw RecipeRefused("goldspiral reads the DXF it writes, which is text (save it as an ASCII DXF)");
}
[[noreturn]] FoundRecipe refuseUtf16Dxf(RecipeInput&) {
  throw RecipeRefused("goldspiral reads the DXF it writes, which is ASCII (save it as an ASCII DXF)");
}

// Tried in order; the first that recognises the file reads it.
constexpr RecipeFormat formats[] = {
    {isPng, "PNG picture", readPngRecipe},
    {isGif, "GIF", readGifRecipe},
    {isMatroska, "Matroska file", readMatroskaRecipe},
    {isMp4, "MP4 video", readMp4Recipe},
    {looksLikePdf, "PDF", readPdfRecipe},
    {isBmp, "BMP picture", refuseBmp},
    {isBinaryDxf, "binary DXF", refuseBinaryDxf},
    {looksLikeDxf, "DXF", readDxfRecipe},
    {isUtf16Dxf, "DXF in UTF-16", refuseUtf16Dxf},
    {looksLikeXml, "XML document", readSvgRecipe},  // in any encoding it declares
};

// The first bytes of a file we do not know, as hexadecimal for the message.
std::string hexOf(std::span<const std::uint8_t> head) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < std::min<std::size_t>(head.size(), 8); ++i) {
    if (i > 0) hex += ' ';
    hex += digits[head[i] >> 4];
    hex += digits[head[i] & 15];
  }
  return hex;
}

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

RecipeRefused tooLargeRefusal() {
  return RecipeRefused("too large: no recipe in the first " + std::to_string(maxRecipePrefix) + " bytes");
}

RecipeRefused tooMuchTextRefusal() {
  return RecipeRefused("too large: more than " + std::to_string(maxRecipeText) + " bytes of recipe text");
}

void readExactly(RecipeInput& input, std::uint8_t* into, std::size_t count, const char* where) {
  if (input.read(into, count) != count) throw RecipeRefused(std::string("truncated: the file ends inside ") + where);
  if (input.consumed() > maxRecipePrefix) throw tooLargeRefusal();
}

void skipExactly(RecipeInput& input, std::uint64_t count, const char* where) {
  std::uint8_t buffer[1 << 16];
  while (count > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof buffer));
    readExactly(input, buffer, n, where);
    count -= n;
  }
}

FoundRecipe readRecipeOrAnimation(RecipeInput& input) {
  const std::span<const std::uint8_t> head = input.head(recipeHeadLength);
  if (head.empty()) throw FileRefused("file", "an empty file");
  for (const RecipeFormat& format : formats) {
    if (!format.recognises(head)) continue;
    try {
      return format.read(input);
    } catch (const FileRefused&) {
      throw;
    } catch (const RecipeRefused& e) {
      throw FileRefused(format.kind, e.what());
    }
  }
  throw FileRefused("file", "it is none of the kinds goldspiral writes (PNG, SVG, PDF, DXF, WebM, MP4, GIF): it begins " +
                                hexOf(head));
}

Recipe readRecipe(RecipeInput& input) { return readRecipeOrAnimation(input).recipe; }

std::optional<Recipe> readRecipe(std::span<const std::uint8_t> bytes) {
  RecipeInput input(bytes);
  try {
    return readRecipe(input);
  } catch (const RecipeRefused&) {
    return std::nullopt;
  }
}

}  // namespace goldspiral
