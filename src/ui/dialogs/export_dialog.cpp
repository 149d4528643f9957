// The export dialog: Qt's own file dialog with PNG, SVG, PDF and DXF to choose from, and the
// picture's size and resolution below the file type.
#include "ui/dialogs/export_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <array>

#include "drawing/output_limits.h"
#include "ui/dialogs/name_icon_provider.h"
#include "ui/dialogs/save_dialog.h"

namespace goldspiral {
namespace {

// Each type's extension and name are its output kind's.
struct TypeInfo {
  ExportDialog::Type type;
  OutputKind kind;
  const char* key;  // as the settings keep it
};
constexpr std::array<TypeInfo, 4> types = {{
    {ExportDialog::Type::Png, OutputKind::Png, "png"},
    {ExportDialog::Type::Svg, OutputKind::Svg, "svg"},
    {ExportDialog::Type::Pdf, OutputKind::Pdf, "pdf"},
    {ExportDialog::Type::Dxf, OutputKind::Dxf, "dxf"},
}};

const TypeInfo& infoOf(ExportDialog::Type type) {
  for (const TypeInfo& info : types)
    if (info.type == type) return info;
  return types[0];
}

QLatin1String extensionOf(const TypeInfo& info) { return QLatin1String(goldspiral::infoOf(info.kind).extension); }

// "PNG (*.png)".
QString filterOf(const TypeInfo& info) {
  return QStringLiteral("%1 (*%2)").arg(QLatin1String(goldspiral::infoOf(info.kind).name), extensionOf(info));
}

ExportDialog::Type typeOfFilter(const QString& filter) {
  for (const TypeInfo& info : types)
    if (filter == filterOf(info)) return info.type;
  return ExportDialog::Type::Png;
}

const QString pathKey = QStringLiteral("export/last");
const QString typeKey = QStringLiteral("export/type");
const QString sizeKey = QStringLiteral("export/size");
const QString dpiKey = QStringLiteral("export/dpi");

// Qt's own question names the typed file, which is not the one written when the extension is
// added ("b.jpg" comes to "b.jpg.png"): this dialog asks about the file the name comes to. It
// holds the size and dpi fields too, and takes no size or dpi out of the renderer's range.
class ExportFileDialog : public QFileDialog {
 public:
  ExportFileDialog(QWidget* parent, int size, int dpi) : QFileDialog(parent) {
    useNamesOnly(*this);  // the non-native dialog, whose layout takes the fields below
    size_ = new QLineEdit(QString::number(size), this);
    size_->setObjectName("ExportSize");
    size_->setAccessibleName(QString::fromUtf8("サイズ (ピクセル)"));
    dpi_ = new QLineEdit(QString::number(dpi), this);
    dpi_->setObjectName("ExportDpi");
    dpi_->setAccessibleName(QString::fromUtf8("dpi (1インチあたりのドット数)"));
    physical_ = new QLabel(this);
    physical_->setObjectName("ExportPhysicalSize");
    auto* sizeLabel = new QLabel(QString::fromUtf8("サイズ (ピクセル)(&S):"), this);
    sizeLabel->setBuddy(size_);
    auto* dpiLabel = new QLabel(QStringLiteral("dpi(&D):"), this);
    dpiLabel->setBuddy(dpi_);
    auto* sizeRange = new QLabel(QString::fromUtf8("%1 – %2").arg(minPictureSize).arg(maxPictureSize), this);
    auto* dpiRange = new QLabel(QString::fromUtf8("%1 – %2").arg(minDpi).arg(maxDpi), this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
      const int row = grid->rowCount();
      grid->addWidget(sizeLabel, row, 0);
      grid->addWidget(size_, row, 1);
      grid->addWidget(sizeRange, row, 2);
      grid->addWidget(dpiLabel, row + 1, 0);
      grid->addWidget(dpi_, row + 1, 1);
      grid->addWidget(dpiRange, row + 1, 2);
      grid->addWidget(physical_, row + 2, 1, 1, 2);
    }
    connect(size_, &QLineEdit::textChanged, this, &ExportFileDialog::showPhysicalSize);
    connect(dpi_, &QLineEdit::textChanged, this, &ExportFileDialog::showPhysicalSize);
    showPhysicalSize();
  }

  int size() const { return numberInRange(size_->text(), minPictureSize, maxPictureSize).value_or(0); }
  int dpi() const { return numberInRange(dpi_->text(), minDpi, maxDpi).value_or(0); }

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const QFileInfo typed(files.constFirst());
    if (typed.isDir()) return QFileDialog::accept();  // opens the folder
    // A size or dpi out of range is refused here, and its field takes the keyboard for another.
    for (auto [field, message] : {std::pair{size_, sizeRangeMessage()}, std::pair{dpi_, dpiRangeMessage()}}) {
      if ((field == size_ ? size() : dpi()) != 0) continue;
      QMessageBox refusal(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
      refusal.exec();
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
      return;
    }
    const ExportDialog::Choice target = exportTarget(files.constFirst(), typeOfFilter(selectedNameFilter()));
    // A folder that is not there is said here, and the name takes the keyboard for another.
    if (const std::optional<QString> refused = folderRefusal(target.path)) {
      QMessageBox refusal(QMessageBox::Warning, windowTitle(), *refused, QMessageBox::Ok, this);
      refusal.exec();
      if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setFocus(Qt::OtherFocusReason);
      return;
    }
    const QFileInfo written(target.path);
    if (written.exists() && !written.isDir()) {
      QMessageBox question(QMessageBox::Warning, windowTitle(), replaceQuestion(written.absoluteFilePath()),
                           QMessageBox::Yes | QMessageBox::No, this);
      question.setDefaultButton(QMessageBox::No);
      if (question.exec() != QMessageBox::Yes) return;  // the dialog stays open for another name
    }
    QFileDialog::accept();
  }

 private:
  // What the size and dpi come to on paper: the vector outputs' side, and the PNG's as printed.
  void showPhysicalSize() {
    if (size() == 0 || dpi() == 0) {
      physical_->clear();
      return;
    }
    const double inches = static_cast<double>(size()) / dpi();
    physical_->setText(QString::fromUtf8("= 一辺 %1 in (%2 mm)")
                           .arg(QString::number(inches, 'g', 5), QString::number(inches * 25.4, 'g', 5)));
  }

  QLineEdit* size_;
  QLineEdit* dpi_;
  QLabel* physical_;
};

}  // namespace

OutputKind outputKindOf(ExportDialog::Type type) { return infoOf(type).kind; }

ExportDialog::Choice exportTarget(const QString& path, ExportDialog::Type chosen) {
  for (const TypeInfo& info : types)
    if (path.endsWith(extensionOf(info), Qt::CaseInsensitive)) return {path, info.type};
  return {path + extensionOf(infoOf(chosen)), chosen};
}

QString replaceQuestion(const QString& path) {
  return QString::fromUtf8("%1 は既にあります。\n置き換えますか?").arg(QDir::toNativeSeparators(path));
}

std::optional<int> numberInRange(const QString& text, int lowest, int highest) {
  const QString trimmed = text.trimmed();
  // Digits only: no sign, no spaces inside, no other digits than 0-9.
  if (trimmed.isEmpty() || trimmed.size() > 9) return std::nullopt;
  for (QChar c : trimmed)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const int value = trimmed.toInt();
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

std::optional<QString> folderRefusal(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  const QFileInfo info(folder);
  const QString shown = QDir::toNativeSeparators(folder);
  if (!info.exists()) return QString::fromUtf8("フォルダ %1 がありません").arg(shown);
  if (!info.isDir()) return QString::fromUtf8("%1 はフォルダではありません").arg(shown);
  if (!info.isWritable()) return QString::fromUtf8("フォルダ %1 に書き込めません").arg(shown);
  return std::nullopt;
}

QString sizeRangeMessage() {
  return QString::fromUtf8("サイズ (ピクセル) は %1 から %2 までの整数にしてください").arg(minPictureSize).arg(maxPictureSize);
}

QString dpiRangeMessage() {
  return QString::fromUtf8("dpi は %1 から %2 までの整数にしてください").arg(minDpi).arg(maxDpi);
}

std::optional<ExportDialog::Choice> ExportDialog::execute(QWidget* parent) {
  const std::optional<Choice> chosen = ask(parent);
  if (!chosen) return std::nullopt;
  Choice target = exportTarget(chosen->path, chosen->type);
  target.size = chosen->size;
  target.dpi = chosen->dpi;
  lastPath_ = target.path;
  lastType_ = target.type;
  lastSize_ = target.size;
  lastDpi_ = target.dpi;
  return target;
}

void ExportDialog::restore(const QSettings& settings) {
  lastPath_ = settings.value(pathKey).toString();
  // Before the type was kept, the last file's extension told it.
  lastType_ = exportTarget(lastPath_, Type::Png).type;
  const QString type = settings.value(typeKey).toString();
  for (const TypeInfo& info : types)
    if (type == QLatin1String(info.key)) lastType_ = info.type;
  lastSize_ = numberInRange(settings.value(sizeKey).toString(), minPictureSize, maxPictureSize).value_or(pictureSize);
  lastDpi_ = numberInRange(settings.value(dpiKey).toString(), minDpi, maxDpi).value_or(defaultDpi);
}

void ExportDialog::store(QSettings& settings) const {
  settings.setValue(pathKey, lastPath_);
  settings.setValue(typeKey, QLatin1String(infoOf(lastType_).key));
  settings.setValue(sizeKey, lastSize_);
  settings.setValue(dpiKey, lastDpi_);
}

std::optional<ExportDialog::Choice> ExportDialog::ask(QWidget* parent) {
  ExportFileDialog dialog(parent, lastSize_, lastDpi_);
  dialog.setObjectName("ExportDialog1");
  dialog.setWindowTitle(QString::fromUtf8("エクスポート"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The question before replacing is the dialog's own (above), about the file actually written.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const TypeInfo& info : types) filters << filterOf(info);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filterOf(infoOf(lastType_)));
  if (QFileInfo(lastPath_).isDir())
    dialog.setDirectory(lastPath_);
  else
    prefillName(dialog, lastPath_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Choice{dialog.selectedFiles().constFirst(), typeOfFilter(dialog.selectedNameFilter()), dialog.size(),
                dialog.dpi()};
}

}  // namespace goldspiral
