// The save dialog: Qt's own file dialog with no file types, no default extension and no
// question before an existing file is replaced.
#include "ui/dialogs/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "ui/dialogs/name_icon_provider.h"

namespace goldspiral {

bool SaveDialog::execute(QWidget* parent) {
  const std::optional<QString> chosen = ask(parent, fileName_);
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

void prefillName(QFileDialog& dialog, const QString& name) {
  if (name.isEmpty()) return;
  const QFileInfo info(name);
  if (info.isAbsolute() && info.absoluteDir().exists()) {
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    return;
  }
  // A folder that is gone (the name of a failed save): the dialog would cut the name down to
  // what follows its own folder; the box gets the whole name instead, which it accepts as it is.
  dialog.selectFile(name);
  if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(name);
}

std::optional<QString> SaveDialog::ask(QWidget* parent, const QString& prefill) {
  QFileDialog dialog(parent);
  dialog.setObjectName("SaveDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
  useNamesOnly(dialog);
  dialog.setSizeGripEnabled(true);
  if (prefill.isEmpty() && !startFolder_.isEmpty() && QFileInfo(startFolder_).isDir()) dialog.setDirectory(startFolder_);
  prefillName(dialog, prefill);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace goldspiral
