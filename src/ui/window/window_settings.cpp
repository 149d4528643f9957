// The window's settings.
#include "ui/window/window_settings.h"

namespace goldspiral {

QSettings settings() { return QSettings(QStringLiteral("goldspiral"), QStringLiteral("goldspiral")); }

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

void removeRecentFile(const QString& path) {
  QStringList files = recentFileList();
  files.removeAll(path);
  settings().setValue(recentKey, files);
}

void clearRecentFiles() { settings().remove(recentKey); }

void addRecentFile(const QString& path) {
  QStringList files = recentFileList();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > recentMost) files.removeLast();
  settings().setValue(recentKey, files);
}

}  // namespace goldspiral
