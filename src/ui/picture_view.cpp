// Painting the picture without copying it.
#include "ui/picture_view.h"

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
  painter.drawImage(QRect(0, 0, image_.width(), image_.height()), image_);
}

}  // namespace goldspiral
