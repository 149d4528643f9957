// The export dialog: Qt's own file dialog with PNG and SVG to choose from.
#include "ui/export_dialog.h"

#include <QFileDialog>

namespace goldspiral {
namespace {

const QString pngFilter = QStringLiteral("PNG (*.png)");
const QString svgFilter = QStringLiteral("SVG (*.svg)");

}  // namespace

ExportDialog::Choice exportTarget(const QString& path, ExportDialog::Type chosen) {
  if (path.endsWith(".png", Qt::CaseInsensitive)) return {path, ExportDialog::Type::Png};
  if (path.endsWith(".svg", Qt::CaseInsensitive)) return {path, ExportDialog::Type::Svg};
  return {path + (chosen == ExportDialog::Type::Png ? ".png" : ".svg"), chosen};
}

std::optional<ExportDialog::Choice> ExportDialog::execute(QWidget* parent) {
  const std::optional<Choice> chosen = ask(parent);
  if (!chosen) return std::nullopt;
  return exportTarget(chosen->path, chosen->type);
}

std::optional<ExportDialog::Choice> ExportDialog::ask(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("ExportDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({pngFilter, svgFilter});
  dialog.selectNameFilter(pngFilter);
  dialog.setDefaultSuffix("png");
  // The suffix follows the type, so the dialog's question before replacing names the real file.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) { dialog.setDefaultSuffix(filter == svgFilter ? "svg" : "png"); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Choice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == svgFilter ? Type::Svg : Type::Png};
}

}  // namespace goldspiral
