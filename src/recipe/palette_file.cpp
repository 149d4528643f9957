// Reading a GIMP palette: the file taken whole up to its limit, then its lines one by one.
#include "recipe/palette_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "drawing/style.h"
#include "errors/shown_text.h"

namespace goldspiral {
namespace {

// Only a space or a tab separates fields; any other white space, such as a form feed, makes a
// colour line fail.
bool blank(char c) { return c == ' ' || c == '\t'; }

// A channel 0 … 255 at text[at…], its digits (at most three) moved past; nothing else.
bool channelAt(std::string_view line, std::size_t& at, int& value) {
  const std::size_t start = at;
  value = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 3) value = value * 10 + (line[at++] - '0');
  return at > start && value <= 255 && (at == line.size() || !(line[at] >= '0' && line[at] <= '9'));
}

// "R G B" and an optional name, spaces or tabs between and before.
bool colourLine(std::string_view line, Colour& colour) {
  std::size_t at = 0;
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    const std::size_t before = at;
    while (at < line.size() && blank(line[at])) ++at;
    // Leading blanks are allowed before red only; green and blue need at least one blank before
    // them.
    if (k > 0 && at == before) return false;
    if (!channelAt(line, at, rgb[k])) return false;
  }
  // A name must be set off by a blank, so "0 0 0x" fails; what the name holds is never looked at.
  if (at < line.size() && !blank(line[at])) return false;
  colour = packColour(rgb[0], rgb[1], rgb[2]);
  return true;
}

bool startsWith(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

}  // namespace

std::vector<Colour> paletteColours(std::string_view text) {
  if (text.size() > maxPaletteBytes)
    throw std::invalid_argument("is larger than " + std::to_string(maxPaletteBytes / 1024) + " KiB");
  std::vector<Colour> colours;
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Without a newline left, min turns npos into the text's size; at then passes the size, so a
    // final newline adds no empty line.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Every line counts, comments and blanks included, and the count is also the number shown in
    // messages.
    if (++number > maxPaletteLines)
      throw std::invalid_argument("has more than " + std::to_string(maxPaletteLines) + " lines");
    const auto shown = [&] { return "line " + std::to_string(number) + " '" + shownValue(std::string(line)) + "'"; };
    if (number == 1) {
      // The header must match exactly, without blanks; only a trailing \r has been removed.
      if (line != "GIMP Palette") throw std::invalid_argument("is not a GIMP palette (" + shown() + ", not 'GIMP Palette')");
      continue;
    }
    std::size_t first = 0;
    while (first < line.size() && blank(line[first])) ++first;
    const std::string_view rest = line.substr(first);
    // Comments may be indented, but "Name:" and "Columns:" are skipped only at the line's start;
    // indented, they reach colourLine and fail.
    if (rest.empty() || rest[0] == '#' || (first == 0 && (startsWith(line, "Name:") || startsWith(line, "Columns:"))))
      continue;
    Colour colour = 0;
    if (!colourLine(line, colour)) throw std::invalid_argument(shown() + " is not 'R G B name' with R, G, B from 0 to 255");
    // Checked before adding, so exactly maxStyleColours colours are accepted.
    if (colours.size() == maxStyleColours)
      throw std::invalid_argument("has more than " + std::to_string(maxStyleColours) + " colours");
    colours.push_back(colour);
  }
  // Only empty text leaves number at zero; any other text gives at least one line.
  if (number == 0) throw std::invalid_argument("is empty, not a GIMP palette");
  if (colours.empty()) throw std::invalid_argument("holds no colour");
  return colours;
}

std::vector<Colour> readPaletteFile(const std::string& path) {
  const std::string shown = shownValue(path);
  const auto refuse = [&](const std::string& why) { return PaletteError("the palette " + shown + " " + why); };
  // Not waiting for a pipe's writer to open it; it is read as a file once open.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw refuse(std::string("cannot be opened (") + std::strerror(errno) + ")");
  struct Close {
    int fd;
    ~Close() { close(fd); }
  } closing{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) throw refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
  if (S_ISDIR(st.st_mode)) throw refuse("is a folder");
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // One byte beyond the limit tells a file too large without reading the rest of it.
  std::string text(maxPaletteBytes + 1, '\0');
  std::size_t held = 0;
  while (held < text.size()) {
    const ssize_t n = ::read(fd, text.data() + held, text.size() - held);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (n == 0) break;
    held += static_cast<std::size_t>(n);
  }
  // At the limit, 65536 bytes fit; a byte more leaves held at 65537, which paletteColours refuses
  // by size.
  text.resize(held);
  try {
    return paletteColours(text);
  } catch (const std::invalid_argument& e) {
    // Its reasons are joined to "the palette" and the shown path into one PaletteError.
    throw refuse(e.what());
  }
}

}  // namespace goldspiral
