// Runs one drawing on a recording canvas and keeps what it painted and the error it ended with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "errors/user_error.h"

namespace goldspiral::testing {

struct DrawingRun {
  PaintOps ops;
  std::optional<std::string> error;

  PaintOps of(PaintOp::Kind kind) const {
    PaintOps out;
    for (const PaintOp& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  PaintOps ellipses() const { return of(PaintOp::Kind::Ellipse); }
  PaintOps texts() const { return of(PaintOp::Kind::Text); }
};

// The default fields with some replaced: {{Field::Count, "2"}, …}.
inline FieldTexts fieldsWith(std::initializer_list<std::pair<Field, std::string>> changes) {
  FieldTexts texts;
  for (const auto& [field, text] : changes) texts[field] = text;
  return texts;
}

inline DrawingRun runDrawing(const FieldTexts& texts, bool numbered = true) {
  DrawingRun run;
  RecordingCanvas canvas;
  try {
    const DrawingParameters p = readParameters(texts, numbered);
    drawSpiral(p, canvas, [&](const std::string& caption) { canvas.recordCaption(caption); });
  } catch (const UserError& e) {
    run.error = e.what();
  }
  run.ops = canvas.ops();
  return run;
}

// Centre and radius of a circle's box as the drawing forms it: (cx - r, cy - r, cx + r, cy + r).
struct Circle {
  std::int32_t cx, cy, r;
  bool operator==(const Circle&) const = default;
};
inline Circle circleOf(const PaintOp& op) {
  return {(op.x1 + op.x2) / 2, (op.y1 + op.y2) / 2, (op.x2 - op.x1) / 2};
}

}  // namespace goldspiral::testing
