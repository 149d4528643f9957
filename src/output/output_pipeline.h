// The one way a drawing leaves the program: a recipe drawn at a size, and every file it is
// written to, each whole or not at all. The renderer and the window call it; neither knows how
// a kind is made.
#pragma once

#include <functional>

#include "canvas/paint_op.h"
#include "errors/user_error.h"
#include "files/bytes.h"
#include "output/output_kinds.h"
#include "output/output_request.h"
#include "raster/text_painter.h"

namespace goldspiral {

// A request no writer can take: a side beyond its kind's limits, two outputs to standard output,
// a video with other outputs. The message says why.
class OutputError : public UserError {
 public:
  using UserError::UserError;
};

// How far the writing has come, done of total; false cancels. An output painted in bands tells
// its rows and a video its frames, `output` naming it; the outputs held whole tell steps of the
// whole (0 drawn, 1 painted, 2 encoded, 3 written, of 3) with `output` null.
using OutputProgress = std::function<bool(const Output* output, long long done, long long total)>;

// What a caller hears on the way; each may be left empty.
struct OutputEvents {
  // The drawing at the request's size as recorded, also when it stopped at an error (just before
  // that error is thrown): the renderer's trace.
  std::function<void(const PaintOps& ops)> recorded;
  // Once the outputs held whole are made and before any is streamed, with the drawing and the
  // painter that wrote their numbers: the renderer's warning of a missing face.
  std::function<void(const PaintOps& ops, TextPainter& text)> made;
  OutputProgress progress;
};

// Draws the request's recipe once and writes every output of it: the pictures painted at the
// size (band by band into their files from their kind's bandedFrom on), the documents drawn
// from the same drawing on their page, a video (written alone) from the request's animation. Every file is
// staged before any is put in place, standard output taking its bytes between, so that a
// failure on one leaves every target as it was. Returns false when progress cancelled: then no
// file is written or left beside its target. Throws OutputError, the drawing's errors, the
// writers' and the file errors.
bool writeOutputs(const OutputRequest& request, const OutputEvents& events = {});
// The same with the caller's painter, kept from request to request: a thread that writes many
// opens its face once.
bool writeOutputs(const OutputRequest& request, const OutputEvents& events, TextPainter& text);

// The file one picture or document kind makes of the request (its outputs aside), in memory:
// drawn and held whole at any size.
Bytes outputBytes(const OutputRequest& request, OutputKind kind);

}  // namespace goldspiral
