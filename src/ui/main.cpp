// goldspiral: start-up of the window program.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "canvas/font_config.h"
#include "ui/application_title.h"
#include "ui/tform1.h"

namespace {

// Qt aborts when no display can be reached; say so plainly instead.
bool displayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  if (!displayReachable()) {
    std::fprintf(stderr,
                 "goldspiral: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Start it from a desktop session, or draw without a window: goldspiral-render -o picture.bmp\n");
    return 1;
  }
  goldspiral::installFontRules();  // before Qt asks fontconfig for the window's font
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(goldspiral::applicationTitle(argc > 0 ? argv[0] : "")));
  QApplication::setDesktopFileName(GOLDSPIRAL_APP_ID);
  goldspiral::TForm1 form;
  form.show();
  return app.exec();
}
