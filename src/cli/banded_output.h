// The raster outputs of a picture too large to be held whole: painted a band of rows at a time,
// each band handed to its file as soon as it is done, the PNG's from the top down, the BMP's
// from the bottom up as the format stores them. Memory holds a band and the encoder's state.
#pragma once

#include <string>

#include "canvas/paint_op.h"
#include "raster/text_painter.h"
#include "save/recipe.h"
#include "save/streamed_file.h"

namespace goldspiral {

// From this side on, pictures are painted in bands (a whole one would take 64 MB and more).
inline constexpr int bandedFromSize = 4097;

// Rows of a band of a picture `size` pixels wide: about 32 MB of pixels, a multiple of 8.
int bandRowsFor(int size);

// A progress line on standard error while a long output is written, when that is a terminal.
class Progress {
 public:
  explicit Progress(std::string what);
  ~Progress();
  void done(long long rows, long long of);

 private:
  std::string what_;
  bool shown_;
  int percent_ = -1;
};

void writeBandedPng(const PaintOps& ops, int size, int dpi, const Recipe& recipe, TextPainter& text, StreamedFile& file,
                    Progress& progress);
void writeBandedBmp(const PaintOps& ops, int size, TextPainter& text, StreamedFile& file, Progress& progress);

}  // namespace goldspiral
