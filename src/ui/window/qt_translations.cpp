// Qt's Japanese translations, installed at start.
#include "ui/window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace goldspiral {

bool installQtTranslations(QCoreApplication& app) {
  // The window is Japanese whatever the locale, so the language is named, not taken from it.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace goldspiral
