// goldspiral: start-up of the window program.
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>

#include "fonts/font_config.h"
#include "ui/window/application_title.h"
#include "ui/window/display_check.h"
#include "ui/window/qt_translations.h"
#include "ui/window/tform1.h"

namespace {

bool waylandPluginInstalled() {
  const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/";
  return QFileInfo::exists(platforms + "libqwayland-generic.so") || QFileInfo::exists(platforms + "libqwayland-egl.so");
}

}  // namespace

int main(int argc, char** argv) {
  // Where QT_QPA_PLATFORM names a platform, it is the user's choice; otherwise the display is
  // chosen here, so that an unreachable one is a message rather than Qt's abort.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    const goldspiral::DisplayChoice display = goldspiral::chooseDisplay(waylandPluginInstalled());
    if (display.platform.empty()) {
      std::fprintf(stderr,
                   "goldspiral: %s。\n"
                   "デスクトップのセッションから起動するか、ウィンドウなしで描いてください: goldspiral-render -o picture.bmp\n",
                   display.problem.c_str());
      return 1;
    }
    qputenv("QT_QPA_PLATFORM", display.platform.c_str());
  }
  goldspiral::installFontRules();  // before Qt asks fontconfig for the window's font
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(goldspiral::applicationTitle(argc > 0 ? argv[0] : "")));
  QApplication::setDesktopFileName(GOLDSPIRAL_APP_ID);
  goldspiral::installQtTranslations(app);
  goldspiral::TForm1 form;
  form.show();
  return app.exec();
}
