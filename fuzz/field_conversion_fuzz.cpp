// Fuzzes field conversion against a second, deliberately plain reading of the accepted text,
// so the fuzzer finds disagreements as well as crashes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "drawing/field_conversion.h"

namespace {

// The accepted text read the long way: with big integers and no shortcuts.
std::optional<std::int32_t> plainReading(const std::string& text) {
  // Only spaces are skipped; a tab or other leading whitespace stays and then fails the digit
  // checks.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string s = text.substr(i);
  if (s.empty()) return std::nullopt;

  std::string hex;
  // A '$', 'x' or 'X' prefix, or "0x" or "0X", marks hexadecimal, with no sign allowed before it.
  if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') hex = s.substr(1);
  else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) hex = s.substr(2);
  else {
    bool negative = s[0] == '-';
    std::string digits = (s[0] == '-' || s[0] == '+') ? s.substr(1) : s;
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
      if (c < '0' || c > '9') return std::nullopt;
    // Leading zeros go before the length test, so "0000000042" reads as 42 and all zeros read as
    // "0".
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    // More than ten significant digits exceed any int32, and ten always fit a long long, so stoll
    // cannot overflow.
    if (digits.size() > 10) return std::nullopt;
    const long long magnitude = std::stoll(digits);
    const long long value = negative ? -magnitude : magnitude;
    // "-2147483648" passes and "2147483648" is refused.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  if (hex.empty()) return std::nullopt;
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  const std::size_t first = hex.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "0" : hex.substr(first);
  if (significant.size() > 8) return std::nullopt;
  // Up to eight hex digits are read unsigned and reinterpreted, so "$FFFFFFFF" gives -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A refusal on one side and a value on the other is also a disagreement.
  if (goldspiral::parseField(text) != plainReading(text)) std::abort();
  return 0;
}
