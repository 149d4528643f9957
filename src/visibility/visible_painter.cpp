// The visibility pass and the painting of what it keeps.
#include "visibility/visible_painter.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <thread>
#include <vector>

#include "base/crew.h"
#include "base/side_by_side.h"
#include "canvas/recording_canvas.h"
#include "fonts/freetype_units.h"
#include "geometry/ellipse_spans.h"
#include "raster/raster_canvas.h"
#include "visibility/layers.h"
#include "visibility/pass_rows.h"
#include "visibility/smooth_pass.h"
#include "visibility/text_compositing.h"
#include "visibility/text_visibility.h"
#include "visibility/visible_fills.h"

namespace goldspiral {
namespace {

// Walks the layers from the top down: the pieces of fills that show are painted at once, each
// pixel by the topmost opaque layer over it, so they never overlap and their order does not
// matter; what each text shows of itself is kept. Then the texts that show are blended, in the
// drawing's order.
class VisibilityPass {
 public:
  VisibilityPass(Picture& picture, TextPainter& text, bool texts, int top, int bottom)
      : text_(text), rows_(picture, texts, top, bottom) {}

  void paint(const Layers& layers) {
    std::vector<ShownText> shownFromLast;
    for (std::size_t i = layers.size(); i-- > 0;) {
      const Layer& layer = layers[i];
      rows_.mask.setOwner(layer.owner);
      const LoopRange loop = rows_.inRows(layer.box);
      if (rows_.mask.full() || loop.empty()) continue;
      if (layer.kind != Layer::Kind::Text) {
        fills_.paint(layer, loop);
        continue;
      }
      const ShownText shown = texts_.keep(layer, i, loop);
      if (shown.how != TextShows::Hidden) shownFromLast.push_back(shown);
    }
    compositeTexts(shownFromLast, texts_.glyphParts(), layers, rows_, text_, scaleOf_);
  }

 private:
  TextPainter& text_;
  PassRows rows_;
  ScaleOfSize scaleOf_{text_};
  VisibleFills fills_{rows_};
  TextVisibility texts_{rows_, text_, scaleOf_};
};

// How many times over the operations could paint the picture: the area of each shape's box and
// of each text's em squares inside the picture, added up, in pictures.
double overdrawOf(const PaintOps& ops, const Picture& picture) {
  const auto areaOf = [&](const CoveredBox& box) {
    const LoopRange loop = clipToPicture(box, picture.width, picture.height);
    return loop.empty() ? 0.0 : double(loop.width()) * double(loop.height());
  };
  double area = 0;
  for (const PaintOp& op : ops) {
    if (op.kind == PaintOp::Kind::Rectangle || op.kind == PaintOp::Kind::Ellipse) {
      area += areaOf(coveredBox(op.x1, op.y1, op.x2, op.y2));
    } else if (op.kind == PaintOp::Kind::Text) {
      const std::int64_t em = std::min<std::int64_t>(std::abs(std::int64_t{op.size}) * 4 / 3, maxPixelsPerEm);
      area += areaOf({op.x1, op.y1, op.x1 + em * static_cast<std::int64_t>(op.text.size()), std::int64_t{op.y1} + em});
    }
  }
  return area / (double(picture.width) * double(picture.height));
}

// Below this much overdraw the pass costs more than the painting it saves.
constexpr double overdrawWorthAPass = 3.0;

// The pass's work, estimated before it runs, in rows looked at: each layer costs about one look
// at the cover mask a row of its box inside the picture, whatever its width, and a text about
// one a row for each of its glyphs. Layers are counted from the last down to the first that
// covers the whole picture: nothing beneath it shows, and the pass finds that at once.
double rowsOfWork(const Layers& layers, const Picture& picture) {
  const CoveredBox whole{0, 0, picture.width - 1, picture.height - 1};
  const auto coversPicture = [&](const Layer& layer) {
    const CoveredBox& b = layer.box;
    if (b.left > whole.left || b.top > whole.top || b.right < whole.right || b.bottom < whole.bottom) return false;
    if (layer.kind == Layer::Kind::Rectangle) return true;
    // An ellipse is convex: covering the picture's corners, it covers the picture.
    return ellipseCoversPixel(b, whole.left, whole.top) && ellipseCoversPixel(b, whole.right, whole.top) &&
           ellipseCoversPixel(b, whole.left, whole.bottom) && ellipseCoversPixel(b, whole.right, whole.bottom);
  };
  double rows = 0;
  for (std::size_t i = layers.size(); i-- > 0;) {
    const Layer& layer = layers[i];
    const LoopRange loop = clipToPicture(layer.box, picture.width, picture.height);
    if (loop.empty()) continue;
    const double height = loop.height();
    rows += layer.kind == Layer::Kind::Text ? height * static_cast<double>(layer.text->text.size()) : height;
    if (layer.kind != Layer::Kind::Text && coversPicture(layer)) break;
  }
  return rows;
}

// From this much work on, the lower half of the picture is passed over by a second thread, with
// a face and a glyph cache of its own: their start (a thread, a face opened, its glyphs
// rendered again: a millisecond or two, and the memory of a second cache) pays only for a pass
// of several milliseconds. A thread painting side by side with others keeps its pass to itself.
constexpr double rowsWorthTwoThreads = 2e6;

// From this many operations on, the smooth pass runs in parts on several threads, as the sharp
// one does from its much work on: one a core, from two up to six, each painting chunks of rows
// spread over the picture so that the parts take about as long. Its edges cost
// several times the sharp pass's whole pixels (each edge pixel's coverage, and the blends of
// every edge above a pixel's topmost whole cover), so it is given more of the processor.
constexpr std::size_t smoothOpsWorthParts = 4096;
constexpr int mostSmoothParts = 6;
// A drawing painted in order takes the threads from fewer operations on: a smooth circle's
// edge costs several microseconds, a thread's start some tens.
constexpr std::size_t smoothOpsInOrderWorthThreads = 64;

// The pass over rows top … bottom, then its texts.
void paintRows(const Layers& layers, Picture& picture, TextPainter& text, bool texts, int top, int bottom) {
  VisibilityPass(picture, text, texts, top, bottom).paint(layers);
}

// The threads that help this thread paint, kept while it lives.
Crew& crewOfThisThread() {
  thread_local Crew crew;
  return crew;
}

// Runs paint(painter, share) for each part on this thread and the threads of its crew, each part
// with a text painter of its own. Returns the first row of the second part, or 0 for one part.
template <class Paint>
int paintInParts(int parts, TextPainter& text, Paint&& paint) {
  if (parts <= 1) {
    paint(text, RowShare{});
    return 0;
  }
  // The lead's face is opened here: each partner's is opened from its file by the thread that
  // first paints its part.
  text.face();
  std::vector<TextPainter*> painters{&text};
  for (int k = 1; k < parts; ++k) painters.push_back(&text.partner(static_cast<std::size_t>(k - 1)));
  crewOfThisThread().run(parts, [&](int k) { paint(*painters[static_cast<std::size_t>(k)], RowShare{parts, k}); });
  return RowShare::chunkRows;
}

// A drawing with smooth edges, painted in order or by the smooth pass, in parts on several
// threads where it is long enough and its thread does not paint side by side with others, each
// part the interleaved chunks of rows RowShare gives it.
// Returns the first row the second part paints, or 0 where one thread painted the whole picture.
int paintSmooth(const PaintOps& ops, Picture& picture, TextPainter& text) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int chunks = (picture.height + RowShare::chunkRows - 1) / RowShare::chunkRows;
  const int mostParts = SideBySide::thisThread() ? 1 : std::min(std::clamp(cores, 2, mostSmoothParts), chunks);
  // Painted in order: fills without an outline and texts without a cell are shared out by rows.
  const bool plain = smoothPassPaints(ops);
  if (!plain || overdrawOf(ops, picture) < overdrawWorthAPass) {
    const int parts = plain && ops.size() >= smoothOpsInOrderWorthThreads ? mostParts : 1;
    return paintInParts(parts, text, [&](TextPainter& painter, RowShare share) {
      RasterCanvas canvas(picture, painter, Edges::Smooth, share);
      replay(ops, canvas);
    });
  }
  const int parts = ops.size() < smoothOpsWorthParts ? 1 : mostParts;
  return paintInParts(parts, text, [&](TextPainter& painter, RowShare share) {
    paintSmoothRows(ops, picture, painter, 0, picture.height - 1, share);
  });
}

}  // namespace

int paintVisible(const PaintOps& ops, Picture& picture, TextPainter& text, Edges edges) {
  if (edges == Edges::Smooth) return paintSmooth(ops, picture, text);
  const double overdraw = overdrawOf(ops, picture);
  const auto texts = std::count_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind == PaintOp::Kind::Text; });
  // Owner numbers count texts in 16 bits; a drawing holds at most one text a circle.
  if (overdraw < overdrawWorthAPass || texts >= std::numeric_limits<std::uint16_t>::max()) {
    RasterCanvas canvas(picture, text);
    replay(ops, canvas);
    return 0;
  }
  const Layers layers = layersOf(ops, text);
  const bool anyText = std::any_of(layers.begin(), layers.end(), [](const Layer& l) { return l.kind == Layer::Kind::Text; });
  const int middle = picture.height / 2 / CoverMask::bandRows * CoverMask::bandRows;
  if (middle == 0 || SideBySide::thisThread() || rowsOfWork(layers, picture) < rowsWorthTwoThreads) {
    paintRows(layers, picture, text, anyText, 0, picture.height - 1);
    return 0;
  }

  // Each pixel depends only on the layers over it, so the two halves are painted apart: the
  // picture is exactly what one pass over it all paints.
  std::exception_ptr lowerFailed;
  {
    TextPainter& lowerText = text.partner();  // made here, used there alone
    std::jthread lower([&] {
      try {
        paintRows(layers, picture, lowerText, anyText, middle, picture.height - 1);
      } catch (...) {
        lowerFailed = std::current_exception();
      }
    });
    paintRows(layers, picture, text, anyText, 0, middle - 1);
  }
  if (lowerFailed) std::rethrow_exception(lowerFailed);
  return middle;
}

}  // namespace goldspiral

namespace goldspiral {

struct BandPainter::Held {
  const PaintOps* ops = nullptr;
  bool decided = false;
  bool inOrder = false;  // too little overdraw for the pass to pay, as for a whole picture
  bool smoothPass = false;
  Layers layers;
  bool anyText = false;
};

BandPainter::BandPainter(const PaintOps& ops, TextPainter& text, Edges edges)
    : held_(std::make_unique<Held>()), text_(text), edges_(edges) {
  static_assert(bandRows == CoverMask::bandRows);
  held_->ops = &ops;
}

BandPainter::~BandPainter() = default;

void BandPainter::paint(Picture& band) {
  Held& held = *held_;
  if (!held.decided) {
    // Decided once for the whole picture (a band knows its width and height).
    const PaintOps& ops = *held.ops;
    const auto texts = std::count_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind == PaintOp::Kind::Text; });
    held.smoothPass = edges_ == Edges::Smooth && smoothPassPaints(ops) && overdrawOf(ops, band) >= overdrawWorthAPass;
    held.inOrder = edges_ == Edges::Smooth || overdrawOf(ops, band) < overdrawWorthAPass || texts >= std::numeric_limits<std::uint16_t>::max();
    if (!held.inOrder) {
      held.layers = layersOf(ops, text_);
      held.anyText = std::any_of(held.layers.begin(), held.layers.end(), [](const Layer& l) { return l.kind == Layer::Kind::Text; });
    }
    held.decided = true;
  }
  if (held.smoothPass) return paintSmoothRows(*held.ops, band, text_, band.top, band.top + band.rows - 1);
  if (held.inOrder) {
    // The raster canvas writes only the rows a band holds.
    RasterCanvas canvas(band, text_, edges_);
    return replay(*held.ops, canvas);
  }
  paintRows(held.layers, band, text_, held.anyText, band.top, band.top + band.rows - 1);
}

}  // namespace goldspiral
