// GoogleTest's main for window tests: one QApplication for the whole run, with the fonts
// and application title the program sets up at start.
#include <gtest/gtest.h>

#include <QApplication>

#include "fonts/font_config.h"
#include "scratch_dir.h"
#include "ui/window/qt_translations.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The window tests run headless unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window's remembered settings go to a folder of this run, never the user's.
  qputenv("XDG_CONFIG_HOME", goldspiral::testing::scratchDir("config").string().c_str());
  goldspiral::installFontRules();
  QApplication app(argc, argv);
  QApplication::setApplicationName("goldspiral");
  goldspiral::installQtTranslations(app);
  return RUN_ALL_TESTS();
}
