// Groups as dxflib writes them: the code right-aligned in three places, then the value, each on
// a line of its own.
#include "vector/dxf_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace goldspiral {
namespace {

// Trailing zeros dropped, but one place kept ("2.0"), and no negative zero.
std::size_t trimmed(char* text, std::size_t length) {
  while (length > 0 && text[length - 1] == '0') --length;
  if (length > 0 && text[length - 1] == '.') ++length;
  if (length == 4 && std::memcmp(text, "-0.0", 4) == 0) {
    std::memcpy(text, "0.0", 3);
    length = 3;
  }
  return length;
}

}  // namespace

DxfWriter::DxfWriter(std::vector<std::uint8_t, LargePageAllocator<std::uint8_t>>& out) : DL_WriterA("", DL_Codes::AC1015), out_(out) {}

void DxfWriter::put(const char* text, std::size_t length) const {
  // Grown without setting the new bytes (the allocator leaves them), then copied at once.
  const std::size_t at = out_.size();
  out_.resize(at + length);
  std::memcpy(out_.data() + at, text, length);
}

void DxfWriter::code(int gc) const {
  // The codes below 100 (all that vertices and entities' headers use), laid out once.
  static const auto small = [] {
    std::array<std::array<char, 4>, 100> codes{};
    for (int c = 0; c < 100; ++c) codes[c] = {' ', c < 10 ? ' ' : static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), '\n'};
    return codes;
  }();
  if (gc >= 0 && gc < 100) return put(small[gc].data(), 4);
  char text[16];
  char* at = text;
  if (gc >= 0 && gc < 10) *at++ = ' ';
  if (gc >= 0 && gc < 100) *at++ = ' ';
  at = std::to_chars(at, text + sizeof text - 1, gc).ptr;
  *at++ = '\n';
  put(text, static_cast<std::size_t>(at - text));
}

void DxfWriter::dxfReal(int gc, double value) const {
  code(gc);
  char text[400];
  std::size_t length = 0;
  if (outlines_ && std::abs(value) < 1e12) {
    // Whole thousandths, the point put in by hand: a tenth of the time of a general conversion.
    const double scaled = value * 1000;
    const long long thousandths = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const unsigned long long magnitude = thousandths < 0 ? 0ull - static_cast<unsigned long long>(thousandths)
                                                         : static_cast<unsigned long long>(thousandths);
    char* at = text;
    if (thousandths < 0) *at++ = '-';
    at = std::to_chars(at, text + sizeof text, magnitude / 1000).ptr;
    const unsigned places = static_cast<unsigned>(magnitude % 1000);
    *at++ = '.';
    *at++ = static_cast<char>('0' + places / 100);
    *at++ = static_cast<char>('0' + places / 10 % 10);
    *at++ = static_cast<char>('0' + places % 10);
    length = trimmed(text, static_cast<std::size_t>(at - text));
  } else {
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    length = trimmed(text, static_cast<std::size_t>(result.ptr - text));
  }
  text[length++] = '\n';
  put(text, length);
}

void DxfWriter::dxfInt(int gc, int value) const {
  code(gc);
  char text[16];
  char* at = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *at++ = '\n';
  put(text, static_cast<std::size_t>(at - text));
}

void DxfWriter::dxfHex(int gc, int value) const {
  char text[16];
  char* at = std::to_chars(text, text + sizeof text, static_cast<unsigned>(value), 16).ptr;
  for (char* c = text; c < at; ++c)
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  *at = '\0';
  dxfString(gc, text);
}

void DxfWriter::dxfString(int gc, const char* value) const {
  if (value == nullptr) return;
  code(gc);
  put(value, std::strlen(value));
  put("\n", 1);
}

void DxfWriter::dxfString(int gc, const std::string& value) const {
  code(gc);
  put(value.data(), value.size());
  put("\n", 1);
}

}  // namespace goldspiral
