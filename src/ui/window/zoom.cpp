// Form1's zoom (表示 > 拡大, 縮小, 等倍, 全体を表示): every laid-out control and its face scaled
// together, and scroll bars only where the controls do not fit.
#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "ui/window/form_layout.h"
#include "ui/window/tform1.h"

namespace goldspiral {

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
      QFont font = l.widget->font();
      font.setPixelSize(std::max(1, scaled(l.pixelSize)));
      l.widget->setFont(font);
    }
    l.widget->setGeometry(scaled(l.geometry.x()), scaled(l.geometry.y()), scaled(l.geometry.width()),
                          scaled(l.geometry.height()));
    if (auto* caption = qobject_cast<QLabel*>(l.widget.data())) caption->adjustSize();
  }
  client_->setFixedSize(scaled(clientWidth), scaled(clientHeight));
  updateScrollBars();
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
