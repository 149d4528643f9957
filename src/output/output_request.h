// What the pipeline is asked for: a recipe drawn at a size and resolution, and the files to
// write it to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/output_limits.h"
#include "drawing/picture_geometry.h"
#include "drawing/recipe.h"
#include "motion/animation.h"
#include "output/output_kinds.h"

namespace goldspiral {

// One file to write: its kind and its path, in the file system's encoding; "-" is standard
// output.
struct Output {
  OutputKind kind = OutputKind::Png;
  std::string path;
  bool operator==(const Output&) const = default;
};

struct OutputRequest {
  Recipe recipe;           // a video's first frame
  int size = pictureSize;  // pixels a side: the pictures' and the frames', and with dpi the documents' page
  int dpi = defaultDpi;    // pixels per inch: the PNG's resolution; the documents are size / dpi inches a side
  std::vector<Output> outputs;
  bool svgStatesSize = true;  // the SVG says it is so many millimetres a side
  bool svgOutlines = false;   // the SVG's numbers as filled glyph outlines instead of text
  std::optional<Animation> animation;  // a video's
  // A drawing that stops at an error is written as far as it went, as the window shows it (the
  // window's save and copy); otherwise its error is thrown and nothing is written.
  bool keepsAStoppedDrawing = false;
};

}  // namespace goldspiral
