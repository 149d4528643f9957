// The renderer's command line: field texts by option, outputs, and the switches.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "motion/animation.h"
#include "drawing/output_limits.h"
#include "output/output_request.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

struct RenderOptions {
  Recipe recipe;          // the window's defaults, then --from and the options in order
  // The files to write, in the order of the table of kinds, one of each kind (the last one
  // named); "-" is standard output. A video's joins them once the command line is checked.
  std::vector<Output> outputs;
  void setOutput(OutputKind kind, const std::string& path);
  int size = 800;               // the raster outputs' side in pixels
  int dpi = defaultDpi;                 // pixels per inch: PNG resolution, and the vector outputs' physical size
  bool physicalSize = false;    // --size or --dpi given: the SVG states its size in millimetres
  // An animation: --animate or --animate-to (or --from a video) and --video; --frames, --fps
  // and --hold, given in any order, change it.
  std::optional<Animation> animation;
  std::string videoPath;  // --video as given: its kind comes from its name
  std::optional<int> frames, fps, holdMilliseconds;
  bool animateOption = false;  // --animate or --animate-to given (not only a video's --from)
  bool svgOutlines = false;  // numbers as glyph outlines instead of text
  bool trace = false;
  bool help = false;
  bool version = false;
};

// A command line that cannot be read; its message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; throws UsageError on a misused command line, and
// a UserError where a --from file cannot be read or holds no recipe.
RenderOptions parseOptions(const std::vector<std::string>& args);

extern const char* const usageText;

}  // namespace goldspiral
