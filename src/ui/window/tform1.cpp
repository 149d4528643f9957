// The main window: its fixed layout, its commands, and how their errors reach the user.
#include "ui/window/tform1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QUrl>
#include <cmath>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <utility>

#include "fonts/font_config.h"
#include "motion/animation_writer.h"
#include "visibility/visible_painter.h"
#include "drawing/spiral.h"
#include "drawing/picture_geometry.h"
#include "encode/bmp.h"
#include "encode/png.h"
#include "files/safe_writer.h"
#include "drawing/field_conversion.h"
#include "ui/workers/background_job.h"
#include "ui/dialogs/error_box.h"
#include "ui/workers/export_writer.h"
#include "ui/window/history.h"
#include "ui/window/opened_recipe.h"
#include "ui/widgets/painter_canvas.h"
#include "ui/workers/screen_picture.h"
#include "ui/window/window_place.h"

// Resources of a static library are registered by hand.
static void initIconResource() { Q_INIT_RESOURCE(goldspiral); }

namespace goldspiral {
namespace {

// The layout's family, served by whatever fontconfig's rules (ours included) match for it:
// Qt looks families up in its own list, which knows nothing of fontconfig's aliases.
QFont gothic(int pixelHeight) {
  static const bool substituted = [] {
    const FontFile file = findFontFile(pictureFontFamily);
    if (!file.family.empty())
      QFont::insertSubstitution(QString::fromUtf8(pictureFontFamily), QString::fromStdString(file.family));
    return true;
  }();
  (void)substituted;
  QFont font(QString::fromUtf8(pictureFontFamily));
  font.setPixelSize(pixelHeight);
  return font;
}

// Labels size themselves to their captions from their top-left corner and paint their own
// background in the window colour. The layout gives each caption's width as measured in the
// face it was made for; where ours is wider, the caption's face is narrowed to that width, so
// that no caption runs under its field or off the window.
QLabel* label(QWidget* parent, int left, int top, int width, const char* caption, int pixelHeight = 16) {
  auto* l = new QLabel(QString::fromUtf8(caption), parent);
  l->setAutoFillBackground(true);
  QFont font = gothic(pixelHeight);
  l->setFont(font);
  const int natural = l->sizeHint().width();
  if (natural > width) {
    for (int stretch = 100 * width / natural; stretch > 1; --stretch) {
      font.setStretch(stretch);
      l->setFont(font);
      if (l->sizeHint().width() <= width) break;
    }
  }
  l->move(left, top);
  l->adjustSize();
  return l;
}

QPushButton* button(QWidget* parent, int left, int top, int width, int height, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(left, top, width, height);
  b->setAutoDefault(true);  // Enter on the focused button presses it
  return b;
}

// The client area the layout fills, and the window's outer size and place on the screen.
constexpr int clientWidth = 1053, clientHeight = 811;
constexpr int laidOutOuterWidth = 1069, laidOutOuterHeight = 869;
constexpr int windowLeft = 189, windowTop = 111;

// The installed icon, compiled in, so that window managers and taskbars show it.
QIcon programIcon() {
  initIconResource();
  return QIcon(QStringLiteral(":/goldspiral.svg"));
}

// The picture as assistive technology sees it: a graphic, named for what it shows. The word
// after a drawing is a notification, which screen readers speak when it is shown, without
// taking the keyboard.
QAccessibleInterface* pictureAccessible(const QString& key, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  if (key == QLatin1String("goldspiral::PictureView"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  if (key == QLatin1String("QLabel") && object->objectName() == QLatin1String("Announcement1"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  return nullptr;
}

// Settings kept between runs. The fields are not among them: they start at their defaults.
QSettings settings() { return QSettings(QStringLiteral("goldspiral"), QStringLiteral("goldspiral")); }
const QString saveFolderKey = QStringLiteral("save/folder");
const QString openFolderKey = QStringLiteral("open/folder");
const QString livePreviewKey = QStringLiteral("view/live");
const QString recentKey = QStringLiteral("recent/files");
constexpr int recentMost = 8;
constexpr int livePause = 300;  // ms after the last change before the live preview draws

// The menu bar takes Alt alone: pressed and released, it highlights the first menu and shows
// the menus' keys, as desktop menus do.
class AltNavigationStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* r) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, r);
  }
};

// The widest text of a number that a field must show whole: five characters (the largest count,
// 10001, and a radius such as 70000), or the default's length where that is more.
QString widestNumber(QLineEdit* edit, int characters) {
  const QFontMetrics metrics(edit->font());
  QChar widest = '0';
  for (QChar c : QStringLiteral("0123456789-"))
    if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) widest = c;
  return QString(characters, widest);
}

// The room a field gives its text in its style.
int textRoom(QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins margins = edit->textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2;  // the field's own 2-pixel margins
}

// The field's face narrowed, as the captions' are, until the widest number fits its laid-out width.
void fitNumbers(QLineEdit* edit, int characters) {
  QFont font = edit->font();
  for (int stretch = 100; stretch > 50; stretch -= 2) {
    font.setStretch(stretch);
    edit->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(widestNumber(edit, characters)) <= textRoom(edit)) return;
  }
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      SaveDialog1(std::make_unique<SaveDialog>()),
      ExportDialog1(std::make_unique<ExportDialog>()),
      AnimationDialog1(std::make_unique<AnimationDialog>()) {
  setObjectName("Form1");
  // The taskbar shows the window's title: the application title, as the error boxes show it.
  setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("goldspiral")
                                                            : QApplication::applicationName());
  setWindowIcon(programIcon());
  setFont(gothic(16));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAcceptDrops(true);

  auto* client = new QWidget;
  client_ = client;
  client->setFixedSize(clientWidth, clientHeight);
  auto* scroll = new QScrollArea;
  scroll_ = scroll;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(client);
  scroll->installEventFilter(this);
  setCentralWidget(scroll);

  Image1 = new PictureView(client);
  Image1->setObjectName("Image1");
  Image1->setGeometry(8, 8, pictureSize, pictureSize);
  Label1 = label(client, 840, 112, 130, "The first image", 21);
  Label2 = label(client, 840, 144, 51, "position");
  Label3 = label(client, 864, 176, 40, "radius");
  Label4 = label(client, 848, 208, 33, "color");
  Label5 = label(client, 928, 288, 16, "n=");
  Label6 = label(client, 824, 328, 130, "1回あたりの縮小率");
  Label7 = label(client, 912, 360, 63, "x 0.00001");
  Label8 = label(client, 848, 512, 81, "番号のcolor");
  Label9 = label(client, 832, 32, 65, "背景color");
  Label10 = label(client, 840, 384, 208, "100000（10万）を超えたらエラーするよ", 13);
  Label11 = label(client, 848, 720, 196, "phi =                  deg*0.0001");
  // The angle caption widens over the blank stretch of Label11, in the same face as that line.
  Label12 = label(client, 888, 720, 5, " ");
  Label12->setFont(Label11->font());
  Label12->adjustSize();

  BitBtn1 = button(client, 864, 760, 113, 33, QString::fromUtf8("閉じる(&C)"));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Button1 = button(client, 880, 432, 97, 41, "draw");
  Edit1 = field(client, Field::X0, 896, 144, 49);
  Edit2 = field(client, Field::Y0, 944, 144, 49);
  Edit3 = field(client, Field::Radius, 920, 176, 49);
  Edit4 = field(client, Field::CircleRed, 888, 208, 49);
  Edit5 = field(client, Field::CircleGreen, 936, 208, 49);
  Edit6 = field(client, Field::CircleBlue, 984, 208, 49);
  Edit7 = field(client, Field::Count, 960, 288, 49);
  Edit8 = field(client, Field::Ratio, 840, 352, 65);
  RadioGroup1 = new RadioGroup("RadioGroup1", {QString::fromUtf8("番号付き"), QString::fromUtf8("番号なし")}, client);
  RadioGroup1->setGeometry(848, 608, 121, 81);
  RadioGroup1->setItemIndex(0);
  Edit9 = field(client, Field::NumberRed, 840, 536, 49);
  Edit10 = field(client, Field::NumberGreen, 888, 536, 49);
  Edit11 = field(client, Field::NumberBlue, 936, 536, 49);
  Edit12 = field(client, Field::BackgroundRed, 904, 32, 49);
  Edit13 = field(client, Field::BackgroundGreen, 952, 32, 49);
  Edit14 = field(client, Field::BackgroundBlue, 1000, 32, 49);

  // Tab order: the close button first, then "draw", the fields, the choice (one stop: its
  // selected item), the remaining fields, and round to the close button again.
  const QList<QWidget*> order = {BitBtn1, Button1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8,
                                 RadioGroup1->item(0), RadioGroup1->item(1), Edit9, Edit10, Edit11, Edit12, Edit13,
                                 Edit14};
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  scroll->setFocusPolicy(Qt::NoFocus);  // the scroll area is no stop of its own

  for (QWidget* w : client->findChildren<QWidget*>()) {
    const int pixels = w->font().pixelSize();
    laidOut_.push_back({w, w->geometry(), pixels});
  }
  // 再生 covers the picture, whatever its zoom: it is not laid out with the rest.
  Player1 = new AnimationPlayer(Image1);

  buildMenus();
  describeForAssistiveTechnology();

  // The live preview's line, shown while the preview is on.
  status_ = new QLabel;
  status_->setObjectName("LiveStatus");
  status_->setAccessibleName(QString::fromUtf8("ライブ描画 (live preview)"));
  // Never on screen: what screen readers are told after a drawing.
  announcement_ = new QLabel;
  announcement_->setObjectName("Announcement1");  // named before assistive technology asks for it
  announcement_->setParent(this);
  announcement_->hide();
  statusBar()->addWidget(status_, 1);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->hide();
  liveTimer_.setSingleShot(true);
  liveTimer_.setInterval(livePause);
  connect(&liveTimer_, &QTimer::timeout, this, &TForm1::drawLive);
  connect(&live_, &LiveDrawing::drawn, this, &TForm1::showLiveResult);
  for (QLineEdit* e : edits_) connect(e, &QLineEdit::textEdited, this, &TForm1::scheduleLiveDrawing);

  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(Button1, &QPushButton::clicked, this, [this] { runCommand([this] { Button1Click(); }); });
  connect(RadioGroup1, &RadioGroup::selectionChanged, this, [this] { runCommand([this] { RadioGroup1Click(); }); });
  connect(Image1, &PictureView::dragStarted, this, &TForm1::startDrag);
  connect(Image1, &PictureView::ratioChanged, this, &TForm1::showSharp, Qt::QueuedConnection);
  connect(&screenDrawing_, &ScreenDrawing::drawn, this, [this](const std::shared_ptr<Picture>& sharp) {
    const double ratio = Image1->devicePixelRatioF();
    if (sharp && sharp->width == screenPictureSize(ratio)) Image1->showSharp(sharp, ratio);
  });

  // Where a drawing was remembered, the folders the dialogs start in.
  {
    const QSettings s = settings();
    SaveDialog1->setStartFolder(s.value(saveFolderKey).toString());
    ExportDialog1->restore(s);
    AnimationDialog1->restore(s);
  }

  // The laid-out outer size and place, where the screen has room for them.
  resize(clientWidth, clientHeight + menuBar()->sizeHint().height());
  const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
  const QSize frame(laidOutOuterWidth - width(), laidOutOuterHeight - height());
  const QRect placed = placeWindow({windowLeft, windowTop, laidOutOuterWidth, laidOutOuterHeight}, available);
  resize(placed.size() - frame);
  move(placed.topLeft());
  updateCommands();
  setLivePreview(settings().value(livePreviewKey, false).toBool());
  BitBtn1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::buildMenus() {
  // A widget does not own the style it is given: one, kept for the program's life, serves
  // every window.
  static AltNavigationStyle* const altNavigation = new AltNavigationStyle;
  menuBar()->setStyle(altNavigation);
  File1 = menuBar()->addMenu(QString::fromUtf8("ファイル"));
  SaveAs1 = File1->addAction(QString::fromUtf8("名前を付けて保存"));
  File1->addSeparator();
  // No mnemonics or shortcuts: the window's keys keep the meanings they have.
  Export1 = File1->addAction(QString::fromUtf8("エクスポート…"));
  CopyImage1 = File1->addAction(QString::fromUtf8("画像をコピー"));
  Animation1 = File1->addAction(QString::fromUtf8("アニメーションを書き出す…"));
  File1->addSeparator();
  Open1 = File1->addAction(QString::fromUtf8("開く…"));
  Open1->setShortcut(QKeySequence::Open);
  Recent1 = File1->addMenu(QString::fromUtf8("最近使ったファイル"));
  File1->addSeparator();
  Print1 = File1->addAction(QString::fromUtf8("印刷…"));
  Print1->setShortcut(QKeySequence::Print);

  History1 = menuBar()->addMenu(QString::fromUtf8("編集"));
  // Ctrl+Z stays the fields' own: inside a field it undoes the field's text.
  Back1 = History1->addAction(QString::fromUtf8("戻る"));
  Back1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  Forward1 = History1->addAction(QString::fromUtf8("進む"));
  Forward1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));

  View1 = menuBar()->addMenu(QString::fromUtf8("表示"));
  LivePreview1 = View1->addAction(QString::fromUtf8("ライブ描画"));
  LivePreview1->setCheckable(true);
  View1->addSeparator();
  ZoomIn1 = View1->addAction(QString::fromUtf8("拡大"));
  ZoomIn1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ZoomOut1 = View1->addAction(QString::fromUtf8("縮小"));
  ZoomOut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  ActualSize1 = View1->addAction(QString::fromUtf8("等倍"));
  ActualSize1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  FitWindow1 = View1->addAction(QString::fromUtf8("全体を表示"));

  Help1 = menuBar()->addMenu(QString::fromUtf8("ヘルプ"));
  About1 = Help1->addAction(QString::fromUtf8("goldspiral について"));

  // F10 opens the first menu, as on every desktop.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(File1->menuAction()); });

  connect(SaveAs1, &QAction::triggered, this, [this] { runCommand([this] { SaveAs1Click(); }); });
  connect(Export1, &QAction::triggered, this, [this] { runCommand([this] { Export1Click(); }); });
  connect(Animation1, &QAction::triggered, this, [this] { runCommand([this] { Animation1Click(); }); });
  connect(CopyImage1, &QAction::triggered, this, [this] { runCommand([this] { CopyImage1Click(); }); });
  connect(Open1, &QAction::triggered, this, [this] { runCommand([this] { Open1Click(); }); });
  connect(Print1, &QAction::triggered, this, [this] { runCommand([this] { Print1Click(); }); });
  connect(Back1, &QAction::triggered, this, [this] { runCommand([this] { if (history_.canUndo()) history_.undo(); }); });
  connect(Forward1, &QAction::triggered, this, [this] { runCommand([this] { if (history_.canRedo()) history_.redo(); }); });
  connect(&history_, &QUndoStack::canUndoChanged, Back1, &QAction::setEnabled);
  connect(&history_, &QUndoStack::canRedoChanged, Forward1, &QAction::setEnabled);
  Back1->setEnabled(false);
  Forward1->setEnabled(false);
  connect(LivePreview1, &QAction::toggled, this, [this](bool on) {
    setLivePreview(on);
    settings().setValue(livePreviewKey, on);
  });
  connect(ZoomIn1, &QAction::triggered, this, [this] { setZoom(zoom_ * 1.25); });
  connect(ZoomOut1, &QAction::triggered, this, [this] { setZoom(zoom_ / 1.25); });
  connect(ActualSize1, &QAction::triggered, this, [this] { setZoom(1.0); });
  connect(FitWindow1, &QAction::triggered, this, [this] { setZoom(fittingZoom()); });
  connect(About1, &QAction::triggered, this, &TForm1::showAbout);
  updateRecentMenu();
}

QLineEdit* TForm1::field(QWidget* parent, Field field, int left, int top, int width) {
  const FieldInfo& info = infoOf(field);
  auto* edit = new QLineEdit(QString::fromUtf8(info.defaultText), parent);
  edit->setObjectName(info.control);
  edit->setGeometry(left, top, width, 24);
  edit->setMaxLength(std::numeric_limits<int>::max());
  fitNumbers(edit, std::max<int>(5, static_cast<int>(std::strlen(info.defaultText))));
  edits_[indexOf(field)] = edit;
  return edit;
}

Picture& TForm1::ensurePicture() {
  if (!picture_) {
    picture_ = std::make_unique<Picture>(pictureSize, pictureSize);
    Image1->showPicture(picture_.get());
  }
  return *picture_;
}

void TForm1::showRecorded() {
  paintVisible(recorder_.ops(), *picture_, text_);
  Image1->update();
  showSharp();
}

void TForm1::showSharp() {
  const double ratio = Image1->devicePixelRatioF();
  const int size = screenPictureSize(ratio);
  screenDrawing_.cancel();
  Image1->showSharp(nullptr, ratio);
  if (recipe_ && size != pictureSize) screenDrawing_.request(readParameters(recipe_->fields, recipe_->numbered), size);
}

void TForm1::runCommand(const std::function<void()>& command) {
  // A dialog closed from the keyboard may leave no window active (the window manager gives the
  // keyboard to none): the window takes it back, and the control that had it gets it again.
  QPointer<QWidget> had = QApplication::focusWidget();
  if (had && had->window() != this) had = nullptr;
  const auto giveBack = [&] {
    if (!isVisible()) return;
    if (QApplication::activeModalWidget() == nullptr && QApplication::activeWindow() != this) activateWindow();
    if (had && had->isVisible() && had->isEnabled() && QApplication::focusWidget() != had) had->setFocus(Qt::OtherFocusReason);
  };
  try {
    command();
  } catch (const std::exception& e) {
    showErrorBox(this, e.what());
  }
  giveBack();
}

Recipe TForm1::currentRecipe() const {
  Recipe recipe;
  for (const FieldInfo& info : fieldTable) recipe.fields[info.field] = edit(info.field)->text().toStdString();
  recipe.numbered = RadioGroup1->itemIndex() == 0;
  return recipe;
}

void TForm1::fillFields(const Recipe& recipe) {
  for (const FieldInfo& info : fieldTable) edit(info.field)->setText(QString::fromStdString(recipe.fields[info.field]));
  RadioGroup1->setItemIndex(recipe.numbered ? 0 : 1);
  markField(nullptr);
}

void TForm1::Button1Click() {
  liveTimer_.stop();
  const Recipe recipe = currentRecipe();
  const DrawingParameters parameters = readParameters(recipe.fields, recipe.numbered);
  recipe_ = recipe;

  // The drawing is recorded, then painted: only what shows of it. What it drew before an error
  // is painted and shown all the same.
  ensurePicture();
  recorder_.clear();
  recorder_.reserve(operationsOf(parameters));
  const auto finish = [&] {
    showRecorded();
    updateCommands();
    remember(recipe);
    describeDrawing();
  };
  try {
    drawSpiral(parameters, recorder_, [this](const std::string& caption) {
      Label12->setText(QString::fromStdString(caption));
      Label12->adjustSize();
    });
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TForm1::RadioGroup1Click() { Button1Click(); }

void TForm1::remember(const Recipe& drawn) {
  const std::optional<Recipe> before = std::exchange(lastDrawn_, drawn);
  if (fromHistory_ || !before || *before == drawn) return;
  // Each step holds the drawing before it and its own: back and forth fill and draw them.
  history_.push(new DrawCommand(*before, drawn, [this](const Recipe& recipe) {
    try {
      drawFromHistory(recipe);
    } catch (const std::exception& e) {
      showErrorBox(this, e.what());
    }
  }));
}

void TForm1::drawFromHistory(const Recipe& recipe) {
  fillFields(recipe);
  fromHistory_ = true;
  try {
    Button1Click();
  } catch (...) {
    fromHistory_ = false;
    throw;
  }
  fromHistory_ = false;
}

void TForm1::describeForAssistiveTechnology() {
  static const bool installed = [] {
    QAccessible::installFactory(pictureAccessible);
    return true;
  }();
  (void)installed;
  for (const FieldInfo& info : fieldTable) edit(info.field)->setAccessibleName(QString::fromUtf8(info.name));
  Image1->setAccessibleName(QStringLiteral("picture: the spiral of circles"));
  Image1->setAccessibleDescription(QStringLiteral("empty until the first drawing"));
  Label12->setAccessibleName(QStringLiteral("phi (deg*0.0001): not drawn yet"));
  Button1->setAccessibleName(QStringLiteral("draw"));
  BitBtn1->setAccessibleName(QString::fromUtf8("閉じる (close)"));
  RadioGroup1->setAccessibleName(QString::fromUtf8("番号 (numbers on the circles)"));
  for (int i = 0; i < RadioGroup1->count(); ++i) RadioGroup1->item(i)->setAccessibleName(RadioGroup1->item(i)->text());
}

void TForm1::describeDrawing() {
  if (!recipe_) return;
  const FieldTexts& f = recipe_->fields;
  const QString phi = Label12->text().trimmed();
  const QString description =
      QStringLiteral("%1 circles, %2, first at (%3, %4) with radius %5, shrinking by %6 x 0.00001 each step; phi = %7 deg*0.0001")
          .arg(QString::fromStdString(f[Field::Count]),
               recipe_->numbered ? QStringLiteral("numbered") : QStringLiteral("not numbered"),
               QString::fromStdString(f[Field::X0]), QString::fromStdString(f[Field::Y0]),
               QString::fromStdString(f[Field::Radius]), QString::fromStdString(f[Field::Ratio]), phi);
  Image1->setAccessibleDescription(description);
  Label12->setAccessibleName(QStringLiteral("phi = %1 deg*0.0001").arg(phi));
  // Qt's accessibility has no announcement of its own: a notification, named for the drawing
  // and shown to assistive technology (the window shows nothing of it).
  const QString said = QStringLiteral("drawn: ") + description;
  status_->setText(said);
  announcement_->setAccessibleName(said);
  QAccessibleEvent spoken(announcement_, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&spoken);
}

void TForm1::updateCommands() {
  // Save stays as it always is: it asks for a name and writes nothing before a drawing.
  Export1->setEnabled(picture_ != nullptr && recipe_.has_value());
  CopyImage1->setEnabled(picture_ != nullptr);
  Print1->setEnabled(picture_ != nullptr && recipe_.has_value());
}

void TForm1::SaveAs1Click() {
  if (!SaveDialog1->execute(this)) return;
  settings().setValue(saveFolderKey, QFileInfo(SaveDialog1->fileName()).absolutePath());
  if (!picture_) return;  // nothing drawn yet: nothing is written
  writeFileSafely(QFile::encodeName(SaveDialog1->fileName()).toStdString(), encodeBmp(*picture_));
}

void TForm1::Export1Click() {
  if (!picture_ || !recipe_) return;  // nothing drawn yet: nothing to export
  const std::optional<ExportDialog::Choice> choice = ExportDialog1->execute(this);
  if (!choice) return;
  {
    QSettings s = settings();
    ExportDialog1->store(s);
  }
  // Drawn and encoded on a worker from what the picture was drawn from, as the renderer would
  // write it; the window goes on repainting, and a long export shows its progress and cancels.
  const ExportRequest request{*recipe_, choice->type, choice->size, choice->dpi,
                              QFile::encodeName(choice->path).toStdString()};
  const bool written = runInBackground(this, QString::fromUtf8("エクスポート"),
                                       [&request](const JobProgress& progress) { return writeExport(request, progress); });
  if (written) addRecent(QFileInfo(choice->path).absoluteFilePath());
}

void TForm1::Animation1Click() {
  const std::optional<AnimationDialog::Choice> choice = AnimationDialog1->execute(this);
  if (!choice) return;
  {
    QSettings s = settings();
    AnimationDialog1->store(s);
  }
  // The fields as they stand: one that does not read is the error "draw" gives.
  const Recipe start = currentRecipe();
  readParameters(start.fields, start.numbered);
  const Animation animation = animationOf(*choice);
  if (choice->action == AnimationDialog::Action::Play) return Player1->play(start, animation, pictureSize);
  const std::string path = QFile::encodeName(choice->path).toStdString();
  runInBackground(this, QString::fromUtf8("アニメーションを書き出す"), [&](const JobProgress& progress) {
    return writeAnimation(start, animation, choice->size, path, [&](int done, int total) { return progress(done, total); });
  });
}

QMimeData* TForm1::pictureMimeData() {
  if (!picture_) return nullptr;
  auto* data = new QMimeData;
  data->setImageData(Image1->image().copy());
  const std::vector<std::uint8_t> png = encodePng(*picture_, recipe_ ? &*recipe_ : nullptr);
  const QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
  data->setData(QStringLiteral("image/png"), bytes);
  // A real file for file managers and chats, in a folder of this run's own.
  if (!dragFolder_) dragFolder_ = std::make_unique<QTemporaryDir>();
  if (dragFolder_->isValid()) {
    const QString path = dragFolder_->filePath(QStringLiteral("goldspiral.png"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
      file.close();
      data->setUrls({QUrl::fromLocalFile(path)});
    }
  }
  return data;
}

void TForm1::CopyImage1Click() {
  if (QMimeData* data = pictureMimeData()) QGuiApplication::clipboard()->setMimeData(data);
}

void TForm1::startDrag() {
  QMimeData* data = pictureMimeData();
  if (data == nullptr) return;
  auto* drag = new QDrag(Image1);
  drag->setMimeData(data);
  drag->setPixmap(QPixmap::fromImage(Image1->image().scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  drag->exec(Qt::CopyAction);
}

void TForm1::Open1Click() {
  QFileDialog dialog(this);
  askForARecipeFile(dialog, QStringLiteral("OpenDialog1"), QString::fromUtf8("開く"));
  const QString folder = settings().value(openFolderKey).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  settings().setValue(openFolderKey, QFileInfo(path).absolutePath());
  openFile(path);
}

void TForm1::openFile(const QString& path) {
  const Recipe recipe = openedRecipe(path);
  addRecent(QFileInfo(path).absoluteFilePath());
  fillFields(recipe);
  Button1Click();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (event->source() == nullptr && !urls.isEmpty() && urls.constFirst().isLocalFile()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.constFirst().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.constFirst().toLocalFile();
  // After the drop has ended, so that an error box does not sit inside the drag.
  QTimer::singleShot(0, this, [this, path] { runCommand([this, path] { openFile(path); }); });
}

QStringList TForm1::recentFiles() const { return settings().value(recentKey).toStringList(); }

void TForm1::addRecent(const QString& path) {
  QStringList files = recentFiles();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > recentMost) files.removeLast();
  settings().setValue(recentKey, files);
  updateRecentMenu();
}

void TForm1::updateRecentMenu() {
  Recent1->clear();
  const QStringList files = recentFiles();
  for (const QString& path : files) {
    QAction* item = Recent1->addAction(QDir::toNativeSeparators(path));
    connect(item, &QAction::triggered, this, [this, path] { runCommand([this, path] { openFile(path); }); });
  }
  Recent1->setEnabled(!files.isEmpty());
}

void TForm1::printOn(QPrinter& printer) {
  if (!recipe_) return;
  QPainter painter;
  if (!painter.begin(&printer)) throw UserError("印刷を始められません (cannot start printing)");
  // The drawing's 800 x 800 coordinates, as large as the page inside its margins allows, centred.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double scale = std::min(page.width(), page.height()) / pictureSize;
  painter.translate((page.width() - scale * pictureSize) / 2, (page.height() - scale * pictureSize) / 2);
  painter.scale(scale, scale);
  painter.setClipRect(QRectF(0, 0, pictureSize, pictureSize));
  painter.setRenderHint(QPainter::Antialiasing);
  PainterCanvas canvas(painter);
  replay(recorder_.ops(), canvas);
  painter.end();
}

void TForm1::Print1Click() {
  if (!recipe_) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("goldspiral"));
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName("PrintDialog1");
  if (dialog.exec() != QDialog::Accepted) return;
  printOn(printer);
}

double TForm1::fittingZoom() const {
  const QSize room = scroll_->size();
  return std::min(double(room.width()) / clientWidth, double(room.height()) / clientHeight);
}

void TForm1::setZoom(double zoom) {
  zoom = std::clamp(zoom, 0.25, 4.0);
  if (std::abs(zoom - 1.0) < 0.01) zoom = 1.0;
  zoom_ = zoom;
  const auto scaled = [zoom](int v) { return static_cast<int>(std::lround(v * zoom)); };
  for (const LaidOut& l : laidOut_) {
    if (!l.widget) continue;
    if (l.pixelSize > 0) {
      QFont font = l.widget->font();
      font.setPixelSize(std::max(1, scaled(l.pixelSize)));
      l.widget->setFont(font);
    }
    l.widget->setGeometry(scaled(l.geometry.x()), scaled(l.geometry.y()), scaled(l.geometry.width()),
                          scaled(l.geometry.height()));
    if (auto* caption = qobject_cast<QLabel*>(l.widget.data())) caption->adjustSize();
  }
  client_->setFixedSize(scaled(clientWidth), scaled(clientHeight));
  updateScrollBars();
}

void TForm1::updateScrollBars() {
  // The window manager may round the window's size down by a device pixel (at 150 %, 811 laid-out
  // pixels are 1216.5): what counts is whether the controls fit, not the last pixel of margin.
  QRect used;
  for (const LaidOut& l : laidOut_)
    if (l.widget && l.widget->parentWidget() == client_) used |= l.widget->geometry();
  const QSize room = scroll_->size();
  const bool fits = room.width() > used.right() && room.height() > used.bottom();
  const Qt::ScrollBarPolicy policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  scroll_->setHorizontalScrollBarPolicy(policy);
  scroll_->setVerticalScrollBarPolicy(policy);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_ && event->type() == QEvent::Resize) updateScrollBars();
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::setLivePreview(bool on) {
  if (LivePreview1->isChecked() != on) {
    const QSignalBlocker quiet(LivePreview1);
    LivePreview1->setChecked(on);
  }
  if (statusBar()->isVisible() == on) return;
  // The status line adds its height below the layout, so the layout keeps its room.
  const int line = statusBar()->sizeHint().height();
  statusBar()->setVisible(on);
  if (isVisible() || on) resize(width(), height() + (on ? line : -line));
  if (!on) {
    liveTimer_.stop();
    markField(nullptr);
  }
}

void TForm1::scheduleLiveDrawing() {
  if (LivePreview1->isChecked()) liveTimer_.start();
}

void TForm1::markField(QLineEdit* bad) {
  if (marked_ && marked_ != bad) {
    marked_->setPalette(QPalette());
    marked_->setAccessibleDescription(QString());
  }
  marked_ = bad;
  if (bad == nullptr) return;
  QPalette palette = bad->palette();
  palette.setColor(QPalette::Base, QColor(255, 220, 220));
  palette.setColor(QPalette::Text, QColor(160, 0, 0));
  bad->setPalette(palette);
}

void TForm1::drawLive() {
  const Recipe recipe = currentRecipe();
  // The first field that does not read is marked and named; the picture stays as it was.
  for (const FieldInfo& info : fieldTable) {
    if (parseField(recipe.fields[info.field])) continue;
    QLineEdit* bad = edit(info.field);
    markField(bad);
    const QString message = QString::fromUtf8("%1 (%2): '%3' は整数ではありません")
                                .arg(QString::fromUtf8(info.control), QString::fromUtf8(info.name), bad->text());
    bad->setAccessibleDescription(message);
    status_->setText(message);
    return;
  }
  DrawingParameters parameters;
  try {
    parameters = readParameters(recipe.fields, recipe.numbered);
  } catch (const std::exception& e) {
    markField(Edit7);  // the count is the one field that reads yet may be refused
    status_->setText(QString::fromUtf8("Edit7 (n=): ") + QString::fromStdString(e.what()));
    return;
  }
  markField(nullptr);
  status_->setText(QString::fromUtf8("描画中… (drawing)"));
  live_.request(recipe, parameters, recorder_, screenPictureSize(Image1->devicePixelRatioF()));
}

void TForm1::showLiveResult(const std::shared_ptr<LiveResult>& result) {
  // A drawing made meanwhile (by "draw", the history or another change) has the last word.
  if (!LivePreview1->isChecked() || result->recipe != currentRecipe()) return;
  if (result->error) {
    status_->setText(QString::fromStdString(*result->error));  // the picture stays as it was
    return;
  }
  ensurePicture();
  picture_->pixels = std::move(result->picture->pixels);
  Image1->showPicture(picture_.get());
  recorder_ = std::move(result->recorder);
  recipe_ = result->recipe;
  if (screenPictureSize(Image1->devicePixelRatioF()) == (result->sharp ? result->sharp->width : pictureSize)) {
    screenDrawing_.cancel();
    Image1->showSharp(std::move(result->sharp), Image1->devicePixelRatioF());
  } else {
    showSharp();  // the window moved to another screen meanwhile
  }
  Label12->setText(QString::fromStdString(result->caption));
  Label12->adjustSize();
  updateCommands();
  remember(result->recipe);
  describeDrawing();
}

void TForm1::showAbout() {
  QMessageBox::about(this, QString::fromUtf8("goldspiral について"),
                     QString::fromUtf8("goldspiral %1\n\n黄金角で回る円の渦巻きを描きます。\n"
                                       "Draws a spiral of circles turned by the golden angle.\n\n"
                                       "MIT License. Copyright (c) 2026 the goldspiral authors.")
                         .arg(QStringLiteral(GOLDSPIRAL_VERSION)));
}

}  // namespace goldspiral
