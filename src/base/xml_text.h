// Text inside XML: the SVG canvas's elements and the recipe's attributes.
#pragma once

#include <string>
#include <string_view>

namespace goldspiral {

// &, <, > and " escaped; the control characters XML 1.0 has no place for stand as U+FFFD.
inline std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += "\xEF\xBF\xBD";
        else out += c;
    }
  }
  return out;
}

}  // namespace goldspiral
