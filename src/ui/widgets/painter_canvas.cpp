// Painting a recorded drawing with QPainter.
#include "ui/widgets/painter_canvas.h"

#include <algorithm>

#include "fonts/font_config.h"

namespace goldspiral {
namespace {

// Colours are blue x 65536 + green x 256 + red.
QColor toQColor(Colour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace

QRectF PainterCanvas::prepare(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const double left = std::min(x1, x2), top = std::min(y1, y2), right = std::max(x1, x2), bottom = std::max(y1, y2);
  painter_.setBrush(brushStyle() == BrushStyle::Solid ? QBrush(toQColor(brushColour())) : QBrush(Qt::NoBrush));
  if (penStyle() == PenStyle::Clear) {
    painter_.setPen(Qt::NoPen);
    return {left, top, right - left - 1, bottom - top - 1};  // less the right column and bottom row
  }
  painter_.setPen(QPen(toQColor(penColour()), 1));
  return {left + 0.5, top + 0.5, right - left - 1, bottom - top - 1};
}

void PainterCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  painter_.drawRect(prepare(x1, y1, x2, y2));
}

void PainterCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  painter_.drawEllipse(prepare(x1, y1, x2, y2));
}

void PainterCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  QFont font(QString::fromUtf8(pictureFontFamily));
  // Points at the picture's 96 pixels per inch; a negative size is the whole cell's height.
  const int points = fontSize() == 0 ? 8 : fontSize();
  font.setPixelSize(std::max(1, points > 0 ? points * 96 / 72 : -points));
  painter_.setFont(font);
  painter_.setPen(toQColor(fontColour()));
  const QFontMetricsF metrics(font, painter_.device());
  painter_.drawText(QPointF(x, y + metrics.ascent()), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace goldspiral
