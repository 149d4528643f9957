// The faults a user meets in the window, tried on a real X display with a window manager
// (tests/with_xvfb.sh): error boxes that must fit the screen and give the keyboard back.
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include "real_display.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// A file dropped from another program onto `target` (the picture, a field, the form).
void dropFile(QWidget* target, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

void clickAt(QPoint global) {
  QProcess::execute("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y())});
  QTest::qWait(100);
  QProcess::execute("xdotool", {"click", "1"});
}

// A box for a long value or a long path: inside the screen, its button on the screen and
// answering a real click or key, the words of the reason in it, and afterwards the main window
// active with the keyboard in the field that had it.
TEST_F(RealDisplay, ErrorBoxesFitTheScreenAndGiveTheKeyboardBack) {
  const fs::path dir = scratchDir("real_boxes");
  fs::path deep = dir;
  for (int i = 0; i < 30; ++i) deep /= "a-folder-of-pictures-with-a-rather-long-name-" + std::to_string(i);
  fs::create_directories(deep);
  const fs::path notAPicture = deep / "notes.png";
  writeText(notAPicture, "these are notes, not a picture");
  enum class Close { Mouse, Key, KeyAfterClickingTheWindow };
  const struct {
    const char* what;
    std::function<void()> raise;  // makes the command that fails
    Close close;
    const char* words;  // a part of the message that must show
  } cases[] = {
      {"200000 digits", [&] { form->Edit1->setText(QString(200000, '7') + "x"); form->Button1->click(); }, Close::Mouse,
       "は整数ではありません"},
      {"12345 x 300", [&] { form->Edit1->setText(QString("12345 ").repeated(300)); form->Button1->click(); }, Close::Key,
       "は整数ではありません"},
      {"a long path dropped", [&] { dropFile(form.get(), QString::fromStdString(notAPicture.string())); }, Close::Mouse,
       "no goldspiral recipe in this"},
      {"a long path, the window clicked while the box is up",
       [&] { dropFile(form.get(), QString::fromStdString(notAPicture.string())); }, Close::KeyAfterClickingTheWindow,
       "no goldspiral recipe in this"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->Edit1->setText("400");
    form->Edit3->setText("40");
    form->Edit3->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
    QString text;
    bool boxOnScreen = false, buttonOnScreen = false, sawBox = false;
    // Watched from the box's own event loop, whenever the command gets to raising it.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || sawBox) return;
      sawBox = true;
      watch.stop();
      if (!QTest::qWaitForWindowExposed(box, 5000)) return;
      QTest::qWait(400);  // mapped, framed and placed by the window manager
      text = box->findChild<QLabel*>("qt_msgbox_label")->text();
      const QRect room = box->screen()->availableGeometry();
      boxOnScreen = room.contains(box->frameGeometry());
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
      buttonOnScreen = room.contains(button);
      if (c.close == Close::Mouse) {
        clickAt(button.center());
      } else {
        if (c.close == Close::KeyAfterClickingTheWindow) {
          clickAt(form->Image1->mapToGlobal(QPoint(40, 40)));
          QTest::qWait(300);
          box->activateWindow();
          (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
        }
        typeKeys({"Return"});
      }
      if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000)) box->done(0);
    });
    watch.start();
    c.raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sawBox && QApplication::activeModalWidget() == nullptr; }, 10000));
    EXPECT_TRUE(boxOnScreen);
    EXPECT_TRUE(buttonOnScreen);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("…")));  // the value or the path cut, the words around it kept
    EXPECT_LE(text.size(), 1100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
    typeKeys({"End", "9"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Edit3->text() == "409"; }, 2000)) << form->Edit3->text().toStdString();
  }
}

}  // namespace
}  // namespace goldspiral::testing
