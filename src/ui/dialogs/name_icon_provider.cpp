// Icons by name.
#include "ui/dialogs/name_icon_provider.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

namespace goldspiral {

// Each kind gets the style's standard icon; File leaves the switch and takes the plain file icon
// below, as does any kind the switch does not name.
QIcon NameIconProvider::icon(IconType type) const {
  QStyle* style = QApplication::style();
  switch (type) {
    case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
    case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder: return style->standardIcon(QStyle::SP_DirIcon);
    case File: break;
  }
  return style->standardIcon(QStyle::SP_FileIcon);
}

// isDir() and isRoot() ask the file system what a name is (stat), which opens nothing.
QIcon NameIconProvider::icon(const QFileInfo& info) const {
  // A root is also a directory, so it is tested first and shows as a drive.
  if (info.isRoot()) return icon(Drive);
  if (info.isDir()) return icon(Folder);
  // MatchExtension picks the type from the name alone. The theme's icon for that type comes first,
  // then its generic one, then the plain file icon.
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  const QIcon themed = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  return themed.isNull() ? icon(File) : themed;
}

QString NameIconProvider::type(const QFileInfo& info) const {
  // Roots and folders get fixed names; any other file gets the type's description.
  if (info.isRoot()) return QString::fromUtf8("ドライブ");
  if (info.isDir()) return QString::fromUtf8("フォルダー");
  return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
}

NameIconProvider* nameIconProvider() {
  // One provider is made on the first call and lives to program exit, so every dialog can keep the
  // pointer.
  static NameIconProvider provider;
  return &provider;
}

void useNamesOnly(QFileDialog& dialog) {
  // The icon provider applies only to Qt's own dialog, so the native one is turned off first.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setIconProvider(nameIconProvider());
}

}  // namespace goldspiral
