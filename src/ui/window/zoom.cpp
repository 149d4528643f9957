// Form1's zoom (表示 > 拡大, 縮小, 等倍, 全体を表示): every laid-out control and its face scaled
// together, scroll bars only where the controls do not fit, and the control with the keyboard
// kept in view.
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/window/form_layout.h"
#include "ui/window/tform1.h"

namespace goldspiral {

namespace {

// A face does not scale in proportion to its size (hinting, the least sizes of its strokes): a
// caption whose text comes out wider than its laid-out width at this zoom is narrowed to it, as
// the layout narrows it at 1, so that it runs under no field nor off the window.
void fitCaption(QLabel* caption, int width) {
  caption->adjustSize();
  QFont font = caption->font();
  for (int stretch = font.stretch() > 0 ? font.stretch() : 100; caption->width() > width && stretch > 1; --stretch) {
    font.setStretch(stretch - 1);
    caption->setFont(font);
    caption->adjustSize();
  }
}

}  // namespace

double TForm1::fittingZoom() const {
  const QSize room = scroll_->size();
  return std::min(double(room.width()) / clientWidth, double(room.height()) / clientHeight);
}

void TForm1::setZoom(double zoom) {
  zoom = std::clamp(zoom, 0.25, 4.0);
  if (std::abs(zoom - 1.0) < 0.01) zoom = 1.0;
  zoom_ = zoom;
  const auto scaled = [zoom](int v) { return static_cast<int>(std::lround(v * zoom)); };
  for (const LaidOut& l : laidOut_) {
    if (!l.widget) continue;
    if (l.pixelSize > 0) {
      QFont font = l.face;  // as laid out: a narrowing at another zoom does not stay
      font.setPixelSize(std::max(1, scaled(l.pixelSize)));
      l.widget->setFont(font);
    }
    // The choice's items are placed by their group, inside its frame, at whatever size it has.
    if (l.widget->parentWidget() != client_) continue;
    l.widget->setGeometry(scaled(l.geometry.x()), scaled(l.geometry.y()), scaled(l.geometry.width()),
                          scaled(l.geometry.height()));
    // The angle caption widens with the angle it shows, over the blank stretch of its line.
    if (l.widget == Label12) Label12->adjustSize();
    else if (auto* caption = qobject_cast<QLabel*>(l.widget.data())) fitCaption(caption, scaled(l.geometry.width()));
  }
  client_->setFixedSize(scaled(clientWidth), scaled(clientHeight));
  updateScrollBars();
  // Once the scroll bars that the new size calls for have taken their room from the view.
  QTimer::singleShot(0, this, &TForm1::showFocused);
}

void TForm1::showFocused() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !client_->isAncestorOf(focused)) return;
  // The whole control, with a little room around it (Qt's own scrolling shows only a field's
  // text cursor): what is typed must be seen, and where.
  const QRect place(focused->mapTo(client_, QPoint(0, 0)), focused->size());
  const int margin = static_cast<int>(std::lround(8 * zoom_));
  const auto bring = [margin](QScrollBar* bar, int start, int length, int shown) {
    const int seen = bar->value();
    if (start >= seen && start + length <= seen + shown) return;  // in view already: left where it is
    if (start < seen || length + 2 * margin > shown) bar->setValue(start - margin);
    else bar->setValue(start + length + margin - shown);
  };
  const QSize shown = scroll_->viewport()->size();
  bring(scroll_->horizontalScrollBar(), place.x(), place.width(), shown.width());
  bring(scroll_->verticalScrollBar(), place.y(), place.height(), shown.height());
}

void TForm1::updateScrollBars() {
  // The window manager may round the window's size down by a device pixel (at 150 %, 811 laid-out
  // pixels are 1216.5): what counts is whether the controls fit, not the last pixel of margin.
  QRect used;
  for (const LaidOut& l : laidOut_)
    if (l.widget && l.widget->parentWidget() == client_) used |= l.widget->geometry();
  const QSize room = scroll_->size();
  const bool fits = room.width() > used.right() && room.height() > used.bottom();
  const Qt::ScrollBarPolicy policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  scroll_->setHorizontalScrollBarPolicy(policy);
  scroll_->setVerticalScrollBarPolicy(policy);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_ && event->type() == QEvent::Resize) updateScrollBars();
  if (auto* field = qobject_cast<QLineEdit*>(watched); field != nullptr && stepField(field, event)) return true;
  if (qobject_cast<QLineEdit*>(watched) != nullptr && takeFileDrop(event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace goldspiral
