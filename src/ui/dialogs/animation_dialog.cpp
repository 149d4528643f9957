// The animation dialog: a form of the animation's choices over Qt's widgets, remembered in the
// settings, and what the choices come to.
#include "ui/dialogs/animation_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "ui/dialogs/error_box.h"
#include "ui/dialogs/export_dialog.h"
#include "ui/dialogs/name_icon_provider.h"
#include "ui/window/opened_recipe.h"
#include "ui/window/window_settings.h"
#include "ui/dialogs/save_dialog.h"

namespace goldspiral {
namespace {

struct FormatInfo {
  VideoFormat format;
  const char* label;
};
// The combo box and the name filters are both filled in this order, so a filter's index is also
// the format's index.
constexpr FormatInfo formats[] = {
    {VideoFormat::WebM, "WebM (VP9)"},
    {VideoFormat::Mp4, "MP4 (H.264)"},
    {VideoFormat::Gif, "GIF"},
    {VideoFormat::Apng, "アニメーション PNG"},
};

// The settings' names, under one group.
const QString kindKey = QStringLiteral("animation/kind");
const QString fieldKey = QStringLiteral("animation/field");
const QString fromKey = QStringLiteral("animation/from");
const QString toKey = QStringLiteral("animation/to");
const QString targetKey = QStringLiteral("animation/target");
const QString framesKey = QStringLiteral("animation/frames");
const QString fpsKey = QStringLiteral("animation/fps");
const QString holdKey = QStringLiteral("animation/hold");
const QString sizeKey = QStringLiteral("animation/size");
const QString formatKey = QStringLiteral("animation/format");
const QString pathKey = QStringLiteral("animation/path");

// A number kept in the settings, where it is one in range; `otherwise` where not.
int storedInt(const QSettings& settings, const QString& key, int first, int last, int otherwise) {
  // Falls back to `otherwise` when the key is missing or its number is out of the range
  // first..last.
  return goldspiral::storedInt(settings, key, first, last).value_or(otherwise);
}

class AnimationForm : public QDialog {
 public:
  // Builds the form, fills it with the last choice, and only then connects the signals. This way,
  // loading the saved path does not trigger the renaming and format-picking handlers.
  AnimationForm(QWidget* parent, const AnimationDialog::Choice& last) : QDialog(parent) {
    setObjectName("AnimationDialog1");
    setWindowTitle(QString::fromUtf8("アニメーションを書き出す"));
    auto* form = new QFormLayout;

    kind_ = named(new QComboBox, "Kind");
    kind_->addItem(QString::fromUtf8("成長 (n= が 1 から増える)"), int(Animation::Kind::Growth));
    kind_->addItem(QString::fromUtf8("掃引 (1 つのフィールドを動かす)"), int(Animation::Kind::Sweep));
    kind_->addItem(QString::fromUtf8("補間 (保存した図のレシピへ)"), int(Animation::Kind::Tween));
    form->addRow(QString::fromUtf8("種類"), kind_);

    field_ = named(new QComboBox, "Field");
    // Each item's data is the field's index in fieldTable, and choice() uses that index to read
    // the table back.
    for (const FieldInfo& info : fieldTable)
      field_->addItem(QString::fromUtf8("%1 (%2)").arg(QString::fromUtf8(info.name), QString::fromStdString(fieldEntryName(info.field))),
                      int(indexOf(info.field)));
    form->addRow(QString::fromUtf8("フィールド"), field_);
    // Spans the whole int range, so no stored or typed from/to value is clamped by the box.
    from_ = named(integer(), "From");
    to_ = named(integer(), "To");
    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(new QLabel(QStringLiteral("..")));
    range->addWidget(to_);
    form->addRow(QString::fromUtf8("始め .. 終わり"), range);

    target_ = named(new QLineEdit, "Target");
    auto* targetBrowse = named(new QPushButton(QString::fromUtf8("参照…")), "TargetBrowse");
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(target_, 1);
    targetRow->addWidget(targetBrowse);
    form->addRow(QString::fromUtf8("補間先"), targetRow);

    frames_ = named(new QSpinBox, "Frames");
    frames_->setRange(0, Animation::maxFrames);
    // A frame count of 0 is shown as this automatic text instead of a number.
    frames_->setSpecialValueText(QString::fromUtf8("自動 (成長は n=、ほかは 60)"));
    form->addRow(QString::fromUtf8("フレーム数"), frames_);
    fps_ = named(new QSpinBox, "Fps");
    fps_->setRange(1, Animation::maxFps);
    form->addRow(QStringLiteral("fps"), fps_);
    hold_ = named(new QDoubleSpinBox, "Hold");
    hold_->setRange(0, Animation::maxHoldSeconds);
    hold_->setDecimals(3);
    hold_->setSingleStep(0.5);
    hold_->setSuffix(QString::fromUtf8(" 秒"));
    form->addRow(QString::fromUtf8("最後の保持"), hold_);
    size_ = named(new QSpinBox, "Size");
    size_->setRange(1, maxVideoSize);
    size_->setSuffix(QStringLiteral(" px"));
    form->addRow(QString::fromUtf8("サイズ"), size_);
    format_ = named(new QComboBox, "Format");
    for (const FormatInfo& info : formats) format_->addItem(QString::fromUtf8(info.label), int(info.format));
    form->addRow(QString::fromUtf8("形式"), format_);
    path_ = named(new QLineEdit, "Path");
    // Wide enough for forty 'x' characters in the dialog's font.
    path_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);  // room for a folder and a name
    auto* pathBrowse = named(new QPushButton(QString::fromUtf8("参照…")), "PathBrowse");
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(pathBrowse);
    form->addRow(QString::fromUtf8("ファイル"), pathRow);

    auto* buttons = new QDialogButtonBox;
    // Play uses ActionRole, so it does not trigger the box's accepted signal; its own clicked
    // handler calls finish(Play).
    play_ = named(buttons->addButton(QString::fromUtf8("再生"), QDialogButtonBox::ActionRole), "Play");
    write_ = named(buttons->addButton(QString::fromUtf8("書き出す"), QDialogButtonBox::AcceptRole), "Write");
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
    // Enter writes, wherever the focus is but on another button: the browse buttons never take
    // the default as they take the focus.
    targetBrowse->setAutoDefault(false);
    pathBrowse->setAutoDefault(false);
    write_->setDefault(true);

    // Named show, which hides QWidget::show inside this class; it loads the choice into the
    // widgets rather than showing the dialog.
    show(last);
    connect(kind_, &QComboBox::currentIndexChanged, this, &AnimationForm::updateRows);
    connect(target_, &QLineEdit::textChanged, this, &AnimationForm::updateRows);
    connect(path_, &QLineEdit::textChanged, this, &AnimationForm::updateRows);
    connect(format_, &QComboBox::currentIndexChanged, this, &AnimationForm::formatChosen);
    connect(path_, &QLineEdit::textEdited, this, &AnimationForm::nameTyped);
    connect(targetBrowse, &QPushButton::clicked, this, &AnimationForm::browseTarget);
    connect(pathBrowse, &QPushButton::clicked, this, &AnimationForm::browsePath);
    connect(play_, &QPushButton::clicked, this, [this] { finish(AnimationDialog::Action::Play); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { finish(AnimationDialog::Action::Write); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the enabled state once for the loaded choice, because none of the connected signals
    // fired while it was being loaded.
    updateRows();
  }

  // Reads the widgets as they are now. action_ is the value set by the last finish(), and Write
  // until then.
  AnimationDialog::Choice choice() const {
    AnimationDialog::Choice c;
    c.action = action_;
    c.kind = Animation::Kind(kind_->currentData().toInt());
    c.field = fieldTable[static_cast<std::size_t>(field_->currentData().toInt())].field;
    c.from = from_->value();
    c.to = to_->value();
    c.targetPath = target_->text();
    c.frames = frames_->value();
    c.fps = fps_->value();
    // Seconds with three decimals are rounded to whole milliseconds: 1.2345 s becomes 1235 ms.
    c.holdMilliseconds = static_cast<int>(std::lround(hold_->value() * 1000));
    c.size = size_->value();
    c.format = VideoFormat(format_->currentData().toInt());
    c.path = path_->text();
    return c;
  }

 private:
  template <typename W>
  static W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
  }
  // Allows the whole int range, so the spin box itself never limits a sweep's bounds.
  static QSpinBox* integer() {
    auto* box = new QSpinBox;
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return box;
  }

  void show(const AnimationDialog::Choice& c) {
    // findData gives -1 for a value the combo box does not hold, which leaves the box with nothing
    // selected.
    kind_->setCurrentIndex(kind_->findData(int(c.kind)));
    field_->setCurrentIndex(field_->findData(int(indexOf(c.field))));
    from_->setValue(c.from);
    to_->setValue(c.to);
    target_->setText(c.targetPath);
    frames_->setValue(c.frames);
    fps_->setValue(c.fps);
    // Milliseconds back to seconds: 1500 is shown as 1.500 秒.
    hold_->setValue(c.holdMilliseconds / 1000.0);
    size_->setValue(c.size);
    format_->setCurrentIndex(format_->findData(int(c.format)));
    path_->setText(c.path);
  }

  // Only the rows of the chosen kind take input; a tween needs its recipe, a video its name.
  void updateRows() {
    const auto kind = Animation::Kind(kind_->currentData().toInt());
    const bool sweep = kind == Animation::Kind::Sweep, tween = kind == Animation::Kind::Tween;
    field_->setEnabled(sweep);
    from_->setEnabled(sweep);
    to_->setEnabled(sweep);
    target_->setEnabled(tween);
    // Found by the object name set in the constructor, since the browse button is not kept as a
    // member.
    findChild<QPushButton*>("TargetBrowse")->setEnabled(tween);
    // Play needs only a tween target, if the kind is tween; Write also needs a file name that is
    // not blank.
    const bool ready = !tween || !target_->text().trimmed().isEmpty();
    play_->setEnabled(ready);
    write_->setEnabled(ready && !path_->text().trimmed().isEmpty());
  }

  // A new format renames a file typed with another format's extension.
  void formatChosen() {
    const QString name = path_->text();
    // Only a name already recognised as a video name is changed; any other text is left as typed.
    const auto typed = videoFormatOf(QFile::encodeName(name).toStdString());
    if (!typed) return;
    const int dot = static_cast<int>(name.lastIndexOf('.'));
    // Everything from the last dot onward is replaced by the chosen format's extension.
    path_->setText(name.left(dot) + QString::fromLatin1(extensionOf(VideoFormat(format_->currentData().toInt()))));
  }

  // A name typed with a video's extension chooses that format.
  void nameTyped(const QString& name) {
    if (const auto typed = videoFormatOf(QFile::encodeName(name).toStdString())) {
      // Blocking the combo's signals stops formatChosen from renaming the name that has just been
      // typed.
      const QSignalBlocker quiet(format_);
      format_->setCurrentIndex(format_->findData(int(*typed)));
    }
  }

  void browseTarget() {
    QFileDialog dialog(this);
    askForARecipeFile(dialog, QStringLiteral("AnimationTargetDialog"), QString::fromUtf8("補間先を開く"));
    // Starts the file dialog at the current target when one has been given.
    if (!target_->text().isEmpty()) prefillName(dialog, target_->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      target_->setText(dialog.selectedFiles().constFirst());
  }

  void browsePath() {
    QFileDialog dialog(this);
    dialog.setObjectName("AnimationFileDialog");
    dialog.setWindowTitle(QString::fromUtf8("アニメーションの保存先"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog does not ask about overwriting, because finish() asks once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked once, at 書き出す
    useNamesOnly(dialog);
    QStringList filters;
    for (const FormatInfo& info : formats)
      filters << QStringLiteral("%1 (*%2)").arg(QString::fromUtf8(info.label), QString::fromLatin1(extensionOf(info.format)));
    dialog.setNameFilters(filters);
    // Filters follow the combo's order, so the current format selects its own filter.
    dialog.selectNameFilter(filters[format_->currentIndex()]);
    if (!path_->text().isEmpty()) prefillName(dialog, path_->text());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The filter picked in the dialog sets the format. The name's own extension, if known, then
    // overrides it below.
    format_->setCurrentIndex(static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    path_->setText(dialog.selectedFiles().constFirst());
    nameTyped(path_->text());
  }

  // 書き出す asks before replacing the file the name comes to; No leaves the dialog open.
  // A tween's target that cannot be read, or a video's folder that is not there, is said here and
  // leaves the dialog open with its choices, the field at fault taking the keyboard.
  void finish(AnimationDialog::Action action) {
    action_ = action;
    // The tween target is opened only to check that it can be read; the recipe itself is dropped
    // here and opened again by animationOf.
    if (choice().kind == Animation::Kind::Tween) {
      try {
        openedRecipe(target_->text());
      } catch (const std::exception& e) {
        showErrorBox(this, e);
        target_->setFocus(Qt::OtherFocusReason);
        target_->selectAll();
        return;
      }
    }
    if (action == AnimationDialog::Action::Write) {
      // Checks the name as it will be written, with the extension added, so the folder check and
      // the replace question see the real file.
      if (const std::optional<QString> refused = folderRefusal(videoTarget(choice()).path)) {
        QMessageBox refusal(QMessageBox::Warning, windowTitle(), *refused, QMessageBox::Ok, this);
        refusal.exec();
        path_->setFocus(Qt::OtherFocusReason);
        return;
      }
      const QFileInfo written(videoTarget(choice()).path);
      // Only an existing file that is not a folder prompts the question, and No is the default
      // button.
      if (written.exists() && !written.isDir()) {
        QMessageBox question(QMessageBox::Warning, windowTitle(), replaceQuestion(written.absoluteFilePath()),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() != QMessageBox::Yes) return;
      }
    }
    // Reached only when every check passed or the user agreed to replace the file.
    accept();
  }

  QComboBox *kind_, *field_, *format_;
  QSpinBox *from_, *to_, *frames_, *fps_, *size_;
  QDoubleSpinBox* hold_;
  QLineEdit *target_, *path_;
  QPushButton *play_, *write_;
  // Set by finish() before choice() is read, so the returned choice records which button closed
  // the dialog.
  AnimationDialog::Action action_ = AnimationDialog::Action::Write;
};

}  // namespace

QString videoExtension(VideoFormat format) { return QString::fromLatin1(extensionOf(format)); }

// A known video extension chooses the format, so "a.gif" with WebM selected becomes a GIF. Any
// other name gets the chosen format's extension appended. An empty path is returned unchanged.
AnimationDialog::Choice videoTarget(AnimationDialog::Choice choice) {
  if (choice.path.isEmpty()) return choice;
  if (const auto typed = videoFormatOf(QFile::encodeName(choice.path).toStdString())) choice.format = *typed;
  else choice.path += videoExtension(choice.format);
  return choice;
}

// Only a Write choice is given its final name. Both Play and Write are kept in last_, so the next
// opening shows them.
std::optional<AnimationDialog::Choice> AnimationDialog::execute(QWidget* parent) {
  std::optional<Choice> chosen = ask(parent, last_);
  if (!chosen) return std::nullopt;
  if (chosen->action == Action::Write) *chosen = videoTarget(*chosen);
  last_ = *chosen;
  return chosen;
}

// The form lives only inside this call, so its choice is read before it is destroyed. Cancelling
// returns nothing and leaves last_ as it was.
std::optional<AnimationDialog::Choice> AnimationDialog::ask(QWidget* parent, const Choice& last) {
  AnimationForm form(parent, last);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.choice();
}

void AnimationDialog::store(QSettings& settings) const {
  settings.setValue(kindKey, int(last_.kind));
  // The field is stored by its entry name, which restore matches against fieldTable.
  settings.setValue(fieldKey, QString::fromStdString(fieldEntryName(last_.field)));
  settings.setValue(fromKey, last_.from);
  settings.setValue(toKey, last_.to);
  settings.setValue(targetKey, last_.targetPath);
  settings.setValue(framesKey, last_.frames);
  settings.setValue(fpsKey, last_.fps);
  settings.setValue(holdKey, last_.holdMilliseconds);
  settings.setValue(sizeKey, last_.size);
  settings.setValue(formatKey, int(last_.format));
  settings.setValue(pathKey, last_.path);
}

// Each value outside its range, or missing, falls back to a default Choice's value. A field name
// that matches nothing leaves the field at its default.
void AnimationDialog::restore(const QSettings& settings) {
  const Choice defaults;
  Choice c;
  // Accepted only between the numeric values of Growth and Tween.
  c.kind = Animation::Kind(storedInt(settings, kindKey, int(Animation::Kind::Growth), int(Animation::Kind::Tween), int(defaults.kind)));
  const std::string field = settings.value(fieldKey).toString().toStdString();
  for (const FieldInfo& info : fieldTable)
    if (fieldEntryName(info.field) == field) c.field = info.field;
  constexpr int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
  c.from = storedInt(settings, fromKey, least, most, defaults.from);
  c.to = storedInt(settings, toKey, least, most, defaults.to);
  c.targetPath = settings.value(targetKey).toString();
  c.frames = storedInt(settings, framesKey, 0, Animation::maxFrames, defaults.frames);
  c.fps = storedInt(settings, fpsKey, 1, Animation::maxFps, defaults.fps);
  c.holdMilliseconds = storedInt(settings, holdKey, 0, Animation::maxHoldSeconds * 1000, defaults.holdMilliseconds);
  c.size = storedInt(settings, sizeKey, 1, maxVideoSize, defaults.size);
  // Accepted only between the numeric values of WebM and Apng.
  c.format = VideoFormat(storedInt(settings, formatKey, int(VideoFormat::WebM), int(VideoFormat::Apng), int(defaults.format)));
  c.path = settings.value(pathKey).toString();
  last_ = c;
}

// A tween's target recipe is opened here and may throw as openedRecipe does. Sweep's field, from
// and to are left at Animation's defaults for other kinds.
Animation animationOf(const AnimationDialog::Choice& choice) {
  Animation animation;
  animation.kind = choice.kind;
  if (choice.kind == Animation::Kind::Sweep) {
    animation.field = choice.field;
    animation.from = choice.from;
    animation.to = choice.to;
  } else if (choice.kind == Animation::Kind::Tween) {
    animation.target = openedRecipe(choice.targetPath);
  }
  animation.frames = choice.frames;
  animation.fps = choice.fps;
  animation.holdMilliseconds = choice.holdMilliseconds;
  return animation;
}

}  // namespace goldspiral
