// The error box.
#include "ui/error_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include "errors/full_stop.h"

namespace goldspiral {
namespace {

// Qt's box wraps a long text at half the screen's width, anywhere in a path or a Japanese
// word. This one widens to the longest line instead, as far as the screen allows, and past
// that breaks only at blanks.
class ErrorBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    widen();
  }

 private:
  void widen() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) return;
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const int room = shown != nullptr ? shown->availableGeometry().width() * 9 / 10 - (width() - label->width()) : 1000;
    int longest = 0;
    for (const QString& line : label->text().split('\n')) longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    if (longest <= label->width()) return;
    label->setWordWrap(longest > room);
    label->setMinimumWidth(std::min(longest, room) + 1);
    setFixedSize(QSize(16777215, 16777215));
    setMinimumSize(0, 0);
    adjustSize();
    setFixedSize(sizeHint().expandedTo(size()));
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
