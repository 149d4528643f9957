// Field conversion: the one reading of a field's text shared by the window and the renderer.
#include "drawing/field_conversion.h"

#include <string>

#include "drawing/drawing_errors.h"

namespace goldspiral {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Hex digits after the prefix: at least one, at most eight once leading zeros are dropped.
std::optional<std::int32_t> parseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    int v = hexValue(c);
    if (v < 0) return std::nullopt;
    if (significant > 0 || v != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(v);
  }
  return static_cast<std::int32_t>(value);
}

// Decimal digits: at least one, the value within 0 … limit (2^31 for a minus sign).
std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  // Two's complement negation of the magnitude also covers -2147483648.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

std::optional<std::int32_t> parseField(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);

  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') return parseHex(rest.substr(1));
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    return parseHex(rest.substr(2));
  if (rest[0] == '+') return parseDecimal(rest.substr(1), false);
  if (rest[0] == '-') return parseDecimal(rest.substr(1), true);
  return parseDecimal(rest, false);
}

std::int32_t convertField(std::string_view text) {
  if (auto value = parseField(text)) return *value;
  throw ConversionError(std::string(text));
}

}  // namespace goldspiral
