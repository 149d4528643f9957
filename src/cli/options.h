// The renderer's command line: field texts by option, outputs, and the switches.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "save/recipe.h"

namespace goldspiral {

struct RenderOptions {
  Recipe recipe;          // the window's defaults, then --from and the options in order
  std::string bmpPath;    // empty: no file; "-": standard output
  std::string pngPath;
  std::string svgPath;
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
