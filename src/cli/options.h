// The renderer's command line: field texts by option, outputs, and the trace switch.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/parameters.h"

namespace goldspiral {

struct RenderOptions {
  FieldTexts fields;  // the window's defaults unless given
  bool numbered = true;
  std::string bmpPath;  // empty: no file
  std::string svgPath;
  std::string pngPath;
  bool trace = false;
  bool help = false;
};

// A command line that cannot be read; its message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; throws UsageError on a misused command line.
RenderOptions parseOptions(const std::vector<std::string>& args);

extern const char* const usageText;

}  // namespace goldspiral
