// Fuzzes reading a GIMP palette: any bytes give its colours or a refusal that is one line, and
// the colours are never more than a style's list holds.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drawing/style.h"
#include "recipe/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  try {
    const auto colours = paletteColours({reinterpret_cast<const char*>(data), size});
    if (colours.empty() || colours.size() > maxStyleColours) std::abort();
    for (const Colour colour : colours)
      if (colour < 0 || colour > 0xFFFFFF) std::abort();
  } catch (const std::invalid_argument& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
  }
  return 0;
}
