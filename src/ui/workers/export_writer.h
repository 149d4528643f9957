// The window's exports, written as goldspiral-render writes them for the same recipe, type, size
// and dpi, through the one output pipeline: drawn again from the recipe (at the size for a
// PNG, at 800 pixels on a page of size / dpi inches for the vector outputs), and put in place
// whole or not at all.
#pragma once

#include <string>

#include "motion/animation.h"
#include "recipe/recipe_text.h"
#include "ui/workers/background_job.h"
#include "ui/dialogs/export_dialog.h"

namespace goldspiral {

struct ExportRequest {
  Recipe recipe;
  ExportDialog::Type type = ExportDialog::Type::Png;
  int size = pictureSize;
  int dpi = defaultDpi;
  std::string path;  // in the file system's encoding
};

// Writes the file, telling progress how far it has come; runs on any thread. Returns false when
// progress answered false (cancelled): then no file is written or left beside the target, and a
// file of that name is as it was. Throws the drawing's and the writers' errors, the file errors
// among them. The SVG always states its size in millimetres.
bool writeExport(const ExportRequest& request, const JobProgress& progress);

// The animation as a video of size pixels a side, its kind told by the name's extension; the
// same promises as writeExport. Throws OutputError for a name of no video kind or a size the kind
// does not take, AnimationError, VideoError and the drawing's and file errors.
bool writeAnimation(const Recipe& start, const Animation& animation, int size, const std::string& path,
                    const JobProgress& progress);

}  // namespace goldspiral
