// Field conversion: the one reading of a field's text shared by the window and the renderer.
#include "drawing/field_conversion.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "drawing/drawing_errors.h"

namespace goldspiral {
namespace {

// Any character that is not a hex digit gives -1, which parseHex takes as a refusal of the whole
// text.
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
    // Counting starts at the first nonzero digit, so "$000000001" is read as 1 while "$123456789"
    // (nine significant digits) is refused, and no bits are ever shifted out of the 32-bit value.
    if (significant > 0 || v != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(v);
  }
  // The digits are a bit pattern, so "$FFFFFFFF" reads as -1.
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
    // Checking after every digit keeps value below about 2.2e10, so the next multiply never leaves
    // 64 bits; "2147483648" passes only after a minus sign.
    if (value > limit) return std::nullopt;
  }
  // Two's complement negation of the magnitude also covers -2147483648.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

std::optional<std::int32_t> parseField(std::string_view text) {
  // Only spaces are skipped; anything after the digits fails the digit check, and an empty or
  // all-blank text gives nothing.
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);

  // Prefixes are tried before signs, so "-$1" goes to parseDecimal and fails on '$', and "0x1F" is
  // not read as a decimal "0" followed by junk.
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') return parseHex(rest.substr(1));
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    return parseHex(rest.substr(2));
  if (rest[0] == '+') return parseDecimal(rest.substr(1), false);
  if (rest[0] == '-') return parseDecimal(rest.substr(1), true);
  return parseDecimal(rest, false);
}

std::optional<std::string> steppedField(std::string_view text, std::int64_t step) {
  const std::optional<std::int32_t> value = parseField(text);
  if (!value) return std::nullopt;
  // start is a real position here: parseField succeeded, so the text has a non-blank character.
  const std::size_t start = text.find_first_not_of(' ');
  std::string_view rest = text.substr(start);
  std::string prefix(text.substr(0, start));
  const bool hex = rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X' ||
                   (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'));
  std::string digits;
  std::size_t width = 0;
  if (hex) {
    const std::size_t prefixLength = rest[0] == '0' ? 2 : 1;
    prefix += rest.substr(0, prefixLength);
    const std::string_view written = rest.substr(prefixLength);
    width = written.size();
    // One uppercase A–F anywhere in the written digits makes every output digit uppercase; digits
    // alone give lowercase.
    const bool upper = written.find_first_of("ABCDEF") != std::string_view::npos;
    const std::int64_t pattern = static_cast<std::uint32_t>(*value);
    // The step applies to the unsigned pattern and clamps there: "$0001" stepped by -5 gives 0,
    // padded back to "$0000", and "$FFFFFFFF" stepped by +1 stays FFFFFFFF.
    std::uint64_t stepped = static_cast<std::uint64_t>(std::clamp<std::int64_t>(pattern + step, 0, 0xFFFFFFFFll));
    const char* hexDigits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
      digits.insert(digits.begin(), hexDigits[stepped % 16]);
      stepped /= 16;
    } while (stepped != 0);
  } else {
    const bool plus = rest[0] == '+';
    // width counts only the digits, so "-007" keeps three digits after stepping.
    width = rest.size() - (rest[0] == '+' || rest[0] == '-' ? 1 : 0);
    const std::int64_t stepped = std::clamp<std::int64_t>(std::int64_t{*value} + step, INT32_MIN, INT32_MAX);
    // The sign follows the stepped value: "+3" stepped by -5 gives "-2", "-1" stepped by +1 gives
    // "0", and a written '+' survives only on a result of zero or more.
    if (stepped < 0) prefix += '-';
    else if (plus) prefix += '+';
    // stepped is 64-bit and no lower than INT32_MIN, so negating it cannot overflow.
    digits = std::to_string(stepped < 0 ? -stepped : stepped);
  }
  // Padding restores the written width; a longer result is never cut.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return prefix + digits;
}

std::int32_t convertField(std::string_view text) {
  if (auto value = parseField(text)) return *value;
  // The exception holds the whole text, leading blanks included; readParameters adds which field
  // it came from.
  throw ConversionError(std::string(text));
}

}  // namespace goldspiral
