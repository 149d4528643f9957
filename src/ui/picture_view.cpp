// Painting the picture without copying it.
#include "ui/picture_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace goldspiral {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::showPicture(const Picture* picture) {
  // Pixels are 0xFFRRGGBB, exactly Qt's RGB32 layout.
  image_ = QImage(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width, picture->height,
                  picture->width * 4, QImage::Format_RGB32);
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;  // the window colour shows through
  QPainter painter(this);
  // Smooth scaling only when the view's size differs from the image's.
  if (size() != image_.size()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image_);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms a drag; any other button disarms it.
  pressed_ = event->button() == Qt::LeftButton;
  pressedAt_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
    // Disarming at the threshold gives at most one dragStarted per press. Without an image, no
    // drag starts.
    pressed_ = false;
    if (!image_.isNull()) emit dragStarted();
  }
  QWidget::mouseMoveEvent(event);
}

}  // namespace goldspiral
