// Text from a file or a command line, made safe to show in a message on a terminal: no control
// character reaches it (no escape sequence, no second line), and a value is cut to a length a
// message can carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace goldspiral {

// The text with every control character (C0, DEL, C1), line or paragraph separator and
// bidirectional override written as an escape (\n, \t, \r, \x1b, \u{202e}), and every byte that
// is no part of a UTF-8 character as \xHH: one line, read as it stands.
inline std::string oneLine(const std::string& text, std::size_t maxCharacters = std::string::npos) {
  static constexpr char hex[] = "0123456789abcdef";
  const auto byteEscape = [](unsigned char c) { return std::string("\\x") + hex[c >> 4] + hex[c & 15]; };
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (characters == maxCharacters) return shown + "…";
    const auto c = static_cast<unsigned char>(text[i]);
    ++characters;
    if (c < 0x80) {
      if (c == '\n') shown += "\\n";
      else if (c == '\t') shown += "\\t";
      else if (c == '\r') shown += "\\r";
      else if (c < 0x20 || c == 0x7F) shown += byteEscape(c);
      else shown += static_cast<char>(c);
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length from the lead byte, each further byte 10xxxxxx, no overlong
    // form, no surrogate, nothing above U+10FFFF.
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    std::uint32_t code = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
    bool valid = length != 0 && c <= 0xF4 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) &&
            !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
      shown += byteEscape(c);
      ++i;
      continue;
    }
    const bool hidden = (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
                        (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
                        code == 0x200F || code == 0x061C;
    if (hidden) {
      std::string digits;
      for (std::uint32_t v = code; v != 0; v >>= 4) digits.insert(digits.begin(), hex[v & 15]);
      shown += "\\u{" + digits + "}";
    } else {
      shown.append(text, i, length);
    }
    i += length;
  }
  return shown;
}

// How long a value from a file or a command line may be in a message, in characters.
inline constexpr std::size_t shownValueLength = 64;

// A value as a message shows it: one line, and cut with "…" after shownValueLength characters.
inline std::string shownValue(const std::string& value) { return oneLine(value, shownValueLength); }

}  // namespace goldspiral
