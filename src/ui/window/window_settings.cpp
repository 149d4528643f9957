// The window's settings.
#include "ui/window/window_settings.h"

#include <QDir>

namespace goldspiral {

QSettings settings() { return QSettings(QStringLiteral("goldspiral"), QStringLiteral("goldspiral")); }

bool storeSettings(const std::function<void(QSettings&)>& change) {
  QSettings s = settings();
  change(s);
  s.sync();
  return s.status() == QSettings::NoError;
}

QString settingsRefusal() {
  return QString::fromUtf8("設定を保存できません: %1 に書き込めません (この実行のあいだだけ覚えています)")
      .arg(QDir::toNativeSeparators(settings().fileName()));
}

QStringList recentFileList() {
  QSettings s = settings();
  s.sync();  // what another window of the program added since
  // A hand-edited or foreign list is taken only as far as the menu shows it.
  QStringList files = s.value(recentKey).toStringList();
  files.removeAll(QString());
  files.removeDuplicates();
  while (files.size() > recentMost) files.removeLast();
  return files;
}

bool removeRecentFile(const QString& path) {
  QStringList files = recentFileList();
  files.removeAll(path);
  return storeSettings([&](QSettings& s) { s.setValue(recentKey, files); });
}

bool clearRecentFiles() {
  return storeSettings([](QSettings& s) { s.remove(recentKey); });
}

bool addRecentFile(const QString& path) {
  QStringList files = recentFileList();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > recentMost) files.removeLast();
  return storeSettings([&](QSettings& s) { s.setValue(recentKey, files); });
}

}  // namespace goldspiral
