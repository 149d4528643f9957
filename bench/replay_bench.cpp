// Our smooth painting beside the antialiased painters people draw such pictures with: the same
// recorded operations replayed through cairo (an ARGB32 image surface, each circle a cairo_arc
// filled, each number cairo's text in the picture's face through FreeType) and, where the window
// is built, through Qt's QPainter on a QImage (Antialiasing and TextAntialiasing), each circle at
// its exact centre and radius, each number at its exact size and place. The three paint in turn
// in each iteration (which first changing every time), so that a change in the machine's load
// falls on all; only the painting is timed, the drawing recorded once before.
//
// GOLDSPIRAL_REPLAY_PICTURES=DIR writes each painter's last picture there as PNG, to look at.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "bench_drawings.h"
#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "drawing/recorded_drawing.h"
#include "errors/user_error.h"
#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"
#include "geometry/box.h"
#include "raster/picture.h"
#include "raster/smooth_disc.h"
#include "raster/text_painter.h"
#include "visibility/visible_painter.h"

#if defined(GOLDSPIRAL_REPLAY_QT)
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#endif

namespace goldspiral {
namespace {

PaintOps recorded(const FieldTexts& texts) {
  DrawingParameters p = readParameters(texts, true);
  p.style.edges = Edges::Smooth;
  RecordingCanvas recorder;
  try {
    recordDrawing(p, recorder);
  } catch (const UserError&) {
  }
  return recorder.ops();
}

struct Rgb {
  double r, g, b;
};
Rgb rgbOf(Colour c) {
  const std::uint32_t p = pixelOf(c);
  return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0};
}

// What every replay draws, in the drawing's order: a box filled, a disc at its exact place, a
// text at its exact place with its baseline and pixels per em. Shapes with a pen or texts on a
// solid brush are not in these drawings.
struct Replayer {
  std::function<void(const CoveredBox&, Colour)> box;
  std::function<void(const Disc&, Colour)> disc;
  std::function<void(double x, double baseline, std::int64_t ppem, Colour, const std::string&)> text;
};

void replayThrough(const PaintOps& ops, FontFace& face, const Replayer& to) {
  for (const PaintOp& op : ops) {
    switch (op.kind) {
      case PaintOp::Kind::Rectangle:
        if (op.brush == BrushStyle::Solid) to.box(coveredBox(op.x1, op.y1, op.x2, op.y2), op.brushColour);
        break;
      case PaintOp::Kind::Ellipse:
        if (op.brush == BrushStyle::Solid) to.disc(exactDisc(coveredBox(op.x1, op.y1, op.x2, op.y2), op.exact), op.brushColour);
        break;
      case PaintOp::Kind::Text: {
        const TextScale scale = textScale(op.size, face);
        if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) break;
        to.text(op.x1 + double{op.exact.dx}, op.y1 + double{op.exact.dy} + static_cast<double>(scale.ascent), scale.ppem,
                op.colour, op.text);
        break;
      }
      case PaintOp::Kind::Caption: break;
    }
  }
}

// cairo on an image surface, antialiased as cairo antialiases by default (grey coverage) or at
// its best.
class CairoPainter {
 public:
  CairoPainter(const FontFile& file, cairo_antialias_t antialias) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pictureSize, pictureSize);
    cairo_ = cairo_create(surface_);
    cairo_set_antialias(cairo_, antialias);
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, file.path.c_str(), file.index, &ftFace_) == 0)
      fontFace_ = cairo_ft_font_face_create_for_ft_face(ftFace_, 0);
    if (fontFace_ != nullptr) cairo_set_font_face(cairo_, fontFace_);
  }
  ~CairoPainter() {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
    if (fontFace_ != nullptr) cairo_font_face_destroy(fontFace_);
    if (ftFace_ != nullptr) FT_Done_Face(ftFace_);
    FT_Done_FreeType(library_);
  }
  CairoPainter(const CairoPainter&) = delete;
  CairoPainter& operator=(const CairoPainter&) = delete;

  void paint(const PaintOps& ops, FontFace& face) {
    std::int64_t sizeSet = 0;
    replayThrough(ops, face,
                  {[&](const CoveredBox& b, Colour c) {
                     source(c);
                     cairo_rectangle(cairo_, double(b.left), double(b.top), double(b.right - b.left + 1), double(b.bottom - b.top + 1));
                     cairo_fill(cairo_);
                   },
                   [&](const Disc& d, Colour c) {
                     source(c);
                     cairo_new_path(cairo_);
                     cairo_arc(cairo_, d.cx, d.cy, d.r, 0, 2 * std::numbers::pi);
                     cairo_fill(cairo_);
                   },
                   [&](double x, double baseline, std::int64_t ppem, Colour c, const std::string& text) {
                     if (fontFace_ == nullptr) return;
                     if (ppem != sizeSet) cairo_set_font_size(cairo_, double(ppem)), sizeSet = ppem;
                     source(c);
                     cairo_move_to(cairo_, x, baseline);
                     cairo_show_text(cairo_, text.c_str());
                   }});
    cairo_surface_flush(surface_);
  }
  void writePng(const std::string& path) { cairo_surface_write_to_png(surface_, path.c_str()); }

 private:
  void source(Colour c) {
    const Rgb rgb = rgbOf(c);
    cairo_set_source_rgb(cairo_, rgb.r, rgb.g, rgb.b);
  }

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  FT_Library library_ = nullptr;
  FT_Face ftFace_ = nullptr;
  cairo_font_face_t* fontFace_ = nullptr;
};

#if defined(GOLDSPIRAL_REPLAY_QT)
// QPainter on a QImage in the format it paints fastest, antialiasing shapes and text.
class QtPainter {
 public:
  explicit QtPainter(const FontFile& file) : image_(pictureSize, pictureSize, QImage::Format_ARGB32_Premultiplied) {
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.path));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) family_ = families.front();
  }

  void paint(const PaintOps& ops, FontFace& face) {
    QPainter painter(&image_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    QFont font(family_);
    std::int64_t sizeSet = 0;
    const auto colourOf = [](Colour c) { return QColor::fromRgb(pixelOf(c)); };
    replayThrough(ops, face,
                  {[&](const CoveredBox& b, Colour c) {
                     painter.fillRect(QRectF(double(b.left), double(b.top), double(b.right - b.left + 1), double(b.bottom - b.top + 1)),
                                      colourOf(c));
                   },
                   [&](const Disc& d, Colour c) {
                     painter.setBrush(colourOf(c));
                     painter.drawEllipse(QPointF(d.cx, d.cy), d.r, d.r);
                   },
                   [&](double x, double baseline, std::int64_t ppem, Colour c, const std::string& text) {
                     if (family_.isEmpty()) return;
                     if (ppem != sizeSet) {
                       font.setPixelSize(static_cast<int>(ppem));
                       painter.setFont(font);
                       sizeSet = ppem;
                     }
                     painter.setPen(colourOf(c));
                     painter.drawText(QPointF(x, baseline), QString::fromStdString(text));
                     painter.setPen(Qt::NoPen);
                   }});
  }
  void writePng(const std::string& path) { image_.save(QString::fromStdString(path)); }

 private:
  QImage image_;
  QString family_;
};
#endif

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : times[times.size() / 2];
}

template <typename Paint>
double timed(Paint&& paint) {
  const auto start = std::chrono::steady_clock::now();
  paint();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Counters: each painter's median (own_ms ours, cairo_ms with cairo's default antialiasing,
// cairo_best_ms with its best, qpainter_ms), floor_ms the fastest of the others, ratio ours
// against it and times_faster its inverse.
void BM_Replay(benchmark::State& state, FieldTexts (*fields)()) {
  const PaintOps ops = recorded(fields());
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  const FontFile file = text.face().file();
  CairoPainter cairo(file, CAIRO_ANTIALIAS_DEFAULT), cairoBest(file, CAIRO_ANTIALIAS_BEST);
  std::vector<std::function<void()>> painters = {
      [&] {
        paintVisible(ops, picture, text, Edges::Smooth);
        benchmark::DoNotOptimize(picture.pixels.data());
        benchmark::ClobberMemory();
      },
      [&] { cairo.paint(ops, text.face()); },
      [&] { cairoBest.paint(ops, text.face()); },
  };
#if defined(GOLDSPIRAL_REPLAY_QT)
  QtPainter qt(file);
  painters.push_back([&] { qt.paint(ops, text.face()); });
#endif
  for (auto& paint : painters) paint();  // faces opened and glyphs cached before the timing
  std::vector<std::vector<double>> times(painters.size());
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < painters.size(); ++i) {
      const std::size_t which = (round + i) % painters.size();
      times[which].push_back(timed(painters[which]));
    }
    ++round;
  }
  const double ours = median(times[0]), viaCairo = median(times[1]), viaCairoBest = median(times[2]);
  double faster = std::min(viaCairo, viaCairoBest);
  state.counters["own_ms"] = ours;
  state.counters["cairo_ms"] = viaCairo;
  state.counters["cairo_best_ms"] = viaCairoBest;
#if defined(GOLDSPIRAL_REPLAY_QT)
  const double viaQt = median(times[3]);
  state.counters["qpainter_ms"] = viaQt;
  faster = std::min(faster, viaQt);
#endif
  state.counters["floor_ms"] = faster;
  if (faster > 0) state.counters["ratio"] = ours / faster;
  if (ours > 0) state.counters["times_faster"] = faster / ours;

  if (const char* dir = std::getenv("GOLDSPIRAL_REPLAY_PICTURES")) {
    const std::string stem = std::string(dir) + "/" + std::to_string(ops.size()) + "-";
    cairo_surface_t* ourSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.pixels.data()),
                                                                      CAIRO_FORMAT_ARGB32, picture.width, picture.height,
                                                                      picture.width * 4);
    cairo_surface_write_to_png(ourSurface, (stem + "ours.png").c_str());
    cairo_surface_destroy(ourSurface);
    cairo.writePng(stem + "cairo.png");
    cairoBest.writePng(stem + "cairo-best.png");
#if defined(GOLDSPIRAL_REPLAY_QT)
    qt.writePng(stem + "qpainter.png");
#endif
  }
}

BENCHMARK_CAPTURE(BM_Replay, default, defaultFields)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Replay, heavy, heavyRing)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace goldspiral

int main(int argc, char** argv) {
#if defined(GOLDSPIRAL_REPLAY_QT)
  // Qt's fonts need an application; no window is shown.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
