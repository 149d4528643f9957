// The window on a real X display with a window manager (tests/with_xvfb.sh starts both), and
// keys typed as the X server's own.
#pragma once

#include <QProcess>
#include <QStringList>

#include "requirement.h"
#include "window_fixture.h"

namespace goldspiral::testing {

struct RealDisplay : WindowFixture {
  void SetUp() override {
    GOLDSPIRAL_NEED(QGuiApplication::platformName() == "xcb", "an X display and a window manager (tests/with_xvfb.sh)");
    // A window manager on a busy machine may take its time to map and activate the window.
    // A window mapped while the window manager still starts up may never be shown: shown again.
    bool exposed = false;
    for (int attempt = 0; attempt < 3 && !exposed; ++attempt) {
      form->hide();
      form->show();
      exposed = QTest::qWaitForWindowExposed(form.get(), 5000);
    }
    ASSERT_TRUE(exposed);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 20000));
    QTest::qWait(300);  // the window manager has placed and framed the window
  }
};

// Keys sent as the X server's own, to whichever window has the keyboard.
inline void typeKeys(const QStringList& keys) {
  QProcess::execute("xdotool", QStringList{"key", "--delay", "40"} + keys);
}

}  // namespace goldspiral::testing
