// A shown main window for a test, and a watcher that answers the error box it raises.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/window/tform1.h"

namespace goldspiral::testing {

// The window's settings as this test run keeps them (in a folder of its own, never the user's).
inline QSettings storedSettings() { return QSettings(QStringLiteral("goldspiral"), QStringLiteral("goldspiral")); }

// What error boxes came up while it watched; each is read and closed with its OK button.
class ErrorBoxWatcher {
 public:
  struct Seen {
    QString caption, text;
    QMessageBox::Icon icon;
    int buttons;
    bool applicationModal;
  };

  ErrorBoxWatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen.push_back({box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
                      box->windowModality() == Qt::ApplicationModal});
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start();
  }

  std::vector<Seen> seen;

 private:
  QTimer timer_;
};

// Answers the dialogs a command opens, one step at a time: each step is tried on the active
// modal window every few milliseconds until it says it is done. Steps run from the dialogs' own
// event loops, so a question a dialog asks inside its accept() is answered too.
class ModalScript {
 public:
  using Step = std::function<bool(QWidget* modal)>;
  explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (next_ < steps_.size() && modal != nullptr && steps_[next_](modal)) ++next_;
    });
    timer_.start();
  }
  bool finished() const { return next_ == steps_.size(); }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QTimer timer_;
};

struct WindowFixture : ::testing::Test {
  std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

  void SetUp() override {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Shortcuts such as Alt+C reach only the active window.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  std::uint32_t pixel(int x, int y) const { return form->picture()->at(x, y); }
  void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2)); }
};

// The renderer's command line for the window's fields as they stand.
inline std::vector<std::string> rendererFieldsOf(const TForm1& form) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < fieldCount;) {
    std::string value = form.edit(fieldTable[i].field)->text().toStdString();
    std::size_t next = i + 1;
    for (; next < fieldCount && std::string(fieldTable[next].option) == fieldTable[i].option; ++next) {
      value += ',';
      value += form.edit(fieldTable[next].field)->text().toStdString();
    }
    std::string arg = fieldTable[i].option;
    arg += '=';
    arg += value;
    args.push_back(arg);
    i = next;
  }
  args.push_back(form.RadioGroup1->itemIndex() == 0 ? "--numbers=on" : "--numbers=off");
  return args;
}

constexpr std::uint32_t black = 0xFF000000u, red = 0xFFFF0000u, white = 0xFFFFFFFFu;

}  // namespace goldspiral::testing
