// Painting the picture without copying it.
#include "ui/widgets/picture_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace goldspiral {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

namespace {

// The squares of the checkerboard under a transparent picture, in the view's pixels.
constexpr int checkerSquare = 8;

void paintCheckerboard(QPainter& painter, const QRect& area) {
  painter.fillRect(area, QColor(255, 255, 255));
  const QColor grey(204, 204, 204);
  // White at the top-left corner, grey beside it and below it.
  for (int y = area.top(), row = 0; y <= area.bottom(); y += checkerSquare, ++row)
    for (int x = area.left() + (row % 2 == 0 ? checkerSquare : 0); x <= area.right(); x += 2 * checkerSquare)
      painter.fillRect(QRect(x, y, checkerSquare, checkerSquare).intersected(area), grey);
}

}  // namespace

void PictureView::showPicture(const Picture* picture, bool alpha) {
  alpha_ = alpha;
  image_ = imageOf(*picture, alpha);
  update();
}

void PictureView::showSharp(std::shared_ptr<const Picture> sharp, double ratio) {
  sharpImage_ = QImage();
  sharp_ = std::move(sharp);
  sharpRatio_ = sharp_ ? ratio : 1.0;
  askedRatio_ = ratio;
  if (sharp_) {
    sharpImage_ = imageOf(*sharp_, alpha_);
    // Its logical size is the picture's: painted 1:1 on the screen's pixels.
    sharpImage_.setDevicePixelRatio(static_cast<qreal>(sharp_->width) / image_.width());
  }
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;  // the window colour shows through
  const double ratio = devicePixelRatioF();
  if (ratio != askedRatio_) {
    askedRatio_ = ratio;
    emit ratioChanged(ratio);  // meanwhile, what there is is scaled
  }
  const QImage& image = shown();
  QPainter painter(this);
  if (alpha_) paintCheckerboard(painter, rect());
  if (size() != image.deviceIndependentSize().toSize() || image.devicePixelRatio() != ratio)
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  pressedAt_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
    pressed_ = false;
    if (!image_.isNull()) emit dragStarted();
  }
  QWidget::mouseMoveEvent(event);
}

}  // namespace goldspiral
