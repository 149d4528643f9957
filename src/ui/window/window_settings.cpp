// The window's settings.
#include "ui/window/window_settings.h"

namespace goldspiral {

QSettings settings() { return QSettings(QStringLiteral("goldspiral"), QStringLiteral("goldspiral")); }

QStringList recentFileList() { return settings().value(recentKey).toStringList(); }

void addRecentFile(const QString& path) {
  QStringList files = recentFileList();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > recentMost) files.removeLast();
  settings().setValue(recentKey, files);
}

}  // namespace goldspiral
