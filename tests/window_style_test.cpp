// 表示 → スタイル…: the style window beside the main window, each change drawn at once and
// remembered in the history, and the style in everything the window's recipe goes into.
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <span>

#include "drawing/parameters.h"
#include "recipe/recipe_file.h"
#include "recipe/recipe_text.h"

#include "command_runner.h"
#include "printed_page.h"
#include "default_drawing.h"
#include "real_display.h"
#include "requirement.h"
#include "scratch_dir.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

struct StyleFixture : WindowFixture {
  StyleWindow* window = nullptr;
  std::vector<Colour> answers;  // the colours the colour dialog is answered with, in turn
  int asked = 0;

  void SetUp() override {
    WindowFixture::SetUp();
    window = form->StyleWindow1;
    window->setColourAsker([this](QWidget*, Colour, const QString&) -> std::optional<Colour> {
      if (asked >= int(answers.size())) return std::nullopt;
      return answers[std::size_t(asked++)];
    });
  }
  void openStyleWindow() {
    form->Style1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  // The colours of the recorded drawing's circles, first to last, and of its numbers.
  std::vector<Colour> recordedColours(PaintOp::Kind kind) const {
    std::vector<Colour> colours;
    for (const PaintOp& op : form->model().record().ops())
      if (op.kind == kind) colours.push_back(op.colour);
    return colours;
  }
  // The colours the style gives the default fields' circles.
  std::vector<Colour> expectedCircles(const Style& style) const {
    DrawingParameters p = readParameters(form->model().recipe()->fields, true);
    const ChainColours colours(style, p.circleColour, p.numberColour, p.count);
    std::vector<Colour> expected;
    for (std::int32_t k = 1; k <= p.count; ++k) expected.push_back(colours.circle(k));
    return expected;
  }
};

const Colour orange = packColour(255, 128, 0), teal = packColour(0, 128, 128);

// Each change, made with the mouse or the keyboard as a user makes it, draws at once with the
// new style and is one step in the history; 戻る brings the style before it back, to the
// window and to the drawing.
TEST_F(StyleFixture, EachChangeDrawsAtOnceAndIsAStepOfTheHistory) {
  click(form->Button1);
  openStyleWindow();
  struct Case {
    const char* what;
    std::function<void(StyleFixture&)> change;
    std::function<bool(const Style&)> shows;
  };
  const Case cases[] = {
      {"smooth edges", [](StyleFixture& f) { f.click(f.window->SmoothEdges1); },
       [](const Style& s) { return s.edges == Edges::Smooth; }},
      {"a gradient", [](StyleFixture& f) { f.window->Scheme1->setFocus(); QTest::keyClick(f.window->Scheme1, Qt::Key_Down); },
       [](const Style& s) { return s.circles == CircleColours::Gradient && s.gradientTo == packColour(255, 255, 255); }},
      {"the gradient's last colour", [](StyleFixture& f) { f.answers = {orange}; f.asked = 0; f.click(f.window->GradientTo1); },
       [](const Style& s) { return s.circles == CircleColours::Gradient && s.gradientTo == orange; }},
      {"a colour map", [](StyleFixture& f) { f.window->Scheme1->setFocus(); QTest::keyClick(f.window->Scheme1, Qt::Key_Down); },
       [](const Style& s) { return s.circles == CircleColours::Map && s.map == ColourMap::Viridis; }},
      {"plasma", [](StyleFixture& f) { f.window->Map1->setFocus(); QTest::keyClick(f.window->Map1, Qt::Key_P); },
       [](const Style& s) { return s.map == ColourMap::Plasma; }},
      {"13 arms", [](StyleFixture& f) {
         f.window->Arms1->setFocus();
         f.window->Arms1->selectAll();
         QTest::keyClicks(f.window->Arms1, "13");  // taken whole at Enter: one step
         QTest::keyClick(f.window->Arms1, Qt::Key_Return);
       },
       [](const Style& s) { return s.arms == 13; }},
      {"a list", [](StyleFixture& f) { f.window->Scheme1->setFocus(); QTest::keyClick(f.window->Scheme1, Qt::Key_Down); },
       [](const Style& s) { return s.circles == CircleColours::List && s.colours.size() == 3; }},
      {"a colour added", [](StyleFixture& f) { f.answers = {teal}; f.asked = 0; f.click(f.window->AddColour1); },
       [](const Style& s) { return s.colours.size() == 4 && s.colours.back() == teal; }},
      {"the first colour changed", [](StyleFixture& f) { f.answers = {orange}; f.asked = 0; f.window->Colours1->setCurrentRow(0); f.click(f.window->ChangeColour1); },
       [](const Style& s) { return s.colours.size() == 4 && s.colours.front() == orange; }},
      {"the last colour removed", [](StyleFixture& f) { f.window->Colours1->setCurrentRow(3); f.click(f.window->RemoveColour1); },
       [](const Style& s) { return s.colours.size() == 3 && s.colours.front() == orange; }},
      {"contrasting numbers", [](StyleFixture& f) { f.click(f.window->ContrastNumbers1); },
       [](const Style& s) { return s.numbers == NumberColours::Contrast; }},
      {"no background", [](StyleFixture& f) { f.click(f.window->NoBackground1); },
       [](const Style& s) { return s.background == Backgrounds::None; }},
  };
  std::vector<Style> before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Style was = window->style();
    const int steps = form->history().count();
    c.change(*this);
    const Style now = window->style();
    EXPECT_TRUE(c.shows(now));
    ASSERT_TRUE(form->model().recipe());
    EXPECT_EQ(form->model().recipe()->style, now);  // drawn at once
    EXPECT_EQ(recordedColours(PaintOp::Kind::Ellipse), expectedCircles(now));
    EXPECT_EQ(form->history().count(), steps + 1);
    before.push_back(was);
  }
  // What the circles and numbers show at the end: the list, taken in turn with 13 arms, and
  // numbers in black or white only; a picture without a background shows over a checkerboard.
  const std::vector<Colour> circles = recordedColours(PaintOp::Kind::Ellipse);
  ASSERT_GE(circles.size(), 14u);
  EXPECT_EQ(circles[0], orange);
  EXPECT_EQ(circles[13], circles[0]);
  for (const Colour c : recordedColours(PaintOp::Kind::Text))
    EXPECT_TRUE(c == packColour(0, 0, 0) || c == packColour(255, 255, 255)) << c;
  EXPECT_TRUE(form->Image1->showsAlpha());

  // Back through every step, each bringing the style before it back to the window and the drawing.
  for (std::size_t i = std::size(cases); i-- > 0;) {
    SCOPED_TRACE(cases[i].what);
    form->Back1->trigger();
    EXPECT_EQ(window->style(), before[i]);
    EXPECT_EQ(form->model().recipe()->style, before[i]);
    EXPECT_EQ(recordedColours(PaintOp::Kind::Ellipse), expectedCircles(before[i]));
  }
  EXPECT_EQ(window->style(), Style());
  EXPECT_FALSE(form->Image1->showsAlpha());
  form->Forward1->trigger();
  EXPECT_EQ(window->style().edges, Edges::Smooth);
}

// A cancelled colour dialog changes nothing and makes no step.
TEST_F(StyleFixture, ACancelledColourChangesNothing) {
  click(form->Button1);
  openStyleWindow();
  window->Scheme1->setCurrentIndex(1);
  const int steps = form->history().count();
  const Style was = window->style();
  answers.clear();
  click(window->GradientTo1);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(window->style(), was);
  EXPECT_EQ(form->history().count(), steps);
}

// The export writes the style with the picture and 開く… of that file brings it back; the copy
// carries it too.
TEST_F(StyleFixture, ExportAndCopyCarryTheStyleAndOpenBringsItBack) {
  const fs::path dir = scratchDir("style-export");
  auto scripted = std::make_unique<ScriptedExportDialog>();
  ScriptedExportDialog* dialog = scripted.get();
  form->setExportDialog(std::move(scripted));
  click(form->Button1);
  Style style;
  style.edges = Edges::Smooth;
  style.circles = CircleColours::Map;
  style.map = ColourMap::Magma;
  style.arms = 8;
  style.numbers = NumberColours::Contrast;
  window->setStyle(style);
  window->Map1->setCurrentIndex(window->Map1->findData(int(ColourMap::Inferno)));  // the change the user makes
  style.map = ColourMap::Inferno;
  ASSERT_EQ(form->model().recipe()->style, style);

  const fs::path png = dir / "styled.png";
  dialog->answer = ExportDialog::Choice{QString::fromStdString(png.string()), ExportDialog::Type::Png, 800, 96};
  form->Export1->trigger();
  const std::optional<Recipe> written = readRecipe(readBytes(png));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->style, style);
  // The exported picture is painted in the style: the first circle in the map's first arm colour.
  const QImage exported(QString::fromStdString(png.string()));
  ASSERT_FALSE(exported.isNull());
  const std::uint32_t inFirstCircle = exported.pixel(defaults::firstX1 + 8, (defaults::firstY1 + defaults::firstY2) / 2);
  EXPECT_EQ(inFirstCircle, pixelOf(colourOfMap(ColourMap::Inferno, 0.0)));
  EXPECT_EQ(inFirstCircle, pixel(defaults::firstX1 + 8, (defaults::firstY1 + defaults::firstY2) / 2));

  QGuiApplication::clipboard()->clear();
  form->CopyImage1->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray bytes = data->data(QStringLiteral("image/png"));
  const std::optional<Recipe> copied =
      readRecipe(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->style, style);

  // A new window starts with today's look; opening the file sets its style window.
  form = std::make_unique<TForm1>();
  EXPECT_EQ(form->StyleWindow1->style(), Style());
  form->openFile(QString::fromStdString(png.string()));
  EXPECT_EQ(form->StyleWindow1->style(), style);
  EXPECT_EQ(form->model().recipe()->style, style);
  EXPECT_TRUE(form->StyleWindow1->SmoothEdges1->isChecked());
  EXPECT_EQ(form->StyleWindow1->Map1->currentData().toInt(), int(ColourMap::Inferno));
  EXPECT_EQ(form->StyleWindow1->Arms1->value(), 8);
}

// The animation, written or played (再生), is drawn in the window's style, and the video's recipe
// carries it.
TEST_F(StyleFixture, TheAnimationWrittenAndPlayedHasTheStyle) {
  const fs::path dir = scratchDir("style-animation");
  auto scripted = std::make_unique<ScriptedAnimationDialog>();
  ScriptedAnimationDialog* dialog = scripted.get();
  form->setAnimationDialog(std::move(scripted));
  click(form->Button1);
  Style style;
  style.circles = CircleColours::Map;
  style.map = ColourMap::Magma;
  style.arms = 8;
  window->setStyle(style);
  const QPoint inFirstCircle(defaults::firstX1 + 8, (defaults::firstY1 + defaults::firstY2) / 2);
  const QRgb first = pixelOf(colourOfMap(ColourMap::Magma, 0.0));

  AnimationDialog::Choice c;
  c.kind = Animation::Kind::Sweep;
  c.field = Field::Ratio;
  c.from = 96500;
  c.to = 96600;
  c.frames = 2;
  c.format = VideoFormat::Apng;
  c.path = QString::fromStdString((dir / "sweep.png").string());
  dialog->answer = c;
  form->Animation1->trigger();
  const FoundRecipe found = readRecipeOrAnimationFile((dir / "sweep.png").string());
  ASSERT_TRUE(found.animation);
  EXPECT_EQ(found.recipe.style, style);
  const QImage firstFrame(c.path);  // a reader without APNG sees the first frame
  ASSERT_FALSE(firstFrame.isNull());
  EXPECT_EQ(firstFrame.pixel(inFirstCircle), first);

  c.action = AnimationDialog::Action::Play;
  dialog->answer = c;
  form->Animation1->trigger();
  ASSERT_TRUE(form->Player1->playing());
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Player1->framesShown() >= 1; }, 10000));
  EXPECT_EQ(form->Player1->frame().pixel(inFirstCircle) | 0xFF000000u, first);
  form->Player1->stop();
}

// The print replays the drawing as recorded: in the style.
TEST_F(StyleFixture, ThePrintHasTheStyle) {
  const fs::path dir = scratchDir("style-print");
  click(form->Button1);
  Style style;
  style.circles = CircleColours::Map;
  style.map = ColourMap::Viridis;
  style.arms = 8;
  window->setStyle(style);
  window->Map1->setCurrentIndex(window->Map1->findData(int(ColourMap::Cividis)));
  ASSERT_EQ(form->model().recipe()->style.map, ColourMap::Cividis);
  PrintedPage printed;
  ASSERT_NO_FATAL_FAILURE(printOnA4(*form, dir, printed));
  const QColor firstCircle = printed.at(765, 400);
  const QColor expected = QColor::fromRgb(pixelOf(colourOfMap(ColourMap::Cividis, 0.0)));
  EXPECT_LE(std::abs(firstCircle.red() - expected.red()) + std::abs(firstCircle.green() - expected.green()) +
                std::abs(firstCircle.blue() - expected.blue()),
            3)
      << firstCircle.name().toStdString() << " " << expected.name().toStdString();
}

// Every window starts with today's look, whatever the last one was left with: the style is not
// remembered between runs, as the fields are not.
TEST_F(StyleFixture, StartingAgainGivesTheDefaultStyle) {
  openStyleWindow();
  click(window->SmoothEdges1);
  click(window->NoBackground1);
  ASSERT_NE(window->style(), Style());
  form = std::make_unique<TForm1>();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_EQ(form->StyleWindow1->style(), Style());
  EXPECT_TRUE(form->StyleWindow1->SharpEdges1->isChecked());
  EXPECT_TRUE(form->StyleWindow1->FieldBackground1->isChecked());
  click(form->Button1);
  EXPECT_EQ(form->model().recipe()->style, Style());
}

// Opening the style window leaves the main window exactly as it was, to the pixel. (Where it is
// put, beside the main window, a real display's test checks: the offscreen screen is too small.)
TEST_F(StyleFixture, OpeningItLeavesTheMainWindowAsItWas) {
  click(form->Button1);
  // The keyboard goes to the style window, and the focus frame of "draw" (scrolled into view)
  // with it, as it goes with any window that takes the keyboard: the rest is as it was.
  form->Button1->clearFocus();
  const QRect geometry = form->geometry();
  const QImage before = form->grab().toImage();
  openStyleWindow();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  QApplication::processEvents();
  EXPECT_EQ(form->geometry(), geometry);
  EXPECT_EQ(form->grab().toImage(), before);
  // Opened again, it stays where it is.
  const QPoint at = window->pos();
  form->Style1->trigger();
  EXPECT_EQ(window->pos(), at);
}

// Every control has a name for screen readers, and the tab key goes through them in order: one
// stop for each pair of choices (its selected item), the controls the scheme does not use left out.
TEST_F(StyleFixture, EveryControlIsNamedAndReachedByTheKeyboard) {
  openStyleWindow();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // A spin box's own line and a closed list's popup are not stops of their own.
    if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || qobject_cast<QLineEdit*>(w) != nullptr) continue;
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
  EXPECT_EQ(form->View1->actions().last()->text(), QString::fromUtf8("スタイル…"));
  struct Case {
    int scheme;
    std::vector<QWidget*> stops;
  };
  const Case cases[] = {
      {0, {window->SharpEdges1, window->Scheme1, window->FieldNumbers1, window->FieldBackground1}},
      {1, {window->SharpEdges1, window->Scheme1, window->GradientTo1, window->Arms1, window->FieldNumbers1, window->FieldBackground1}},
      {2, {window->SharpEdges1, window->Scheme1, window->Map1, window->Arms1, window->FieldNumbers1, window->FieldBackground1}},
      {3, {window->SharpEdges1, window->Scheme1, window->Colours1, window->AddColour1, window->ChangeColour1,
           window->RemoveColour1, window->Arms1, window->FieldNumbers1, window->FieldBackground1}},
  };
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    window->Scheme1->setCurrentIndex(c.scheme);
    window->SharpEdges1->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i <= c.stops.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), c.stops[i % c.stops.size()]) << i;
    }
  }
  // The arrow keys move within a pair, as in the numbering choice.
  window->SharpEdges1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window->SharpEdges1, Qt::Key_Right);
  EXPECT_TRUE(window->SmoothEdges1->isChecked());
  EXPECT_EQ(window->style().edges, Edges::Smooth);
}

// What a screen reader reads or a pointer shows of a widget, and of its actions.
void spokenTexts(QWidget* root, std::vector<std::pair<QString, QString>>& into) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    const QString who = QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
    for (const QString& text : {w->accessibleName(), w->accessibleDescription(), w->toolTip()}) into.emplace_back(who, text);
    for (QAction* a : w->actions()) into.emplace_back(who + " " + a->text(), a->toolTip());
  }
}

// The names and tips the window adds speak Japanese, as its menus do, with no English gloss beside
// them ("縁: くっきり (sharp edges)"): in the main window, the style window whichever scheme it
// shows, and the animation and export dialogs. The field labels ("color red", "一色 (color)") and
// the angle's unit ("deg*0.0001") are the window's own words and no gloss.
TEST_F(StyleFixture, EveryNameAndTipSpeaksJapanese) {
  const QRegularExpression gloss(QStringLiteral("\\([^)]*[A-Za-z]{2,}[ ,:;'][^)]*[A-Za-z]{2,}[^)]*\\)"));
  ASSERT_TRUE(gloss.match(QStringLiteral("色を追加 (add a colour)")).hasMatch());
  ASSERT_FALSE(gloss.match(QString::fromUtf8("phi (deg*0.0001): まだ描画していません")).hasMatch());
  std::vector<std::pair<QString, QString>> texts;
  spokenTexts(form.get(), texts);
  click(form->Button1);
  spokenTexts(form.get(), texts);  // the picture's description and the angle's caption after a drawing
  openStyleWindow();
  for (int scheme = 0; scheme < window->Scheme1->count(); ++scheme) {
    window->Scheme1->setCurrentIndex(scheme);
    spokenTexts(window, texts);
  }
  ModalScript script({[&](QWidget* modal) {
                        if (modal->objectName() != "AnimationDialog1") return false;
                        spokenTexts(modal, texts);
                        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                        return true;
                      },
                      [&](QWidget* modal) {
                        auto* size = modal->findChild<QLineEdit*>("ExportSize");
                        if (size == nullptr) return false;
                        for (QWidget* added : {static_cast<QWidget*>(size), modal->findChild<QWidget*>("ExportDpi"),
                                               modal->findChild<QWidget*>("ExportPhysicalSize")})
                          if (added != nullptr) spokenTexts(added, texts);
                        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                        return true;
                      }});
  form->Animation1->trigger();
  form->Export1->trigger();
  EXPECT_TRUE(script.finished());
  for (const auto& [who, text] : texts) EXPECT_FALSE(gloss.match(text).hasMatch()) << who.toStdString() << ": " << text.toStdString();
  // The walk reached the controls of each window, not only their frames.
  for (const char* name : {"図: 円の渦巻き", "縁: くっきり", "選んだ色を削除", "サイズ (ピクセル)"})
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.second == QString::fromUtf8(name); })) << name;
}

// The arms' arrows step through the Fibonacci numbers; any count may be typed.
TEST_F(StyleFixture, TheArmsStepThroughFibonacciNumbers) {
  ArmsBox& arms = *window->Arms1;
  std::vector<int> seen;
  for (int i = 0; i < 9; ++i) {
    arms.stepBy(1);
    seen.push_back(arms.value());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 5, 8, 13, 21, 34, 55, 89}));
  arms.setValue(10);
  arms.stepBy(1);
  EXPECT_EQ(arms.value(), 13);
  arms.setValue(10);
  arms.stepBy(-1);
  EXPECT_EQ(arms.value(), 8);
  arms.setValue(1);
  arms.stepBy(-1);
  EXPECT_EQ(arms.value(), 0);
  EXPECT_EQ(arms.text(), QString::fromUtf8("なし"));
  arms.setValue(maxArms);
  arms.stepBy(1);
  EXPECT_EQ(arms.value(), maxArms);
}

// A picture that carries alpha shows over a checkerboard where it is transparent, and as it is
// where it is opaque.
TEST(PictureViewAlpha, ShowsTransparencyOverACheckerboard) {
  Picture picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.row(y)[x] = x < 16 ? 0x00000000u : 0xFF0000FFu;
  PictureView view;
  view.resize(32, 32);
  view.showPicture(&picture, true);
  EXPECT_EQ(view.image().format(), QImage::Format_ARGB32);
  const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(shown.pixel(9, 1), 0xFFCCCCCCu);
  EXPECT_EQ(shown.pixel(1, 9), 0xFFCCCCCCu);
  EXPECT_EQ(shown.pixel(9, 9), 0xFFFFFFFFu);
  EXPECT_EQ(shown.pixel(20, 20), 0xFF0000FFu);
  // Without alpha the same pixels are opaque, as every picture was before.
  view.showPicture(&picture, false);
  EXPECT_EQ(view.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(1, 1), 0xFF000000u);
}

// On a real display with a window manager (tests/with_xvfb.sh): the style window reached from
// the keyboard through the menu, put beside the main window by the window manager, and used
// with keys as a person types them.
struct StyleRealDisplay : StyleFixture {
  void SetUp() override {
    GOLDSPIRAL_NEED(QGuiApplication::platformName() == "xcb", "an X display and a window manager (tests/with_xvfb.sh)");
    StyleFixture::SetUp();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 20000));
    QTest::qWait(300);  // the window manager has placed and framed the window
  }
};

TEST_F(StyleRealDisplay, OpensBesideTheMainWindowFromTheKeyboard) {
  click(form->Button1);
  const QRect mainFrame = form->frameGeometry();
  // F10, then 表示 (two menus on), and its last item, スタイル….
  typeKeys({"F10", "Right", "Right", "Up", "Return"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible() && QApplication::activeWindow() == window; }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(form->frameGeometry(), mainFrame);
  EXPECT_FALSE(window->frameGeometry().intersects(mainFrame));
  EXPECT_TRUE(form->screen()->availableGeometry().contains(window->frameGeometry()));
  // The keyboard starts at the edges; the tab key goes on to the scheme, and a key chooses the map.
  EXPECT_EQ(QApplication::focusWidget(), window->SharpEdges1);
  const int steps = form->history().count();
  typeKeys({"Tab", "Down", "Down"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->style().circles == CircleColours::Map; }, 5000));
  EXPECT_EQ(form->model().recipe()->style.circles, CircleColours::Map);
  EXPECT_EQ(form->history().count(), steps + 2);
  // The arms typed and taken at Enter, as one step.
  typeKeys({"Tab", "Tab", "ctrl+a", "2", "1", "Return"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->model().recipe()->style.arms == 21; }, 5000))
      << QApplication::focusWidget()->objectName().toStdString() << " " << window->Arms1->text().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), window->Arms1);
  EXPECT_EQ(form->history().count(), steps + 3);
  // Escape closes the style window; the style stays.
  typeKeys({"Escape"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
  EXPECT_EQ(form->model().recipe()->style.arms, 21);
}

}  // namespace
}  // namespace goldspiral::testing
