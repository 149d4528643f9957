// A small UTF-8 decoder for the text the canvas writes.
#include "canvas/utf8.h"

namespace goldspiral {
namespace {

// How many continuation bytes follow a lead byte, or -1 for a byte that cannot lead.
int continuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if ((lead >> 5) == 0x6) return 1;
  if ((lead >> 4) == 0xE) return 2;
  if ((lead >> 3) == 0x1E) return 3;
  return -1;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
  static constexpr unsigned char leadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = continuationCount(lead);
    bool ok = extra >= 0 && text.size() - i > static_cast<std::size_t>(extra);
    char32_t code = ok ? (lead & leadMask[extra]) : 0;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(ok ? code : U'\uFFFD');
    i += ok ? 1 + extra : 1;
  }
  return out;
}

}  // namespace goldspiral
