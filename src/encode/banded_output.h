// The raster outputs of a picture too large to be held whole: painted a band of rows at a time,
// each band handed to its file as soon as it is done, the PNG's from the top down, the BMP's
// from the bottom up as the format stores them. Memory holds a band and the encoder's state.
#pragma once

#include <functional>

#include "canvas/edges.h"
#include "canvas/paint_op.h"
#include "raster/text_painter.h"
#include "recipe/recipe_text.h"
#include "files/streamed_file.h"

namespace goldspiral {

// From this side on, pictures are painted in bands (a whole one would take 64 MB and more).
inline constexpr int bandedFromSize = 4097;

// Rows of a band of a picture `size` pixels wide: about 32 MB of pixels, a multiple of 8.
int bandRowsFor(int size);

// Told after each band how many rows of how many are written; false stops the writing.
using BandProgress = std::function<bool(long long rows, long long of)>;

// Each returns false when progress stopped it: the file is then left unfinished, never put in
// place, and leaves nothing behind once dropped. True when every row is written; the file is
// then put in place by its owner.
bool writeBandedPng(const PaintOps& ops, int size, int dpi, const Recipe& recipe, TextPainter& text, StreamedFile& file,
                    const BandProgress& progress);
bool writeBandedBmp(const PaintOps& ops, int size, Edges edges, TextPainter& text, StreamedFile& file,
                    const BandProgress& progress);

}  // namespace goldspiral
