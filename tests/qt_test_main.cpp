// GoogleTest's main for window tests: one QApplication for the whole run, with the fonts
// and application title the program sets up at start.
#include <gtest/gtest.h>

#include <QApplication>

#include "fonts/font_config.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The window tests run headless unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  goldspiral::installFontRules();
  QApplication app(argc, argv);
  QApplication::setApplicationName("goldspiral");
  return RUN_ALL_TESTS();
}
