// Turns a field's text into a signed 32-bit integer, or fails with the conversion message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace goldspiral {

// The accepted text: leading blanks, then an optional sign and decimal digits within the
// 32-bit range, or (unsigned) "$", "x", "X", "0x" or "0X" and up to eight significant hex
// digits read as a 32-bit pattern. Nothing may follow. Returns nothing for any other text.
std::optional<std::int32_t> parseField(std::string_view text);

// The text of a field that reads as an integer, stepped by `step` in the form it was written
// in: its leading blanks, its sign or hex prefix, its digits' case and at least as many digits.
// A decimal stays within the 32-bit range; a hex pattern within 0 … FFFFFFFF. Nothing for a text
// parseField does not read.
std::optional<std::string> steppedField(std::string_view text, std::int64_t step);

// As parseField, throwing ConversionError on a bad text.
std::int32_t convertField(std::string_view text);

}  // namespace goldspiral
