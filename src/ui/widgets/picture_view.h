// Image1: shows the picture the drawing paints, or nothing (the window colour) before it exists;
// at another zoom than 1 the picture is scaled to the view. On a screen of a device pixel ratio
// above 1 it shows the same drawing made at the screen's pixels, at the picture's logical size.
// A picture without a background shows over a checkerboard, as image editors show transparency.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "raster/picture.h"

namespace goldspiral {

// A whole picture's pixels as an image, not copied: they are 0xFFRRGGBB, exactly Qt's RGB32, or
// with `alpha` 0xAARRGGBB, Qt's ARGB32.
inline QImage imageOf(const Picture& picture, bool alpha = false) {
  return QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                picture.width * 4, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // The picture to show from now on; it stays owned by the caller and must outlive the view.
  // With `alpha` its pixels carry alpha (a drawing without a background) and a checkerboard
  // shows where they are transparent.
  void showPicture(const Picture* picture, bool alpha = false);
  bool showsAlpha() const { return alpha_; }
  // The picture's pixels as an image that shares them (no copy); null before the first drawing.
  const QImage& image() const { return image_; }
  // The drawing made for a screen of this device pixel ratio, shown instead of the picture from
  // now on; null (or a ratio of 1) shows the picture itself.
  void showSharp(std::shared_ptr<const Picture> sharp, double ratio);
  // What is painted: the sharp drawing, its device pixel ratio set, or the picture.
  const QImage& shown() const { return sharp_ ? sharpImage_ : image_; }
  // The device pixel ratio the shown drawing was made for.
  double shownRatio() const { return sharp_ ? sharpRatio_ : 1.0; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 signals:
  // The left button pressed on the picture moved far enough to start a drag.
  void dragStarted();
  // The view is painted at another device pixel ratio than its drawing was made for (the window
  // moved to another screen): the drawing should be made again for it.
  void ratioChanged(double ratio);

 private:
  QImage image_;
  std::shared_ptr<const Picture> sharp_;
  QImage sharpImage_;
  double sharpRatio_ = 1.0;
  bool alpha_ = false;
  double askedRatio_ = 1.0;  // the ratio last asked for, so that one change asks once
  QPoint pressedAt_;
  bool pressed_ = false;
};

}  // namespace goldspiral
