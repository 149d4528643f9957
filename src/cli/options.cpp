// Parsing the renderer's options. Values are field texts, handed on unconverted so that the
// drawing converts them exactly as it converts the window's fields.
#include "cli/options.h"

#include <optional>

namespace goldspiral {

const char* const usageText =
    "usage: goldspiral-render [--x0 T] [--y0 T] [--radius T] [--color R,G,B] [--count T]\n"
    "                         [--ratio T] [--number-color R,G,B] [--background R,G,B]\n"
    "                         [--numbers on|off] [-o FILE] [--png FILE] [--svg FILE] [--trace]\n"
    "       goldspiral-render --help\n"
    "\n"
    "Draws the golden-angle spiral of the goldspiral window from the same field texts.\n"
    "Each T (and each of R, G, B) is read like a field of the window: decimal, or hex after\n"
    "$, x or 0x. Write --x0=T for a text that begins with \"--\" or is empty. Defaults are the\n"
    "window's: --x0 300 --y0 0 --radius 70 --color 255,0,0 --count 200 --ratio 96500\n"
    "--number-color 255,255,255 --background 0,0,0 --numbers on.\n"
    "\n"
    "Outputs (any together; the drawing runs once, and on an error no file is written):\n"
    "  -o, --output FILE  the picture as a 32-bit BMP file\n"
    "  --png FILE         the picture as an 8-bit RGB PNG\n"
    "  --svg FILE         the drawing as an SVG 1.1 document (circles, texts; for CAD and plotters)\n"
    "  --trace            each painting operation and the angle caption, on standard output\n"
    "\n"
    "Examples:\n"
    "  goldspiral-render -o spiral.bmp --png spiral.png\n"
    "  goldspiral-render --count 500 --ratio 99000 --numbers off --svg spiral.svg\n"
    "\n"
    "Exit status: 0 drawn, 1 the drawing or the file failed (message on standard error),\n"
    "2 the command line is misused.\n";

namespace {

// Fills the fields of one option: a single text, or R,G,B texts for an option that names three
// fields of the table.
void setFields(RenderOptions& options, const std::string& name, const std::string& value) {
  std::vector<const FieldInfo*> fields;
  for (const FieldInfo& info : fieldTable)
    if (name == info.option) fields.push_back(&info);
  if (fields.empty()) throw UsageError("unknown option " + name);
  if (fields.size() == 1) {
    options.fields[fields[0]->field] = value;
    return;
  }
  std::size_t start = 0;
  for (const FieldInfo* info : fields) {
    const std::size_t comma = value.find(',', start);
    const bool last = info->channel + 1 == static_cast<int>(fields.size());
    if (last != (comma == std::string::npos)) throw UsageError(name + " takes three texts R,G,B");
    options.fields[info->field] = value.substr(start, last ? std::string::npos : comma - start);
    start = comma + 1;
  }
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

    if (name == "-o" || name == "--output" || name == "--svg" || name == "--png") {
      std::string& path = name == "--svg" ? options.svgPath : name == "--png" ? options.pngPath : options.bmpPath;
      path = needValue();
      if (path.empty()) throw UsageError(name + " needs a file name");
    } else if (name == "--numbers") {
      const std::string& v = needValue();
      if (v != "on" && v != "off") throw UsageError("--numbers takes on or off");
      options.numbered = v == "on";
    } else {
      setFields(options, name, needValue());
    }
  }
  return options;
}

}  // namespace goldspiral
