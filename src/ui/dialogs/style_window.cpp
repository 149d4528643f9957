// The style window's controls, and how each change becomes a new style at once.
#include "ui/dialogs/style_window.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace goldspiral {
namespace {

// Reads red from the low byte, green from bits 8 to 15 and blue from bits 16 to 23, and ignores
// the top byte, so 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
QColor qColourOf(Colour c) {
  const auto v = static_cast<std::uint32_t>(c);
  return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu), static_cast<int>((v >> 16) & 0xFFu));
}

Colour colourOf(const QColor& c) { return packColour(c.red(), c.green(), c.blue()); }

// The colour as the fields would spell it, red, green and blue, and as #rrggbb.
QString colourText(Colour c) {
  const QColor q = qColourOf(c);
  return QStringLiteral("%1, %2, %3 (%4)").arg(q.red()).arg(q.green()).arg(q.blue()).arg(q.name());
}

// QColorDialog::getColor returns an invalid QColor when the user cancels, and that becomes
// nullopt. Any valid choice is packed again through colourOf.
std::optional<Colour> askWithQColorDialog(QWidget* parent, Colour initial, const QString& title) {
  const QColor chosen = QColorDialog::getColor(qColourOf(initial), parent, title);
  if (!chosen.isValid()) return std::nullopt;
  return colourOf(chosen);
}

// The Fibonacci numbers the arms' arrows step through (0 is no arms).
constexpr std::array<int, 20> armSteps{0, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584, 4181, 6765, 10946};

// The object name lets the control be found by name, and the spoken name is what assistive
// technology reads out, so it says which group the choice belongs to.
QRadioButton* choice(const QString& text, const QString& spoken, const char* name) {
  auto* button = new QRadioButton(text);
  button->setObjectName(QLatin1String(name));
  button->setAccessibleName(spoken);
  return button;
}

QPushButton* button(const QString& text, const QString& spoken, const char* name) {
  auto* b = new QPushButton(text);
  b->setObjectName(QLatin1String(name));
  b->setAccessibleName(spoken);
  b->setAutoDefault(false);  // Enter in the window presses nothing by surprise
  return b;
}

// Two exclusive choices under a caption.
QGroupBox* pair(const QString& caption, QRadioButton* first, QRadioButton* second) {
  // The layout reparents both buttons to the box. Qt's radio buttons are auto-exclusive among
  // siblings, so checking one unchecks the other without a QButtonGroup.
  auto* box = new QGroupBox(caption);
  auto* row = new QHBoxLayout(box);
  row->addWidget(first);
  row->addWidget(second);
  row->addStretch();
  return box;
}

}  // namespace

QIcon swatchOf(Colour colour, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(qColourOf(colour));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // With the default one-pixel pen, a rectangle one short of the size outlines the outermost
  // pixels, so the black border stays inside the pixmap.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return QIcon(pixmap);
}

QIcon swatchOf(ColourMap map, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int x = 0; x < size.width(); ++x) {
    // Column x samples the map at x / (width - 1), so the first column is 0.0 and the last is 1.0.
    // At width 96, column 48 samples 48/95, about 0.505. A width of 1 samples 0.0, which avoids
    // dividing by zero.
    const QRgb rgb = qColourOf(colourOfMap(map, size.width() > 1 ? double(x) / (size.width() - 1) : 0.0)).rgb();
    for (int y = 0; y < size.height(); ++y) image.setPixel(x, y, rgb);
  }
  return QIcon(QPixmap::fromImage(image));
}

ArmsBox::ArmsBox(QWidget* parent) : QSpinBox(parent) {
  setRange(0, maxArms);
  // QSpinBox shows the special text in place of the minimum, so a count of 0 is displayed as this
  // word and not as a digit.
  setSpecialValueText(QString::fromUtf8("なし"));
}

// armSteps must stay sorted for the binary searches. Up: upper_bound finds the first step above v,
// so 5 goes to 8 and a typed 6 also goes to 8. Past the last step it goes to maximum(). Down:
// lower_bound finds the first step not below v, and the one before it is the largest step below v,
// so 8 goes to 5 and 6 goes to 5. From 0 or 2 it goes to 0. Each loop pass is one step, and the
// final clamp keeps v in range when maxArms is smaller than a step.
void ArmsBox::stepBy(int steps) {
  int v = value();
  for (; steps > 0; --steps) {
    const auto next = std::upper_bound(armSteps.begin(), armSteps.end(), v);
    v = next == armSteps.end() ? maximum() : *next;
  }
  for (; steps < 0; ++steps) {
    const auto below = std::lower_bound(armSteps.begin(), armSteps.end(), v);
    v = below == armSteps.begin() ? 0 : *(below - 1);
  }
  setValue(std::clamp(v, minimum(), maximum()));
}

// The arrows are enabled from the bounds alone: down is off at the minimum (0) and up is off at
// the maximum.
QAbstractSpinBox::StepEnabled ArmsBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() > minimum()) enabled |= StepDownEnabled;
  if (value() < maximum()) enabled |= StepUpEnabled;
  return enabled;
}

// The QColorDialog asker is the default until setColourAsker replaces it. Every colour question
// goes through askColour_.
StyleWindow::StyleWindow(QWidget* parent) : QDialog(parent), askColour_(askWithQColorDialog) {
  setObjectName("StyleWindow1");
  setWindowTitle(QString::fromUtf8("スタイル"));
  setModal(false);
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the program, this open or not
  setAccessibleName(QString::fromUtf8("スタイル (図の見た目)"));
  const auto u = [](const char* text) { return QString::fromUtf8(text); };

  SharpEdges1 = choice(u("くっきり"), u("縁: くっきり"), "SharpEdges1");
  SmoothEdges1 = choice(u("なめらか"), u("縁: なめらか"), "SmoothEdges1");

  Scheme1 = new QComboBox;
  Scheme1->setObjectName("Scheme1");
  Scheme1->setAccessibleName(u("円の色"));
  Scheme1->addItem(u("一色 (color)"), int(CircleColours::One));
  Scheme1->addItem(u("グラデーション"), int(CircleColours::Gradient));
  Scheme1->addItem(u("カラーマップ"), int(CircleColours::Map));
  Scheme1->addItem(u("色のリスト"), int(CircleColours::List));

  GradientTo1 = button(u("終わりの色…"), u("グラデーションの終わりの色"), "GradientTo1");

  Map1 = new QComboBox;
  Map1->setObjectName("Map1");
  Map1->setAccessibleName(u("カラーマップ"));
  Map1->setIconSize(QSize(96, 14));
  for (const auto& [map, name] : colourMapNames)
    Map1->addItem(swatchOf(map, Map1->iconSize()), QString::fromUtf8(name.data(), qsizetype(name.size())), int(map));

  Colours1 = new QListWidget;
  Colours1->setObjectName("Colours1");
  Colours1->setAccessibleName(u("色のリスト (円に順に使う色)"));
  Colours1->setIconSize(QSize(28, 14));
  Colours1->setMinimumHeight(96);
  AddColour1 = button(u("追加…"), u("色を追加"), "AddColour1");
  ChangeColour1 = button(u("変更…"), u("選んだ色を変更"), "ChangeColour1");
  RemoveColour1 = button(u("削除"), u("選んだ色を削除"), "RemoveColour1");

  Arms1 = new ArmsBox;
  Arms1->setObjectName("Arms1");
  Arms1->setAccessibleName(u("腕の数 (0 はなし。5, 8, 13, 21, 34, 55, 89 で渦巻きの腕が見えます)"));
  Arms1->setKeyboardTracking(false);  // a typed count is taken whole, not digit by digit

  FieldNumbers1 = choice(u("番号のcolor"), u("番号の色: 番号のcolor"), "FieldNumbers1");
  ContrastNumbers1 = choice(u("コントラスト (白か黒)"), u("番号の色: コントラスト (円に合わせて白か黒)"), "ContrastNumbers1");
  FieldBackground1 = choice(u("背景color"), u("背景: 背景color"), "FieldBackground1");
  NoBackground1 = choice(u("なし (透明)"), u("背景: なし (透明)"), "NoBackground1");

  // The layout, top to bottom in the order of the tab key.
  auto* circles = new QGroupBox(u("円の色"));
  auto* form = new QFormLayout(circles);
  form->addRow(u("配色"), Scheme1);
  form->addRow(u("グラデーション"), GradientTo1);
  form->addRow(u("カラーマップ"), Map1);
  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(AddColour1);
  listButtons->addWidget(ChangeColour1);
  listButtons->addWidget(RemoveColour1);
  listButtons->addStretch();
  auto* list = new QHBoxLayout;
  list->addWidget(Colours1, 1);
  list->addLayout(listButtons);
  form->addRow(u("色のリスト"), list);
  auto* armsRow = new QHBoxLayout;
  armsRow->addWidget(Arms1);
  auto* armsHint = new QLabel(u("5, 8, 13, 21, 34, 55, 89 …"));
  armsRow->addWidget(armsHint);
  armsRow->addStretch();
  form->addRow(u("腕の数"), armsRow);
  // QFormLayout made a QLabel for each string-captioned row. Making it the control's buddy ties
  // the caption to its control.
  for (QWidget* w : {static_cast<QWidget*>(Scheme1), static_cast<QWidget*>(GradientTo1), static_cast<QWidget*>(Map1),
                     static_cast<QWidget*>(Colours1), static_cast<QWidget*>(Arms1)})
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(w))) label->setBuddy(w);
  // These two rows hold a layout and not a widget, so their captions are tied to the control
  // inside it: the list and the spin box.
  if (auto* label = qobject_cast<QLabel*>(form->labelForField(list))) label->setBuddy(Colours1);
  if (auto* label = qobject_cast<QLabel*>(form->labelForField(armsRow))) label->setBuddy(Arms1);

  auto* column = new QVBoxLayout(this);
  column->addWidget(pair(u("縁"), SharpEdges1, SmoothEdges1));
  column->addWidget(circles);
  column->addWidget(pair(u("番号の色"), FieldNumbers1, ContrastNumbers1));
  column->addWidget(pair(u("背景"), FieldBackground1, NoBackground1));
  column->addStretch();

  const QList<QWidget*> order = {SharpEdges1, SmoothEdges1, Scheme1, GradientTo1, Map1, Colours1, AddColour1,
                                 ChangeColour1, RemoveColour1, Arms1, FieldNumbers1, ContrastNumbers1,
                                 FieldBackground1, NoBackground1};
  // Each call orders one pair, so chaining neighbours gives the whole sequence.
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

  // Only one button of each pair is connected. Its toggled signal fires on both check and uncheck,
  // so either click on the pair gives exactly one change. Connecting both buttons would give two.
  connect(SmoothEdges1, &QRadioButton::toggled, this,
          [this](bool on) { change([on](Style& s) { s.edges = on ? Edges::Smooth : Edges::Sharp; }); });
  connect(Scheme1, &QComboBox::currentIndexChanged, this, [this](int index) {
    const auto circles = static_cast<CircleColours>(Scheme1->itemData(index).toInt());
    // A list needs a colour: it starts with three apart from one another until the user edits it.
    change([circles](Style& s) {
      s.circles = circles;
      if (circles == CircleColours::List && s.colours.empty())
        s.colours = {packColour(230, 25, 75), packColour(60, 180, 75), packColour(0, 130, 200)};
    });
  });
  connect(GradientTo1, &QPushButton::clicked, this, &StyleWindow::chooseGradientTo);
  connect(Map1, &QComboBox::currentIndexChanged, this, [this](int index) {
    const auto map = static_cast<ColourMap>(Map1->itemData(index).toInt());
    change([map](Style& s) { s.map = map; });
  });
  connect(AddColour1, &QPushButton::clicked, this, &StyleWindow::addColour);
  connect(ChangeColour1, &QPushButton::clicked, this, &StyleWindow::changeColour);
  // Activating a row, by double-click or Enter, edits that colour, the same as the Change button.
  connect(Colours1, &QListWidget::itemActivated, this, &StyleWindow::changeColour);
  connect(RemoveColour1, &QPushButton::clicked, this, &StyleWindow::removeColour);
  // Change and Remove depend on whether a row is selected, so a new selection refreshes what is
  // offered.
  connect(Colours1, &QListWidget::currentRowChanged, this, [this] { showOffered(); });
  connect(Arms1, &QSpinBox::valueChanged, this, [this](int arms) { change([arms](Style& s) { s.arms = arms; }); });
  connect(ContrastNumbers1, &QRadioButton::toggled, this, [this](bool on) {
    change([on](Style& s) { s.numbers = on ? NumberColours::Contrast : NumberColours::Field; });
  });
  connect(NoBackground1, &QRadioButton::toggled, this, [this](bool on) {
    change([on](Style& s) { s.background = on ? Backgrounds::None : Backgrounds::Field; });
  });
  // The handlers are already connected, so the controls set here fire them. showing_ makes change
  // ignore each of these signals, so building the window emits no styleChanged.
  showStyle();
}

void StyleWindow::setStyle(const Style& style) {
  // The edit does not go through change, and showStyle's guard silences the handlers, so nothing
  // is emitted.
  style_ = style;
  showStyle();
}

void StyleWindow::showStyle() {
  // The guard stops re-entry while controls are being set, and it tells change to drop the signals
  // they emit.
  if (showing_) return;
  showing_ = true;
  SharpEdges1->setChecked(style_.edges == Edges::Sharp);
  SmoothEdges1->setChecked(style_.edges == Edges::Smooth);
  Scheme1->setCurrentIndex(Scheme1->findData(int(style_.circles)));
  GradientTo1->setIcon(swatchOf(style_.gradientTo, QSize(28, 14)));
  GradientTo1->setToolTip(colourText(style_.gradientTo));
  Map1->setCurrentIndex(Map1->findData(int(style_.map)));
  // clear() drops the selection, so the row is saved first and restored after. With 3 colours and
  // row 2 removed, clamp(2, 0, 1) selects row 1. When no row was selected (-1), row 0 becomes
  // selected.
  const int row = Colours1->currentRow();
  Colours1->clear();
  for (const Colour c : style_.colours) {
    auto* item = new QListWidgetItem(swatchOf(c, Colours1->iconSize()), colourText(c), Colours1);
    item->setData(Qt::AccessibleTextRole, colourText(c));
  }
  if (Colours1->count() > 0) Colours1->setCurrentRow(std::clamp(row, 0, Colours1->count() - 1));
  Arms1->setValue(style_.arms);
  FieldNumbers1->setChecked(style_.numbers == NumberColours::Field);
  ContrastNumbers1->setChecked(style_.numbers == NumberColours::Contrast);
  FieldBackground1->setChecked(style_.background == Backgrounds::Field);
  NoBackground1->setChecked(style_.background == Backgrounds::None);
  showing_ = false;
  // This runs after showing_ is cleared; it sets only enabled states, which emit none of the
  // signals connected in the constructor.
  showOffered();
}

void StyleWindow::showOffered() {
  // Only what the scheme uses is offered.
  const bool list = style_.circles == CircleColours::List;
  GradientTo1->setEnabled(style_.circles == CircleColours::Gradient);
  Map1->setEnabled(style_.circles == CircleColours::Map);
  Colours1->setEnabled(list);
  // Remove needs at least two colours, so the list never empties. Add stops at maxStyleColours,
  // the same limit addColour checks.
  AddColour1->setEnabled(list && style_.colours.size() < maxStyleColours);
  ChangeColour1->setEnabled(list && Colours1->currentRow() >= 0);
  RemoveColour1->setEnabled(list && style_.colours.size() > 1 && Colours1->currentRow() >= 0);
  Arms1->setEnabled(style_.circles != CircleColours::One);
}

// The edit works on a copy. An edit that changes nothing, such as choosing the same colour again,
// returns early and emits nothing. The controls are refreshed before the signal, so listeners see
// them agree with style_.
void StyleWindow::change(const std::function<void(Style&)>& edit) {
  if (showing_) return;
  Style changed = style_;
  edit(changed);
  if (changed == style_) return;
  style_ = std::move(changed);
  showStyle();
  emit styleChanged(style_);
}

void StyleWindow::chooseGradientTo() {
  if (const std::optional<Colour> c = askColour_(this, style_.gradientTo, QString::fromUtf8("グラデーションの終わりの色")))
    change([c](Style& s) { s.gradientTo = *c; });
}

void StyleWindow::addColour() {
  if (style_.colours.size() >= maxStyleColours) return;
  // The dialog opens on the last colour in the list, or on white when the list is empty.
  const Colour from = style_.colours.empty() ? packColour(255, 255, 255) : style_.colours.back();
  if (const std::optional<Colour> c = askColour_(this, from, QString::fromUtf8("リストに加える色"))) {
    change([c](Style& s) { s.colours.push_back(*c); });
    // showStyle restored the previously selected row, so the new colour, now last, is selected
    // here. push_back always makes the style differ, so change always took effect.
    Colours1->setCurrentRow(Colours1->count() - 1);
  }
}

void StyleWindow::changeColour() {
  const int row = Colours1->currentRow();
  // The row is checked against style_ because this can also be reached by activating a row. The
  // row is captured by value for the edit.
  if (row < 0 || row >= int(style_.colours.size())) return;
  if (const std::optional<Colour> c = askColour_(this, style_.colours[std::size_t(row)], QString::fromUtf8("リストの色")))
    change([c, row](Style& s) { s.colours[std::size_t(row)] = *c; });
}

void StyleWindow::removeColour() {
  const int row = Colours1->currentRow();
  // The last colour is never removed, as in showOffered.
  if (row < 0 || row >= int(style_.colours.size()) || style_.colours.size() <= 1) return;
  change([row](Style& s) { s.colours.erase(s.colours.begin() + row); });
}

void StyleWindow::showBeside(const QWidget& beside) {
  // The position is worked out only when the window is hidden. An open window keeps its place and
  // is only raised and activated.
  if (!isVisible()) {
    adjustSize();
    const QRect main = beside.frameGeometry();
    const QRect screen = beside.screen() != nullptr ? beside.screen()->availableGeometry() : QRect();
    const QSize outer = frameGeometry().size();
    // QRect::right() is left + width - 1, so right() + 1 is the first column past the main window.
    // If the window would pass the screen's right edge, it goes left of the main window, but never
    // past the screen's left edge. Example: screen columns 0 to 1919, main right at 1500, outer
    // width 500: 1501 + 500 = 2001 > 1920, so it goes left.
    QPoint at(main.right() + 1, main.top());
    if (!screen.isNull()) {
      if (at.x() + outer.width() > screen.right() + 1) at.setX(std::max(screen.left(), main.left() - outer.width()));
      // The top is clamped so the bottom stays on screen. The inner max keeps the top on the
      // screen's top edge when the window is taller than the screen. Without a screen, the place
      // right of the main window is used unchecked.
      at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - outer.height())));
    }
    move(at);
  }
  show();
  raise();
  activateWindow();
}

}  // namespace goldspiral
