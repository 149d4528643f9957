// The export dialog: Qt's own file dialog with PNG and SVG to choose from.
#include "ui/export_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/name_icon_provider.h"
#include "ui/save_dialog.h"

namespace goldspiral {
namespace {

const QString pngFilter = QStringLiteral("PNG (*.png)");
const QString svgFilter = QStringLiteral("SVG (*.svg)");

// Qt's own question names the typed file, which is not the one written when the extension is
// added ("b.jpg" comes to "b.jpg.png"): this dialog asks about the file the name comes to.
class ExportFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const QFileInfo typed(files.constFirst());
    if (typed.isDir()) return QFileDialog::accept();  // opens the folder
    const ExportDialog::Choice target =
        exportTarget(files.constFirst(), selectedNameFilter() == svgFilter ? ExportDialog::Type::Svg : ExportDialog::Type::Png);
    const QFileInfo written(target.path);
    if (written.exists() && !written.isDir()) {
      QMessageBox question(QMessageBox::Warning, windowTitle(), replaceQuestion(written.absoluteFilePath()),
                           QMessageBox::Yes | QMessageBox::No, this);
      question.setDefaultButton(QMessageBox::No);
      if (question.exec() != QMessageBox::Yes) return;  // the dialog stays open for another name
    }
    QFileDialog::accept();
  }
};

}  // namespace

ExportDialog::Choice exportTarget(const QString& path, ExportDialog::Type chosen) {
  if (path.endsWith(".png", Qt::CaseInsensitive)) return {path, ExportDialog::Type::Png};
  if (path.endsWith(".svg", Qt::CaseInsensitive)) return {path, ExportDialog::Type::Svg};
  return {path + (chosen == ExportDialog::Type::Png ? ".png" : ".svg"), chosen};
}

QString replaceQuestion(const QString& path) {
  return QString::fromUtf8("%1 は既にあります。\n置き換えますか?").arg(QDir::toNativeSeparators(path));
}

std::optional<ExportDialog::Choice> ExportDialog::execute(QWidget* parent) {
  const std::optional<Choice> chosen = ask(parent);
  if (!chosen) return std::nullopt;
  Choice target = exportTarget(chosen->path, chosen->type);
  lastPath_ = target.path;
  return target;
}

std::optional<ExportDialog::Choice> ExportDialog::ask(QWidget* parent) {
  ExportFileDialog dialog(parent);
  dialog.setObjectName("ExportDialog1");
  dialog.setWindowTitle(QString::fromUtf8("エクスポート"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The question before replacing is the dialog's own (above), about the file actually written.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  useNamesOnly(dialog);
  dialog.setNameFilters({pngFilter, svgFilter});
  const bool svg = lastPath_.endsWith(".svg", Qt::CaseInsensitive);
  dialog.selectNameFilter(svg ? svgFilter : pngFilter);
  if (QFileInfo(lastPath_).isDir())
    dialog.setDirectory(lastPath_);
  else
    prefillName(dialog, lastPath_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Choice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == svgFilter ? Type::Svg : Type::Png};
}

}  // namespace goldspiral
