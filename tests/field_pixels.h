// Whether a field shows its text whole, judged by what the field paints rather than by a
// reckoning of its room: the text's pixels at the field's laid-out width must be all those the
// same field paints when it is wide enough for any text.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <string>
#include <utility>

#include "scratch_dir.h"

namespace goldspiral::testing {

// Where the field's text shows, as it paints it now: the pixels that differ from the same field
// painted empty, in their colours; transparent elsewhere.
inline QImage textPixels(QLineEdit* edit) {
  const QString text = edit->text();
  const int cursor = edit->cursorPosition();
  const QImage withText = edit->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  edit->setText(QString());
  const QImage empty = edit->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  edit->setText(text);
  edit->setCursorPosition(cursor);
  QImage pixels(withText.size(), QImage::Format_ARGB32);
  pixels.fill(Qt::transparent);
  for (int y = 0; y < withText.height(); ++y)
    for (int x = 0; x < withText.width(); ++x)
      if (withText.pixel(x, y) != empty.pixel(x, y)) pixels.setPixel(x, y, withText.pixel(x, y));
  return pixels;
}

// The columns that hold any of the text's pixels, or an empty range.
inline std::pair<int, int> textColumns(const QImage& pixels) {
  int first = pixels.width(), last = -1;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      if (qAlpha(pixels.pixel(x, y)) != 0) first = std::min(first, x), last = std::max(last, x);
  return {first, last};
}

// The field, as it stands (its text, font, style and caret), shows every pixel of its text:
// nothing is cut off at an edge. The text may sit a few pixels off its place where the field
// scrolled it (the caret at the end of a text that fills it), as long as none of it is lost. On
// failure the two pictures are written to a folder named in the message.
inline ::testing::AssertionResult showsTextWhole(QLineEdit* edit) {
  const QImage shown = textPixels(edit);
  const QRect laidOut = edit->geometry();
  edit->resize(laidOut.width() + 400, laidOut.height());
  const QImage whole = textPixels(edit);
  edit->setGeometry(laidOut);
  const auto [shownFirst, shownLast] = textColumns(shown);
  const auto [wholeFirst, wholeLast] = textColumns(whole);
  const int scrolled = wholeFirst - shownFirst;
  QImage placed(shown.size(), QImage::Format_ARGB32);  // the whole text where the field put it
  placed.fill(Qt::transparent);
  {
    QPainter painter(&placed);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(-scrolled, 0, whole);
  }
  const bool inside = wholeLast - scrolled < shown.width() && wholeFirst - scrolled >= 0;
  if (wholeLast >= 0 && inside && placed == shown) return ::testing::AssertionSuccess();
  // Kept after the run, for a look at what went wrong.
  const fs::path dir = fs::path(::testing::TempDir()) / ("field_pixels." + std::to_string(getpid())) /
                       edit->objectName().toStdString();
  fs::create_directories(dir);
  shown.save(QString::fromStdString((dir / "shown.png").string()));
  whole.save(QString::fromStdString((dir / "whole.png").string()));
  return ::testing::AssertionFailure() << edit->objectName().toStdString() << " shows \""
                                       << edit->text().toStdString() << "\" cut (columns " << shownFirst << "-"
                                       << shownLast << " of a text " << wholeLast - wholeFirst + 1
                                       << " wide); see " << dir.string();
}

}  // namespace goldspiral::testing
