// The window's settings.
#include "ui/window/window_settings.h"

#include <QDir>
#include <QRegularExpression>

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

std::optional<int> storedInt(const QSettings& settings, const QString& key, int lowest, int highest) {
  const QString text = settings.value(key).toString().trimmed();
  // Digits with at most a minus, and few enough that they are read exactly: no sign but '-', no
  // spaces inside, no fraction or exponent.
  static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,18}$"));
  if (!integer.match(text).hasMatch()) return std::nullopt;
  const qlonglong value = text.toLongLong();
  if (value < lowest || value > highest) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<bool> storedBool(const QSettings& settings, const QString& key) {
  const QString text = settings.value(key).toString();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

QStringList recentFileList() {
  QSettings s = settings();
  s.sync();  // what another window of the program added since
  // A hand-edited or foreign list is taken only as far as the menu shows it.
  QStringList files = s.value(recentKey).toStringList();
  files.removeIf([](const QString& file) { return !QDir::isAbsolutePath(file); });  // the window keeps whole paths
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
