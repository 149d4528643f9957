// The main window: its fixed layout, its commands, and how their errors reach the user.
#include "ui/tform1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMimeData>
#include <QScreen>
#include <QFile>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <limits>

#include "fonts/font_config.h"
#include "visibility/visible_painter.h"
#include "drawing/spiral.h"
#include "drawing/picture_geometry.h"
#include "save/bmp.h"
#include "save/png.h"
#include "save/safe_writer.h"
#include "save/svg_document.h"
#include "ui/error_box.h"
#include "ui/window_place.h"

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

// The picture as assistive technology sees it: a graphic, named for what it shows.
QAccessibleInterface* pictureAccessible(const QString& key, QObject* object) {
  if (key != QLatin1String("goldspiral::PictureView") || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), SaveDialog1(std::make_unique<SaveDialog>()), ExportDialog1(std::make_unique<ExportDialog>()) {
  setObjectName("Form1");
  // The taskbar shows the window's title: the application title, as the error boxes show it.
  setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("goldspiral")
                                                            : QApplication::applicationName());
  setWindowIcon(programIcon());
  setFont(gothic(16));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);

  auto* client = new QWidget;
  client->setFixedSize(clientWidth, clientHeight);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(client);
  setCentralWidget(scroll);

  Image1 = new PictureView(client);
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

  File1 = menuBar()->addMenu(QString::fromUtf8("ファイル"));
  SaveAs1 = File1->addAction(QString::fromUtf8("名前を付けて保存"));
  File1->addSeparator();
  // No mnemonics or shortcuts: the window's keys keep the meanings they have.
  Export1 = File1->addAction(QString::fromUtf8("エクスポート…"));
  CopyImage1 = File1->addAction(QString::fromUtf8("画像をコピー"));

  describeForAssistiveTechnology();

  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(Button1, &QPushButton::clicked, this, [this] { runCommand([this] { Button1Click(); }); });
  connect(RadioGroup1, &RadioGroup::selectionChanged, this, [this] { runCommand([this] { RadioGroup1Click(); }); });
  connect(SaveAs1, &QAction::triggered, this, [this] { runCommand([this] { SaveAs1Click(); }); });
  connect(Export1, &QAction::triggered, this, [this] { runCommand([this] { Export1Click(); }); });
  connect(CopyImage1, &QAction::triggered, this, [this] { runCommand([this] { CopyImage1Click(); }); });

  // The laid-out outer size and place, where the screen has room for them.
  resize(clientWidth, clientHeight + menuBar()->sizeHint().height());
  const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
  const QSize frame(laidOutOuterWidth - width(), laidOutOuterHeight - height());
  const QRect placed = placeWindow({windowLeft, windowTop, laidOutOuterWidth, laidOutOuterHeight}, available);
  resize(placed.size() - frame);
  move(placed.topLeft());
  BitBtn1->setFocus();
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::field(QWidget* parent, Field field, int left, int top, int width) {
  const FieldInfo& info = infoOf(field);
  auto* edit = new QLineEdit(QString::fromUtf8(info.defaultText), parent);
  edit->setObjectName(info.control);
  edit->setGeometry(left, top, width, 24);
  edit->setMaxLength(std::numeric_limits<int>::max());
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
}

void TForm1::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    showErrorBox(this, e.what());
  }
}

void TForm1::Button1Click() {
  FieldTexts texts;
  for (const FieldInfo& info : fieldTable) texts[info.field] = edit(info.field)->text().toStdString();
  const bool numbered = RadioGroup1->itemIndex() == 0;
  const DrawingParameters parameters = readParameters(texts, numbered);
  recipe_ = Recipe{texts, numbered};

  // The drawing is recorded, then painted: only what shows of it. What it drew before an error
  // is painted and shown all the same.
  ensurePicture();
  recorder_.clear();
  recorder_.reserve(operationsOf(parameters));
  try {
    drawSpiral(parameters, recorder_, [this](const std::string& caption) {
      Label12->setText(QString::fromStdString(caption));
      Label12->adjustSize();
    });
  } catch (...) {
    showRecorded();
    throw;
  }
  showRecorded();
}

void TForm1::RadioGroup1Click() { Button1Click(); }

void TForm1::describeForAssistiveTechnology() {
  static const bool installed = [] {
    QAccessible::installFactory(pictureAccessible);
    return true;
  }();
  (void)installed;
  for (const FieldInfo& info : fieldTable) edit(info.field)->setAccessibleName(QString::fromUtf8(info.name));
  Image1->setAccessibleName(QStringLiteral("picture: the spiral of circles"));
  Image1->setAccessibleDescription(QStringLiteral("empty until the first drawing"));
  Button1->setAccessibleName(QStringLiteral("draw"));
  BitBtn1->setAccessibleName(QString::fromUtf8("閉じる (close)"));
  RadioGroup1->setAccessibleName(QString::fromUtf8("番号 (numbers on the circles)"));
  for (int i = 0; i < RadioGroup1->count(); ++i) RadioGroup1->item(i)->setAccessibleName(RadioGroup1->item(i)->text());
}

void TForm1::SaveAs1Click() {
  if (!SaveDialog1->execute(this)) return;
  if (!picture_) return;  // nothing drawn yet: nothing is written
  writeFileSafely(QFile::encodeName(SaveDialog1->fileName()).toStdString(), encodeBmp(*picture_));
}

void TForm1::Export1Click() {
  const std::optional<ExportDialog::Choice> choice = ExportDialog1->execute(this);
  if (!choice || !picture_ || !recipe_) return;  // nothing drawn yet: nothing is written
  const std::string path = QFile::encodeName(choice->path).toStdString();
  if (choice->type == ExportDialog::Type::Png) return writeFileSafely(path, encodePng(*picture_, &*recipe_));
  const std::string svg = svgDocument(recorder_.ops(), *recipe_, text_);
  writeFileSafely(path, {reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
}

void TForm1::CopyImage1Click() {
  if (!picture_) return;
  auto* data = new QMimeData;
  data->setImageData(Image1->image().copy());
  const std::vector<std::uint8_t> png = encodePng(*picture_, recipe_ ? &*recipe_ : nullptr);
  data->setData(QStringLiteral("image/png"), QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace goldspiral
