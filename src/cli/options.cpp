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
#include "motion/video_recipe.h"
#include "recipe/recipe_file.h"
#include "files/safe_writer.h"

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
    "Animations (written alone; every frame is the still picture of its own fields):\n"
    "  --animate count    the count grows from 1 to n=, one circle a frame (or spread over --frames)\n"
    "  --animate FIELD=FROM..TO  one field swept evenly over the frames: x0, y0, radius, count,\n"
    "                     ratio, color.red (.green, .blue), number-color.red …, background.red …\n"
    "  --animate-to FILE  every field tweened to the values of FILE (a picture or video goldspiral\n"
    "                     wrote); the numbering changes at the middle frame\n"
    "  --frames N         frames drawn (1 to 100000; a growth's default n=, others' 60)\n"
    "  --fps F            frames a second (1 to 240, default 30)\n"
    "  --hold SECONDS     the last frame kept this long (0 to 3600, default 0)\n"
    "  --video FILE       .webm (VP9), .mp4 (H.264), .gif (exact to 256 colours) or .png (animated\n"
    "                     PNG, exact); --size up to 4096, even for .webm and .mp4. The video keeps\n"
    "                     its animation, which --from reads back\n"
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

// The animation's options; --frames, --fps and --hold are kept apart until the end, so that
// they may come before the animation they change.
void readAnimationOption(RenderOptions& options, const std::string& name, const std::string& value) {
  if (name == "--animate") {
    const auto animation = parseAnimate(value);
    if (!animation)
      throw UsageError("--animate takes count or FIELD=FROM..TO (x0=0..300, ratio=90000..99000, color.red=0..255)");
    options.animation = animation;
    options.animateOption = true;
  } else if (name == "--animate-to") {
    if (value.empty()) throw UsageError("--animate-to needs a file name");
    Animation animation;
    animation.kind = Animation::Kind::Tween;
    if (auto animated = readVideoRecipe(value)) animation.target = animated->start;
    else animation.target = readRecipeFile(value);
    options.animation = animation;
    options.animateOption = true;
  } else if (name == "--video") {
    if (value.empty()) throw UsageError("--video needs a file name");
    options.videoPath = value;
  } else if (name == "--frames") {
    options.frames = numberIn(name, value, 1, Animation::maxFrames);
  } else if (name == "--fps") {
    options.fps = numberIn(name, value, 1, Animation::maxFps);
  } else {
    // Seconds with up to three decimals.
    const std::size_t dot = value.find('.');
    const std::string whole = value.substr(0, dot), part = dot == std::string::npos ? "" : value.substr(dot + 1);
    const bool digits = !whole.empty() && whole.size() <= 4 && part.size() <= 3 &&
                        whole.find_first_not_of("0123456789") == std::string::npos &&
                        part.find_first_not_of("0123456789") == std::string::npos && (dot == std::string::npos || !part.empty());
    const long milliseconds = digits ? std::stol(whole) * 1000 + (part.empty() ? 0 : std::stol((part + "00").substr(0, 3))) : -1;
    if (milliseconds < 0 || milliseconds > Animation::maxHoldSeconds * 1000L)
      throw UsageError("--hold takes seconds from 0 to " + std::to_string(Animation::maxHoldSeconds) + " (1.5, say)");
    options.holdMilliseconds = static_cast<int>(milliseconds);
  }
}

// A video is written alone, from an animation; --frames, --fps and --hold change that animation.
void checkAnimation(RenderOptions& options) {
  const bool tuned = options.frames || options.fps || options.holdMilliseconds;
  if (options.videoPath.empty()) {
    if (options.animateOption) throw UsageError("--animate and --animate-to make a video: add --video FILE");
    if (tuned) throw UsageError("--frames, --fps and --hold change an animation: add --video FILE");
    return;
  }
  if (!options.animation) throw UsageError("--video needs an animation: --animate count, --animate FIELD=FROM..TO or --animate-to FILE");
  if (!options.bmpPath.empty() || !options.pngPath.empty() || !options.svgPath.empty() || !options.pdfPath.empty() ||
      !options.dxfPath.empty() || options.trace)
    throw UsageError("--video is written alone: draw the pictures and the trace in another run");
  if (options.videoPath == "-") throw UsageError("--video needs a file (its type comes from its name)");
  const auto format = videoFormatOf(options.videoPath);
  if (!format) throw UsageError("--video " + options.videoPath + ": the name must end in .webm, .mp4, .gif or .png");
  if (options.size > maxVideoSize)
    throw UsageError("--size " + std::to_string(options.size) + " is too large for a video (at most " +
                     std::to_string(maxVideoSize) + " pixels a side)");
  if (needsEvenSize(*format) && options.size % 2 != 0)
    throw UsageError("--size " + std::to_string(options.size) + " is odd: a .webm or .mp4 video needs an even size");
  if (options.frames) options.animation->frames = *options.frames;
  if (options.fps) options.animation->fps = *options.fps;
  if (options.holdMilliseconds) options.animation->holdMilliseconds = *options.holdMilliseconds;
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
      options.size = numberIn(name, needValue(), minPictureSize, maxPictureSize);
      options.physicalSize = true;
    } else if (name == "--dpi") {
      options.dpi = numberIn(name, needValue(), minDpi, maxDpi);
      options.physicalSize = true;
    } else if (name == "--from") {
      const std::string& path = needValue();
      if (path.empty()) throw UsageError("--from needs a file name");
      if (auto animated = readVideoRecipe(path)) {
        options.recipe = animated->start;
        options.animation = animated->animation;
      } else {
        options.recipe = readRecipeFile(path);
      }
    } else if (name == "--animate" || name == "--animate-to" || name == "--video" || name == "--frames" ||
               name == "--fps" || name == "--hold") {
      readAnimationOption(options, name, needValue());
    } else if (isFieldOption(name)) {
      setFields(options, name, needValue());
    } else {
      // Before its value is looked for: "--bogus --trace" is an unknown option, not one without a value.
      throw UsageError("unknown option " + oneLine(name, shownValueLength));
    }
  }
  if (!options.help && !options.version && options.videoPath.empty()) checkOutputs(options);
  if (!options.help && !options.version) checkAnimation(options);
  return options;
}

}  // namespace goldspiral
