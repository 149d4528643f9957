// The save dialog: Qt's own file dialog with no file types, no default extension and no
// question before an existing file is replaced.
#include "ui/save_dialog.h"

#include <QFileDialog>

namespace goldspiral {

bool SaveDialog::execute(QWidget* parent) {
  const std::optional<QString> chosen = ask(parent, fileName_);
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

std::optional<QString> SaveDialog::ask(QWidget* parent, const QString& prefill) {
  QFileDialog dialog(parent);
  dialog.setObjectName("SaveDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
  dialog.setSizeGripEnabled(true);
  if (!prefill.isEmpty()) dialog.selectFile(prefill);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace goldspiral
