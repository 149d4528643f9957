// The main window: its controls at their laid-out places, the handlers of "draw" and the
// choice, and how a command's errors reach the user.
#include "ui/window/tform1.h"

#include <QApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>

#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "ui/dialogs/error_box.h"
#include "ui/window/application_title.h"
#include "ui/window/controls.h"
#include "ui/window/form_layout.h"
#include "ui/window/window_place.h"
#include "ui/window/window_settings.h"

// Resources of a static library are registered by hand.
static void initIconResource() { Q_INIT_RESOURCE(goldspiral); }

namespace goldspiral {
namespace {

// The layout, in the client area's laid-out pixels, in the order the controls are made (the order
// assistive technology reads them in). Captions size themselves from their top-left corner, no
// wider than their width.
struct CaptionRow {
  QLabel* TForm1::*label;
  int left, top, width;
  const char* text;
  int pixelHeight = 16;
};
constexpr CaptionRow captionRows[] = {
    {&TForm1::Label1, 840, 112, 130, "The first image", 21},
    {&TForm1::Label2, 840, 144, 51, "position"},
    {&TForm1::Label3, 864, 176, 40, "radius"},
    {&TForm1::Label4, 848, 208, 33, "color"},
    {&TForm1::Label5, 928, 288, 16, "n="},
    {&TForm1::Label6, 824, 328, 130, "1回あたりの縮小率"},
    {&TForm1::Label7, 912, 360, 63, "x 0.00001"},
    {&TForm1::Label8, 848, 512, 81, "番号のcolor"},
    {&TForm1::Label9, 832, 32, 65, "背景color"},
    {&TForm1::Label10, 840, 384, 208, "100000（10万）を超えたらエラーするよ", 13},
    {&TForm1::Label11, 848, 720, 196, "phi =                  deg*0.0001"},
    {&TForm1::Label12, 888, 720, 5, " "},  // the angle caption, over the blank stretch of Label11
};

struct ButtonRow {
  QPushButton* TForm1::*button;
  QRect place;
  const char* text;
};
constexpr ButtonRow buttonRows[] = {
    {&TForm1::BitBtn1, {864, 760, 113, 33}, "閉じる(&C)"},
    {&TForm1::Button1, {880, 432, 97, 41}, "draw"},
};

// Keyed by field, in the field table's order: each row names the form's member for its field
// (whose object name is the field table's control column) and its place, fieldHeight high.
struct FieldRow {
  Field field;
  QLineEdit* TForm1::*edit;
  int left, top, width;
};
constexpr FieldRow fieldRows[] = {
    {Field::X0, &TForm1::Edit1, 896, 144, 49},
    {Field::Y0, &TForm1::Edit2, 944, 144, 49},
    {Field::Radius, &TForm1::Edit3, 920, 176, 49},
    {Field::CircleRed, &TForm1::Edit4, 888, 208, 49},
    {Field::CircleGreen, &TForm1::Edit5, 936, 208, 49},
    {Field::CircleBlue, &TForm1::Edit6, 984, 208, 49},
    {Field::Count, &TForm1::Edit7, 960, 288, 49},
    {Field::Ratio, &TForm1::Edit8, 840, 352, 65},
    {Field::NumberRed, &TForm1::Edit9, 840, 536, 49},
    {Field::NumberGreen, &TForm1::Edit10, 888, 536, 49},
    {Field::NumberBlue, &TForm1::Edit11, 936, 536, 49},
    {Field::BackgroundRed, &TForm1::Edit12, 904, 32, 49},
    {Field::BackgroundGreen, &TForm1::Edit13, 952, 32, 49},
    {Field::BackgroundBlue, &TForm1::Edit14, 1000, 32, 49},
};
static_assert(std::size(fieldRows) == fieldCount && [] {
  for (std::size_t i = 0; i < fieldCount; ++i)
    if (indexOf(fieldRows[i].field) != i) return false;
  return true;
}());

constexpr QRect picturePlace{8, 8, pictureSize, pictureSize};
constexpr QRect numberingPlace{848, 608, 121, 81};

// The application title, as the error boxes show it.
QString shownApplicationTitle() {
  return QApplication::applicationName().isEmpty() ? QStringLiteral("goldspiral") : QApplication::applicationName();
}

// The installed icon, compiled in, so that window managers and taskbars show it.
QIcon programIcon() {
  initIconResource();
  return QIcon(QStringLiteral(":/goldspiral.svg"));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  // The taskbar shows the window's title: the application title, as the error boxes show it.
  setWindowTitle(shownApplicationTitle());
  setWindowIcon(programIcon());
  setFont(gothic(16));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAcceptDrops(true);

  buildControls();
  // A window of its own, beside this one: the layout here stays as it is.
  StyleWindow1 = new StyleWindow(this);
  buildMenus();
  for (QLineEdit* field : edits_) field->installEventFilter(this);  // a file dropped on a field is opened
  describeForAssistiveTechnology();

  // The live preview's line, shown while the preview is on.
  status_ = new QLabel;
  status_->setObjectName("LiveStatus");
  status_->setAccessibleName(QString::fromUtf8("ライブ描画"));
  // Never on screen: what screen readers are told after a drawing.
  announcement_ = new QLabel;
  announcement_->setObjectName("Announcement1");  // named before assistive technology asks for it
  announcement_->setParent(this);
  announcement_->hide();
  statusBar()->addWidget(status_, 1);
  settingsNote_ = new QLabel;
  settingsNote_->setObjectName("SettingsStatus");
  settingsNote_->setAccessibleName(QString::fromUtf8("設定"));
  settingsNote_->setMinimumWidth(1);  // a long path is cut at the window's edge, never widens it
  statusBar()->addPermanentWidget(settingsNote_);
  // The line is as high as a line of Japanese, whatever it says: a face that the window's face
  // falls back on may be taller, and the line would grow into the layout's room.
  status_->setText(QString::fromUtf8("設定を保存できません: 描画中… Ag"));
  const int lineHeight = status_->sizeHint().height();
  status_->clear();
  status_->setMinimumHeight(lineHeight);
  settingsNote_->setMinimumHeight(lineHeight);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->hide();
  connectLivePreview();
  connectFieldSteps();

  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(Button1, &QPushButton::clicked, this, [this] { runCommand([this] { Button1Click(); }); });
  connect(RadioGroup1, &RadioGroup::selectionChanged, this, [this] { runCommand([this] { RadioGroup1Click(); }); });
  connect(StyleWindow1, &StyleWindow::styleChanged, this, [this] { runCommand([this] { StyleWindow1Change(); }); });
  connect(Image1, &PictureView::dragStarted, this, &TForm1::startDrag);
  connect(Image1, &PictureView::ratioChanged, this, &TForm1::showSharp, Qt::QueuedConnection);
  connect(&model_, &WindowModel::recalled, this, &TForm1::drawRecalled);
  connect(qApp, &QApplication::focusChanged, this, [this] { showFocused(); });

  // Where a drawing was remembered, the folders the dialogs start in.
  {
    const QSettings s = settings();
    SaveDialog1->setStartFolder(s.value(saveFolderKey).toString());
    ExportDialog1->restore(s);
    AnimationDialog1->restore(s);
  }

  placeOnScreen();
  updateCommands();
  setLivePreview(storedBool(settings(), livePreviewKey).value_or(false));
  BitBtn1->setFocus();
}

TForm1::~TForm1() {
  // The controls go with the window: none of them is to be scrolled to as the keyboard leaves it.
  disconnect(qApp, nullptr, this, nullptr);
}

void TForm1::buildControls() {
  client_ = new QWidget;
  client_->setFixedSize(clientWidth, clientHeight);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidget(client_);
  scroll_->installEventFilter(this);
  setCentralWidget(scroll_);

  Image1 = new PictureView(client_);
  Image1->setObjectName("Image1");
  Image1->setGeometry(picturePlace);
  for (const CaptionRow& row : captionRows)
    this->*row.label = makeCaption(client_, row.left, row.top, row.width, row.text, row.pixelHeight);
  // The angle caption widens over the blank stretch of Label11, in the same face as that line.
  Label12->setFont(Label11->font());
  Label12->adjustSize();
  for (const ButtonRow& row : buttonRows) this->*row.button = makeButton(client_, row.place, QString::fromUtf8(row.text));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  for (const FieldRow& row : fieldRows)
    this->*row.edit = edits_[indexOf(row.field)] =
        makeField(client_, row.field, QRect(row.left, row.top, row.width, fieldHeight));
  RadioGroup1 = new RadioGroup("RadioGroup1", {QString::fromUtf8("番号付き"), QString::fromUtf8("番号なし")}, client_);
  RadioGroup1->setGeometry(numberingPlace);
  RadioGroup1->setItemIndex(0);
  // Among the controls the choice comes after the shape's fields, before the numbers' colour,
  // as it was designed: assistive technology reads it there.
  RadioGroup1->stackUnder(Edit9);

  // Tab order: the close button first, then "draw", the fields, the choice (one stop: its
  // selected item), the remaining fields, and round to the close button again.
  const QList<QWidget*> order = {BitBtn1, Button1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8,
                                 RadioGroup1->item(0), RadioGroup1->item(1), Edit9, Edit10, Edit11, Edit12, Edit13,
                                 Edit14};
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  scroll_->setFocusPolicy(Qt::NoFocus);  // the scroll area is no stop of its own

  for (QWidget* w : client_->findChildren<QWidget*>()) {
    laidOut_.push_back({w, w->geometry(), w->font(), w->font().pixelSize()});
  }
  // 再生 covers the picture, whatever its zoom: it is not laid out with the rest.
  Player1 = new AnimationPlayer(Image1);
}

void TForm1::placeOnScreen() {
  resize(clientWidth, clientHeight + menuBar()->sizeHint().height());
  const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
  const QSize frame(laidOutOuterWidth - width(), laidOutOuterHeight - height());
  const QRect placed = placeWindow({windowLeft, windowTop, laidOutOuterWidth, laidOutOuterHeight}, available);
  resize(placed.size() - frame);
  move(placed.topLeft());
}

void TForm1::runCommand(const std::function<void()>& command) {
  // A dialog closed from the keyboard may leave no window active (the window manager gives the
  // keyboard to none): the window takes it back, and the control that had it gets it again.
  // A change in the style window keeps the keyboard there.
  QPointer<QWidget> had = QApplication::focusWidget();
  QWidget* const home = had && had->window() == StyleWindow1 ? StyleWindow1 : static_cast<QWidget*>(this);
  if (had && had->window() != home) had = nullptr;
  const auto giveBack = [&] {
    if (!isVisible() || !home->isVisible()) return;
    if (QApplication::activeModalWidget() == nullptr && QApplication::activeWindow() != home) home->activateWindow();
    if (had && had->isVisible() && had->isEnabled() && QApplication::focusWidget() != had) had->setFocus(Qt::OtherFocusReason);
  };
  try {
    command();
  } catch (const std::exception& e) {
    showErrorBox(this, e);
  }
  giveBack();
}

Recipe TForm1::currentRecipe() const {
  Recipe recipe;
  for (const FieldInfo& info : fieldTable) recipe.fields[info.field] = edit(info.field)->text().toStdString();
  recipe.numbered = RadioGroup1->itemIndex() == 0;
  recipe.style = StyleWindow1->style();
  return recipe;
}

void TForm1::fillFields(const Recipe& recipe) {
  for (const FieldInfo& info : fieldTable) edit(info.field)->setText(QString::fromStdString(recipe.fields[info.field]));
  RadioGroup1->setItemIndex(recipe.numbered ? 0 : 1);
  StyleWindow1->setStyle(recipe.style);
  markField(nullptr);
}

void TForm1::Button1Click() {
  liveTimer_.stop();
  const Recipe recipe = currentRecipe();
  DrawingParameters parameters = readParameters(recipe.fields, recipe.numbered);
  parameters.style = recipe.style;
  model_.draw(recipe, parameters, [this](const std::string& caption) { showCaption(caption); },
              [this, &recipe] { showDrawn(recipe); });
}

void TForm1::RadioGroup1Click() { Button1Click(); }

void TForm1::StyleWindow1Change() { Button1Click(); }

void TForm1::Style1Click() { StyleWindow1->showBeside(*this); }

void TForm1::Reset1Click() {
  Recipe defaults;
  defaults.numbered = RadioGroup1->itemIndex() == 0;  // the choice is no field: it stays
  defaults.style = currentRecipe().style;             // nor is the style
  fillFields(defaults);
  Button1Click();
}

void TForm1::drawRecalled(const Recipe& recipe) {
  try {
    fillFields(recipe);
    Button1Click();
  } catch (const std::exception& e) {
    showErrorBox(this, e);
  }
}

void TForm1::showCaption(const std::string& caption) {
  Label12->setText(QString::fromStdString(caption));
  Label12->adjustSize();
}

void TForm1::showDrawn(const Recipe& recipe) {
  Image1->showPicture(model_.picture(), recipe.style.background == Backgrounds::None);
  showSharp();
  updateCommands();
  model_.remember(recipe);
  describeDrawing();
}

void TForm1::showSharp() {
  const double ratio = Image1->devicePixelRatioF();
  const int size = screenPictureSize(ratio);
  screenDrawing_.cancel();
  Image1->showSharp(nullptr, ratio);
  const std::optional<Recipe>& recipe = model_.recipe();
  if (recipe && size != pictureSize) {
    DrawingParameters parameters = readParameters(recipe->fields, recipe->numbered);
    parameters.style = recipe->style;
    screenDrawing_.request({parameters, size});
  }
}

void TForm1::showSharpDrawn(const std::shared_ptr<Picture>& sharp) {
  const double ratio = Image1->devicePixelRatioF();
  if (sharp && sharp->width == screenPictureSize(ratio)) Image1->showSharp(sharp, ratio);
}

void TForm1::showFileInTitle(const QString& path) {
  setWindowTitle(QString::fromStdString(titleWithFile(shownApplicationTitle().toStdString(), path.toStdString())));
}

void TForm1::store(const std::function<void(QSettings&)>& change) { noteSettings(storeSettings(change)); }

void TForm1::noteSettings(bool stored) {
  const QString note = stored ? QString() : settingsRefusal();
  if (settingsNote_->text() == note) return;  // said already, or nothing to say
  settingsNote_->setText(note);
  updateStatusLine();
}

void TForm1::updateCommands() {
  // Save stays as it always is: it asks for a name and writes nothing before a drawing.
  const bool drawn = model_.picture() != nullptr;
  Export1->setEnabled(drawn && model_.recipe().has_value());
  CopyImage1->setEnabled(drawn);
  Print1->setEnabled(drawn && model_.recipe().has_value());
}

}  // namespace goldspiral
