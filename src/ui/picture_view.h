// Image1: shows the picture the drawing paints, or nothing (the window colour) before it exists;
// at another zoom than 1 the picture is scaled to the view.
#pragma once

#include <QImage>
#include <QWidget>

#include "raster/picture.h"

namespace goldspiral {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // The picture to show from now on; it stays owned by the caller and must outlive the view.
  void showPicture(const Picture* picture);
  // The picture's pixels as an image that shares them (no copy); null before the first drawing.
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 signals:
  // The left button pressed on the picture moved far enough to start a drag.
  void dragStarted();

 private:
  QImage image_;
  QPoint pressedAt_;
  bool pressed_ = false;
};

}  // namespace goldspiral
