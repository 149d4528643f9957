// A GIMP palette (.gpl) as a list of circle colours, read within bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/colour.h"
#include "errors/user_error.h"

namespace goldspiral {

// The most a palette file may hold: its bytes and its lines. Its colours are at most the
// style's list's (maxStyleColours).
inline constexpr std::size_t maxPaletteBytes = 64 * 1024;
inline constexpr std::size_t maxPaletteLines = 4096;

// A palette file that cannot be read or is no palette; the message names the file and says why,
// on one line.
class PaletteError : public UserError {
 public:
  using UserError::UserError;
};

// The colours of a palette's text, in its order: a "GIMP Palette" line, then "Name:" and
// "Columns:" lines, "#" comments, blank lines and lines "R G B name" (0 … 255 each, the name
// optional). Throws std::invalid_argument saying why the text is no palette.
std::vector<Colour> paletteColours(std::string_view text);

// The colours of the palette file at path; throws PaletteError.
std::vector<Colour> readPaletteFile(const std::string& path);

}  // namespace goldspiral
