// What the window keeps between runs, in QSettings. The fields are not among it: they start at
// their defaults.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace goldspiral {

QSettings settings();

// Writes what `change` sets, at once; false where the settings cannot be written (a read-only
// file, a folder that cannot be made or written): the change then lasts this run only.
bool storeSettings(const std::function<void(QSettings&)>& change);
// What the status line says when they cannot, naming their file.
QString settingsRefusal();

// What a hand-edited or foreign settings file holds is taken only where it is what the window
// writes: a whole number in [lowest, highest] (never one wrapped into it from beyond), a yes or
// no; nothing otherwise, and the caller's default stands.
std::optional<int> storedInt(const QSettings& settings, const QString& key, int lowest, int highest);
std::optional<bool> storedBool(const QSettings& settings, const QString& key);

inline const QString saveFolderKey = QStringLiteral("save/folder");
inline const QString openFolderKey = QStringLiteral("open/folder");
inline const QString livePreviewKey = QStringLiteral("view/live");
inline const QString recentKey = QStringLiteral("recent/files");
inline constexpr int recentMost = 8;

// The recently opened and exported files, the newest first, as the settings hold them now (another
// window may have added to them), no more than recentMost.
QStringList recentFileList();
// A file that no longer opens leaves the list; 一覧を消去 empties it. Each is false where the
// settings cannot be written.
bool removeRecentFile(const QString& path);
bool clearRecentFiles();
// The file becomes the newest of them; the oldest beyond recentMost are forgotten.
bool addRecentFile(const QString& path);

}  // namespace goldspiral
