// Parsing the renderer's options. Values are field texts, handed on unconverted so that the
// drawing converts them exactly as it converts the window's fields.
#include "cli/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <filesystem>
#include <optional>
#include <cctype>

#include "errors/shown_text.h"
#include "save/safe_writer.h"

namespace goldspiral {

const char* const usageText =
    "usage: goldspiral-render [--from FILE] [--x0 T] [--y0 T] [--radius T] [--color R,G,B]\n"
    "                         [--count T] [--ratio T] [--number-color R,G,B] [--background R,G,B]\n"
    "                         [--numbers on|off] [-o FILE] [--png FILE] [--svg FILE]\n"
    "                         [--svg-text text|outlines] [--pdf FILE] [--dxf FILE]\n"
    "                         [--size PIXELS] [--dpi N] [--trace]\n"
    "       goldspiral-render --help | --version\n"
    "\n"
    "Draws the golden-angle spiral of the goldspiral window from the same field texts.\n"
    "Each T (and each of R, G, B) is read like a field of the window: decimal, or hex after\n"
    "$, x or 0x. Write --x0=T for a text that begins with \"--\" or is empty. Defaults are the\n"
    "window's: --x0 300 --y0 0 --radius 70 --color 255,0,0 --count 200 --ratio 96500\n"
    "--number-color 255,255,255 --background 0,0,0 --numbers on.\n"
    "  --from FILE  start from the values a PNG, SVG, PDF or DXF that goldspiral wrote was drawn from;\n"
    "               options after it change them\n"
    "\n"
    "Outputs (any together; the drawing runs once, and each file is written whole or not at\n"
    "all: none is put in place unless every one could be written). FILE \"-\" is standard\n"
    "output, for one output at most.\n"
    "  -o, --output FILE  the picture as a 32-bit BMP file\n"
    "  --png FILE         the picture as an 8-bit RGB PNG, with the values it was drawn from\n"
    "  --svg FILE         the drawing as an SVG 1.1 document (circles, numbers; for CAD and\n"
    "                     plotters), with the values it was drawn from\n"
    "  --svg-text outlines  the SVG's numbers as filled glyph outlines, for cutters and\n"
    "                     plotters that know no fonts (the default, text, leaves them as text)\n"
    "  --pdf FILE         the drawing as a one-page PDF (circles as curves, numbers as text in\n"
    "                     the embedded face), with the values it was drawn from\n"
    "  --dxf FILE         the drawing as a DXF for cutters and CAD: circles in millimetres,\n"
    "                     layers background, circles and numbers (glyph outlines)\n"
    "  --size PIXELS      the BMP and PNG this many pixels a side (1 to 32768, BMP to 32767;\n"
    "                     default 800): the same figure, finer\n"
    "  --dpi N            pixels per inch (1 to 100000, default 96): the PNG's resolution, and\n"
    "                     the SVG, PDF and DXF drawn SIZE / N inches a side\n"
    "  --trace            each painting operation and the angle caption, on standard output\n"
    "\n"
    "Examples:\n"
    "  goldspiral-render -o spiral.bmp --png spiral.png\n"
    "  goldspiral-render --count 500 --ratio 99000 --numbers off --svg spiral.svg\n"
    "  goldspiral-render --from spiral.png --count 300 --png more.png\n"
    "  goldspiral-render --png - | display\n"
    "\n"
    "Exit status: 0 drawn, 1 the drawing or a file failed (message on standard error),\n"
    "2 the command line is misused.\n";

namespace {

bool isFieldOption(const std::string& name) {
  return std::any_of(std::begin(fieldTable), std::end(fieldTable), [&](const FieldInfo& info) { return name == info.option; });
}

// Fills the fields of one field option: a single text, or R,G,B texts for an option that names
// three fields of the table.
void setFields(RenderOptions& options, const std::string& name, const std::string& value) {
  std::vector<const FieldInfo*> fields;
  for (const FieldInfo& info : fieldTable)
    if (name == info.option) fields.push_back(&info);
  if (fields.size() == 1) {
    options.recipe.fields[fields[0]->field] = value;
    return;
  }
  std::size_t start = 0;
  for (const FieldInfo* info : fields) {
    const std::size_t comma = value.find(',', start);
    const bool last = info->channel + 1 == static_cast<int>(fields.size());
    if (last != (comma == std::string::npos)) throw UsageError(name + " takes three texts R,G,B");
    options.recipe.fields[info->field] = value.substr(start, last ? std::string::npos : comma - start);
    start = comma + 1;
  }
}

// The recipe of a file goldspiral wrote, read no further than the reader asks: a huge or endless
// file (a sparse image, /dev/zero) costs no more than the reader's limits allow.
Recipe recipeFrom(const std::string& path) {
  const std::string shown = oneLine(path);
  // Not waiting for a pipe's writer to open it; it is read as a file once open.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError(shown + " を開けません (cannot open the file)", errno);
  struct Close {
    int fd;
    ~Close() { close(fd); }
  } closing{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) throw FileError(shown + " を読めません (cannot read the file)", errno);
  if (S_ISDIR(st.st_mode)) throw FileError(shown + " を読めません (cannot read the file)", EISDIR);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  RecipeInput input([&](std::uint8_t* into, std::size_t most) -> std::size_t {
    for (;;) {
      const ssize_t n = ::read(fd, into, most);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw FileError(shown + " を読めません (cannot read the file)", errno);
    }
  });
  try {
    return readRecipe(input);
  } catch (const RecipeRefused& e) {
    throw RecipeError(shown, e.what());
  }
}

// Two outputs may not name one file, and only one may be standard output.
void checkOutputs(const RenderOptions& options) {
  std::vector<std::pair<std::string, std::string>> outputs;  // option, path
  if (!options.bmpPath.empty()) outputs.emplace_back("-o", options.bmpPath);
  if (!options.pngPath.empty()) outputs.emplace_back("--png", options.pngPath);
  if (!options.svgPath.empty()) outputs.emplace_back("--svg", options.svgPath);
  if (!options.pdfPath.empty()) outputs.emplace_back("--pdf", options.pdfPath);
  if (!options.dxfPath.empty()) outputs.emplace_back("--dxf", options.dxfPath);
  if (outputs.empty() && !options.trace)
    throw UsageError("nothing to do: add an output (-o FILE, --png FILE, --svg FILE, --pdf FILE or --dxf FILE) or --trace");
  if (!options.bmpPath.empty() && options.size > maxBmpSize)
    throw UsageError("--size " + std::to_string(options.size) + " is too large for a BMP (a BMP file holds at most " +
                     std::to_string(maxBmpSize) + " pixels a side)");
  namespace fs = std::filesystem;
  // One file under two names (a hard link, a symbolic link to it, a path through ..) is one
  // file: the same device and inode, or for a new file the same folder and name.
  const auto same = [](const std::string& a, const std::string& b) {
    if (a == "-" || b == "-") return a == b;
    const auto first = identityOf(a), second = identityOf(b);
    if (first && second) return *first == *second;
    std::error_code ignored;
    return fs::weakly_canonical(fs::absolute(a), ignored) == fs::weakly_canonical(fs::absolute(b), ignored);
  };
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].second == "-" && options.trace)
      throw UsageError(outputs[i].first + " - and --trace would both write to standard output");
    for (std::size_t j = i + 1; j < outputs.size(); ++j)
      if (same(outputs[i].second, outputs[j].second))
        throw UsageError(outputs[i].second == "-" ? "only one output may be standard output (-)"
                                                  : outputs[i].first + " and " + outputs[j].first + " name the same file " +
                                                        outputs[i].second);
  }
}

// A whole number in first … last, for an option.
int numberIn(const std::string& name, const std::string& text, int first, int last) {
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isdigit(static_cast<unsigned char>(text[0])) || v < first || v > last)
    throw UsageError(name + " takes a whole number from " + std::to_string(first) + " to " + std::to_string(last));
  return static_cast<int>(v);
}

}  // namespace

RenderOptions parseOptions(const std::vector<std::string>& args) {
  RenderOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--trace") {
      options.trace = true;
      continue;
    }
    // Options with a value: "--name=value", or "--name value" with a value not like "--…".
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = args[++i];
    }
    const auto needValue = [&]() -> const std::string& {
      if (!value) throw UsageError(name + " needs a value");
      return *value;
    };

    if (name == "-o" || name == "--output" || name == "--svg" || name == "--png" || name == "--pdf" || name == "--dxf") {
      std::string& path = name == "--svg"   ? options.svgPath
                          : name == "--png" ? options.pngPath
                          : name == "--pdf" ? options.pdfPath
                          : name == "--dxf" ? options.dxfPath
                                            : options.bmpPath;
      path = needValue();
      if (path.empty()) throw UsageError(name + " needs a file name");
    } else if (name == "--numbers") {
      const std::string& v = needValue();
      if (v != "on" && v != "off") throw UsageError("--numbers takes on or off");
      options.recipe.numbered = v == "on";
    } else if (name == "--svg-text") {
      const std::string& v = needValue();
      if (v != "text" && v != "outlines") throw UsageError("--svg-text takes text or outlines");
      options.svgOutlines = v == "outlines";
    } else if (name == "--size") {
      options.size = numberIn(name, needValue(), 1, maxPictureSize);
      options.physicalSize = true;
    } else if (name == "--dpi") {
      options.dpi = numberIn(name, needValue(), 1, 100000);
      options.physicalSize = true;
    } else if (name == "--from") {
      const std::string& path = needValue();
      if (path.empty()) throw UsageError("--from needs a file name");
      options.recipe = recipeFrom(path);
    } else if (isFieldOption(name)) {
      setFields(options, name, needValue());
    } else {
      // Before its value is looked for: "--bogus --trace" is an unknown option, not one without a value.
      throw UsageError("unknown option " + oneLine(name, shownValueLength));
    }
  }
  if (!options.help && !options.version) checkOutputs(options);
  return options;
}

}  // namespace goldspiral
