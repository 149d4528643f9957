// The error box.
#include "ui/dialogs/error_box.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "errors/full_stop.h"

namespace goldspiral {
namespace {

// Qt's box wraps a text longer than half the screen's width, anywhere the line breaker allows:
// inside a path, after each of its hyphens and slashes. This one is as wide as its longest line
// where the screen has room for it, and wraps only a line wider than that. Qt lays the box out
// again whenever its layout is asked for (the window manager's mapping and moves among them):
// the width is set again after each time.
class ErrorBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) keepWords();
    return handled;
  }
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    keepWords();
  }

 private:
  void keepWords() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) return;
    int longest = 0;
    for (const QString& line : label->text().split('\n'))
      longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const int around = width() - label->contentsRect().width();  // the icon, margins and spacing
    const int room = shown != nullptr ? shown->availableGeometry().width() * 9 / 10 - around : longest;
    const bool wrap = longest > room;
    const int wanted = std::min(longest, room) + 1;
    if (label->wordWrap() == wrap && label->contentsRect().width() >= wanted) return;  // as it should be
    label->setWordWrap(wrap);
    label->setMinimumWidth(wanted + label->width() - label->contentsRect().width());
    const int boxWidth = wanted + around;
    const int boxHeight = std::max(height(), label->heightForWidth(label->minimumWidth()) + (height() - label->height()));
    setFixedSize(boxWidth, wrap ? boxHeight : std::max(sizeHint().height(), height()));
  }
};

}  // namespace

void showErrorBox(QWidget* parent, const std::string& message) {
  ErrorBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromStdString(withFullStop(message)),
               QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace goldspiral
