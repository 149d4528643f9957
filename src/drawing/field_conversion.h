// Turns a field's text into a signed 32-bit integer, or fails with the conversion message.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace goldspiral {

// The accepted text: leading blanks, then an optional sign and decimal digits within the
// 32-bit range, or (unsigned) "$", "x", "X", "0x" or "0X" and up to eight significant hex
// digits read as a 32-bit pattern. Nothing may follow. Returns nothing for any other text.
std::optional<std::int32_t> parseField(std::string_view text);

// As parseField, throwing ConversionError on a bad text.
std::int32_t convertField(std::string_view text);

}  // namespace goldspiral
