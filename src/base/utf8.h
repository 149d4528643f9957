// Decoding UTF-8 text into code points; a malformed byte stands for U+FFFD.
#pragma once

#include <string_view>

namespace goldspiral {

// Calls visit(code) for each code point of text, in order.
template <class Visit>
void forEachCodePoint(std::string_view text, Visit&& visit) {
  static constexpr unsigned char leadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // How many continuation bytes follow the lead byte; -1 for a byte that cannot lead.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    bool ok = extra >= 0 && text.size() - i > static_cast<std::size_t>(extra);
    char32_t code = ok ? (lead & leadMask[extra]) : 0;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    visit(ok ? code : U'\uFFFD');
    i += ok ? 1 + extra : 1;
  }
}

}  // namespace goldspiral
