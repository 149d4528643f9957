// Icons for the file dialogs from names alone: a folder, or a file's type as its extension
// says. A file's contents are never read, so a device, a pipe or /proc/kmsg cannot hang a dialog.
#pragma once

#include <QAbstractFileIconProvider>
#include <QFileDialog>

namespace goldspiral {

class NameIconProvider : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

// The provider every file dialog of the window uses (one for the whole program).
NameIconProvider* nameIconProvider();

// A non-native file dialog that never looks inside files to show them.
void useNamesOnly(QFileDialog& dialog);

}  // namespace goldspiral
