// Decoding UTF-8 text into code points; a malformed byte stands for U+FFFD.
#pragma once

#include <string_view>
#include <vector>

namespace goldspiral {

std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace goldspiral
