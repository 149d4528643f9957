// The error box.
#include "ui/dialogs/error_box.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "drawing/drawing_errors.h"
#include "errors/full_stop.h"
#include "errors/shown_text.h"

namespace goldspiral {
namespace {

// However long a message grows (a path at the system's limit, reasons beside it), the box shows
// no more than this many characters of it: on any screen a box of them keeps its button in sight.
// A longer one loses its middle, so that the start of what it names and the reason at its end
// both show.
constexpr std::size_t mostShownCharacters = 1000;

std::string cutToShow(const std::string& text) {
  std::vector<std::size_t> starts;  // where each UTF-8 character starts
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() <= mostShownCharacters) return text;
  const std::size_t head = mostShownCharacters * 2 / 5, tail = mostShownCharacters - head;
  return text.substr(0, starts[head]) + "…" + text.substr(starts[starts.size() - tail]);
}

// Qt's box wraps a text longer than half the screen's width, anywhere the line breaker allows:
// inside a path, after each of its hyphens and slashes. This one is as wide as its longest line
// where the screen has room for it, and wraps only a line wider than that. Qt lays the box out
// again whenever its layout is asked for (the window manager's mapping and moves among them):
// the width is set again after each time, and the box is kept inside the screen.
class ErrorBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) keepWords();
    // The window manager places the box after it is shown, centred over the window it belongs to,
    // which may put its edge past the screen's.
    if (event->type() == QEvent::Move) keepOnScreen();
    return handled;
  }
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    keepWords();
  }

 private:
  const QScreen* shownOn() const { return screen() != nullptr ? screen() : QGuiApplication::primaryScreen(); }

  void keepWords() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) return;
    int longest = 0;
    for (const QString& line : label->text().split('\n'))
      longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    const QScreen* shown = shownOn();
    // The icon, margins and spacing beside the text: what lies left of it, its own margins, and
    // the layout's margin right of it. (Not the box's width less the label's: the box's own
    // sizing caps its width, at 1000 pixels or less, below a label that was made wider.)
    const int right = layout() != nullptr ? layout()->contentsMargins().right() : 0;
    const int around = label->x() + (label->width() - label->contentsRect().width()) + right;
    const int room = shown != nullptr ? shown->availableGeometry().width() * 9 / 10 - around : longest;
    const bool wrap = longest > room;
    const int wanted = std::min(longest, room) + 1;
    if (label->wordWrap() != wrap || label->contentsRect().width() < wanted || width() < wanted + around) {
      label->setWordWrap(wrap);
      label->setMinimumWidth(wanted + label->width() - label->contentsRect().width());
      const int boxWidth = wanted + around;
      const int boxHeight =
          std::max(height(), label->heightForWidth(label->minimumWidth()) + (height() - label->height()));
      setFixedSize(boxWidth, wrap ? boxHeight : std::max(sizeHint().height(), height()));
    }
    keepOnScreen();
  }

  // A box the window manager placed partly off the screen (or centred over a window that is)
  // comes back inside it, its button with it.
  void keepOnScreen() {
    const QScreen* shown = shownOn();
    if (shown == nullptr || !isVisible()) return;
    const QRect room = shown->availableGeometry();
    const QRect frame = frameGeometry();
    if (room.contains(frame)) return;
    const int left = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1));
    const int top = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1));
    move(pos() + QPoint(left - frame.left(), top - frame.top()));
  }
};

// The window the box was shown over takes the keyboard back. A window manager may still be
// busy with the box's unmapping, or may have given the keyboard to no window when the user
// clicked the blocked window while the box was up: asked again a little later while none of
// ours holds it.
void giveTheKeyboardBack(QWidget* parent) {
  QPointer<QWidget> window = parent != nullptr ? parent->window() : nullptr;
  if (!window || !window->isVisible()) return;
  const auto activate = [window] {
    if (!window || !window->isVisible() || QApplication::activeModalWidget() != nullptr) return;
    if (QApplication::activeWindow() == window) return;
    window->raise();
    window->activateWindow();
  };
  activate();
  for (const int delay : {50, 200, 600}) QTimer::singleShot(delay, window, activate);
}

}  // namespace

std::string shownMessage(const std::exception& error) {
  if (const auto* conversion = dynamic_cast<const ConversionError*>(&error))
    return ConversionError(shownValue(conversion->text)).what();
  return error.what();
}

void showErrorBox(QWidget* parent, const std::string& message) {
  {
    ErrorBox box(QMessageBox::Critical, QApplication::applicationName(),
                 QString::fromStdString(cutToShow(withFullStop(message))), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
  giveTheKeyboardBack(parent);
}

void showErrorBox(QWidget* parent, const std::exception& error) { showErrorBox(parent, shownMessage(error)); }

}  // namespace goldspiral
