// How both faces end an error's message: the window's error box and the renderer's standard
// error show the same text.
#pragma once

#include <string>

namespace goldspiral {

// The message, then a full stop unless it is empty or already ends in a character of code 46
// ('.') or below (a blank, a comma, a closing parenthesis, the full stop itself). The check on
// the last byte is enough for UTF-8, whose multi-byte characters end in bytes of 0x80 and above.
inline std::string withFullStop(const std::string& message) {
  if (message.empty() || static_cast<unsigned char>(message.back()) <= 46) return message;
  return message + ".";
}

}  // namespace goldspiral
