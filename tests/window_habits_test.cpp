// The habits of a desktop drawing tool: the history, opening a recipe, recent files, settings
// kept between runs, the live preview, the zoom, printing, the picture dragged out, and the
// about box.
#include <QDropEvent>
#include <cstring>
#include <QFileDialog>
#include <QMenuBar>
#include <QScrollBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

#include "command_runner.h"
#include "printed_page.h"
#include "encode/png.h"
#include "recipe/recipe_text.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// Stored settings are cleared when the fixture is made and again when it goes, so the recent files
// or live preview one test leaves behind cannot reach the next test's window.
struct HabitsFixture : WindowFixture {
  fs::path dir = scratchDir("habits");
  HabitsFixture() { storedSettings().clear(); }
  ~HabitsFixture() override { storedSettings().clear(); }

  // index is the number radio choice: 0 draws with numbers on and 1 with them off, as
  // rendererFieldsOf maps it. The drawing is made by clicking the draw button, the same path a
  // user takes.
  void draw(const char* x0, int index = 0) {
    form->Edit1->setText(x0);
    form->RadioGroup1->setItemIndex(index);
    click(form->Button1);
  }
  // A PNG with the recipe, as the renderer writes it.
  fs::path rendered(const std::string& name, const std::vector<std::string>& fields) {
    std::vector<std::string> args = fields;
    const fs::path out = dir / name;
    // The format option comes from the name's extension, and the output path goes last: "b.svg"
    // gives rfind at 1, so "--svg" and then the path.
    args.insert(args.end(), {"--" + name.substr(name.rfind('.') + 1), out.string()});
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return out;
  }
};

// Three different drawings (300, -100, 50) with a repeat in between make a history whose count()
// is 2. Back and forward then restore both the field texts and the picture.
TEST_F(HabitsFixture, BackAndForwardBringTheFieldsOfEachDrawingBackAndDrawThem) {
  EXPECT_FALSE(form->Back1->isEnabled());
  draw("300");
  // Kept so the drawing reached again by going back can be compared pixel for pixel.
  const auto first = form->picture()->pixels;
  EXPECT_FALSE(form->Back1->isEnabled());  // nothing before the first drawing
  draw("-100");
  draw("-100");  // the same drawing again is no new step
  draw("50", 1);
  EXPECT_EQ(form->history().count(), 2);
  EXPECT_TRUE(form->Back1->isEnabled());
  EXPECT_FALSE(form->Forward1->isEnabled());

  // The Alt+arrow keys are pressed inside a field to show they reach the history from there; the
  // fixture made the form the active window so the shortcut arrives.
  form->Edit5->setFocus();
  QTest::keyClick(form->Edit5, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(form->Edit1->text(), "-100");
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 0);
  form->Back1->trigger();
  EXPECT_EQ(form->Edit1->text(), "300");
  EXPECT_EQ(form->picture()->pixels, first);  // drawn again, exactly as before
  // Back is disabled again once the first drawing is reached.
  EXPECT_FALSE(form->Back1->isEnabled());
  // Two steps forward from 300 pass -100 and land on 50, whose number choice (off) comes back too.
  QTest::keyClick(form->Edit5, Qt::Key_Right, Qt::AltModifier);
  QTest::keyClick(form->Edit5, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(form->Edit1->text(), "50");
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 1);
  EXPECT_EQ(form->Label12->text(), "1375078");
  // Moving through the history leaves the keyboard in the field it was in.
  EXPECT_EQ(QApplication::focusWidget(), form->Edit5);

  // A new drawing after going back drops the steps ahead of it.
  form->Back1->trigger();
  // History was 300, -100, 50 with -100 current; drawing 7 replaces 50, so Forward goes dark and
  // Back lands on -100, not 50.
  draw("7");
  EXPECT_FALSE(form->Forward1->isEnabled());
  form->Back1->trigger();
  EXPECT_EQ(form->Edit1->text(), "-100");
}

// Ctrl+Z in a field goes to the field's own undo. Typing "123" over "70" and undoing gives "70"
// back, while the history index stays at 1, the second of two drawings.
TEST_F(HabitsFixture, CtrlZInAFieldUndoesItsTextNotTheHistory) {
  draw("300");
  draw("10");
  form->Edit3->setFocus();
  form->Edit3->selectAll();
  QTest::keyClicks(form->Edit3, "123");
  QTest::keyClick(form->Edit3, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->Edit3->text(), "70");
  EXPECT_EQ(form->Edit1->text(), "10");
  EXPECT_EQ(form->history().index(), 1);
}

// Each format is opened directly and must refill the fields from its recipe. A field the recipe
// does not name comes back at its default: x0 300 for the SVG, count 200 for the PNG.
TEST_F(HabitsFixture, OpeningAFileGoldspiralWroteFillsTheFieldsAndDraws) {
  const fs::path png = rendered("a.png", {"--x0=-120", "--radius=40", "--color=0,0,255", "--numbers=off"});
  const fs::path svg = rendered("b.svg", {"--count=30", "--background=10,20,30"});
  struct Case {
    fs::path file;
    const char* x0;
    const char* count;
    int item;
    std::uint32_t corner;
  };
  const fs::path pdf = rendered("c.pdf", {"--count=12", "--background=0,0,255"});
  const fs::path dxf = rendered("d.dxf", {"--x0=50", "--count=5", "--numbers=off"});
  // The corner pixel is the background. 10,20,30 gives 0xFF0A141E (0x0A, 0x14, 0x1E), 0,0,255
  // gives 0xFF0000FF, and the files with no background option give black. Item 1 goes with
  // --numbers=off.
  const Case cases[] = {{png, "-120", "200", 1, 0xFF000000u},
                        {svg, "300", "30", 0, 0xFF0A141Eu},
                        {pdf, "300", "12", 0, 0xFF0000FFu},
                        {dxf, "50", "5", 1, 0xFF000000u}};
  for (const Case& c : cases) {
    form->openFile(QString::fromStdString(c.file.string()));
    EXPECT_EQ(form->Edit1->text(), c.x0) << c.file;
    EXPECT_EQ(form->Edit7->text(), c.count);
    EXPECT_EQ(form->RadioGroup1->itemIndex(), c.item);
    ASSERT_NE(form->picture(), nullptr);
    EXPECT_EQ(pixel(2, 2), c.corner);
  }
  // Reopening the PNG moves it to the front rather than adding it twice, so four files stay
  // listed.
  form->openFile(QString::fromStdString(png.string()));  // opened again: the newest first
  EXPECT_EQ(form->recentFiles(), QStringList({QString::fromStdString(png.string()), QString::fromStdString(dxf.string()),
                                              QString::fromStdString(pdf.string()), QString::fromStdString(svg.string())}));
  // Four files, then a separator, then the clear action, make six actions.
  ASSERT_EQ(form->Recent1->actions().size(), 4 + 2);  // the files, a separator and 一覧を消去
  EXPECT_EQ(form->Recent1->actions()[3]->text().toStdString(), svg.string());
  // The fourth entry is the SVG; triggering it opens that file, so its count 30 fills Edit7.
  form->Recent1->actions()[3]->trigger();
  EXPECT_EQ(form->Edit7->text(), "30");
  // Six opens (png, svg, pdf, dxf, png, svg), each different from the one before, give a count of
  // 5.
  EXPECT_EQ(form->history().count(), 5);
}

// A file that only starts like a BMP holds no recipe. The box must carry the renderer's own
// message, and the fields and picture must stay as they were.
TEST_F(HabitsFixture, AFileWithoutARecipeGetsTheRenderersMessage) {
  const fs::path bmp = dir / "plain.bmp";
  writeText(bmp, "BM not a picture of ours");
  // A first drawing gives the window a picture to compare against after the refusal.
  click(form->Button1);
  const auto before = form->picture()->pixels;
  // Typed but not drawn; the refused open must not overwrite it.
  form->Edit1->setText("5");
  ErrorBoxWatcher watcher;
  ModalScript script({[&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    dialog->selectFile(QString::fromStdString(bmp.string()));
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    return true;
  }});
  form->Open1->trigger();
  ASSERT_EQ(watcher.seen.size(), 1u);
  // The renderer's own words for the same file.
  const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"--from", bmp.string(), "-o", (dir / "x.bmp").string()});
  EXPECT_NE(r.exitCode, 0);
  // The box's text, without its last character, must appear inside the renderer's error output for
  // the same file.
  EXPECT_NE(r.err.find(watcher.seen[0].text.chopped(1).toStdString()), std::string::npos)
      << watcher.seen[0].text.toStdString() << " / " << r.err;
  EXPECT_EQ(form->Edit1->text(), "5");  // the fields stay
  EXPECT_EQ(form->picture()->pixels, before);
  // A folder: the renderer's message for a file it cannot open.
  const QString folder = QString::fromStdString(dir.string());
  // Called directly rather than from the menu, openFile throws UserError for a folder instead of
  // raising a box. The message is the path followed by the fixed Japanese and English wording.
  try {
    form->openFile(folder);
    ADD_FAILURE() << "a folder opened";
  } catch (const UserError& e) {
    EXPECT_EQ(std::string(e.what()), dir.string() + " を開けません (cannot open the file)");
  }
}

// Here the drag events go straight to the form widget, not through the window handle; the enter
// must be accepted before the drop is sent.
TEST_F(HabitsFixture, AFileDroppedOnTheWindowIsOpened) {
  const fs::path png = rendered("dropped.png", {"--count=5", "--numbers=off"});
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(png.string()))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  // Waits for the picture, allowing for the open to happen after the drop event returns;
  // --numbers=off in the file shows as item 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->picture() != nullptr; }, 2000));
  EXPECT_EQ(form->Edit7->text(), "5");
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 1);
}

// There is nothing to drag before the first drawing. Once drawn, the caller owns the returned mime
// data, hence the unique_ptr.
TEST_F(HabitsFixture, TheDraggedPictureIsAPngFileWithItsRecipe) {
  EXPECT_EQ(form->pictureMimeData(), nullptr);
  draw("-30", 1);
  std::unique_ptr<QMimeData> data(form->pictureMimeData());
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasImage());
  ASSERT_EQ(data->urls().size(), 1);
  const fs::path file = data->urls()[0].toLocalFile().toStdString();
  const std::vector<std::uint8_t> bytes = readBytes(file);
  // The recipe read back from the temporary file holds x0 "-30" as its only field text.
  EXPECT_EQ(readRecipe(bytes), std::optional<Recipe>(Recipe{[] {
              FieldTexts t;
              t[Field::X0] = "-30";
              return t;
            }(), false, {}}));
  const QByteArray png = data->data("image/png");
  // The image/png data handed to the drop target is byte for byte the file at the URL.
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.end()), bytes);
  // Decoded to RGB32 and compared scan line by scan line with the shown picture, so the drag
  // carries exactly what is on screen.
  const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  const QImage shown = form->Image1->image();
  ASSERT_EQ(image.size(), shown.size());
  for (int y = 0; y < shown.height(); ++y)
    ASSERT_EQ(std::memcmp(image.constScanLine(y), shown.constScanLine(y), static_cast<std::size_t>(shown.bytesPerLine())), 0) << y;
}

// Folders, the export's last file, the live preview and the recent files outlast the window;
// the fields start at their defaults all the same.
TEST_F(HabitsFixture, SettingsOutlastTheWindowButTheFieldsStartAtTheDefaults) {
  const fs::path png = rendered("kept.png", {"--x0=1"});
  form->openFile(QString::fromStdString(png.string()));
  form->LivePreview1->setChecked(true);
  form->Edit3->setText("12");
  // The first window is destroyed before the second is made, so whatever the second shows can only
  // come from stored settings.
  form.reset();

  TForm1 again;
  EXPECT_TRUE(again.LivePreview1->isChecked());
  EXPECT_TRUE(again.statusBar()->isVisibleTo(&again));
  EXPECT_EQ(again.recentFiles(), QStringList{QString::fromStdString(png.string())});
  EXPECT_EQ(again.Recent1->actions().size(), 1 + 2);  // the file, a separator and 一覧を消去
  // Neither the opened file's x0 nor the radius typed as 12 carries over; every field starts at
  // its table default.
  for (const FieldInfo& info : fieldTable) EXPECT_EQ(again.edit(info.field)->text().toStdString(), info.defaultText);
  EXPECT_EQ(again.saveDialog().fileName(), "");  // the save's name is this run's alone
  again.LivePreview1->setChecked(false);
  // Unchecking writes view/live at once, without the window being closed.
  EXPECT_FALSE(storedSettings().value("view/live").toBool());
}

TEST_F(HabitsFixture, LivePreviewDrawsAfterAPauseAndNamesABadFieldWithoutABox) {
  EXPECT_FALSE(form->LivePreview1->isChecked());  // off unless asked for
  // The height is the fixed layout plus the menu bar, so the status bar check below does not
  // depend on the test screen.
  form->resize(1053, 811 + form->menuBar()->height());  // as laid out, whatever the test screen
  const int laidOutHeight = form->height();
  form->LivePreview1->trigger();
  EXPECT_TRUE(form->statusBar()->isVisible());
  // The window grows by the status bar's height instead of squeezing the layout, so no vertical
  // scroll bar appears.
  EXPECT_EQ(form->height(), laidOutHeight + form->statusBar()->height());  // the layout keeps its room
  EXPECT_FALSE(form->scrollArea()->verticalScrollBar()->isVisible());

  ErrorBoxWatcher watcher;
  form->Edit12->setFocus();
  form->Edit12->selectAll();
  QTest::keyClicks(form->Edit12, "255");
  // Nothing has been drawn yet in this test, so a null picture right after typing shows the
  // drawing waits.
  EXPECT_EQ(form->picture(), nullptr);  // not at once: after a pause
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->picture() != nullptr && !form->liveDrawingBusy(); }, 5000));
  EXPECT_EQ(pixel(2, 2), red);
  EXPECT_EQ(form->Label12->text(), "1375078");
  EXPECT_EQ(QApplication::focusWidget(), form->Edit12);

  // A bad field: marked and named, the picture as it was, no box.
  const auto before = form->picture()->pixels;
  form->Edit3->setFocus();
  form->Edit3->selectAll();
  QTest::keyClicks(form->Edit3, "7x");
  // 600 ms lets the pause pass and a drawing be tried; the bad field must then be named in the
  // status line and marked, with no box raised.
  QTest::qWait(600);
  ASSERT_FALSE(form->liveDrawingBusy());
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_TRUE(form->statusLine()->text().contains(QString::fromUtf8("「radius」"))) << form->statusLine()->text().toStdString();
  EXPECT_TRUE(form->statusLine()->text().contains(QString::fromUtf8("'7x' は整数ではありません")));
  // A field marked as at fault has a different Base colour from an untouched field.
  EXPECT_NE(form->Edit3->palette().color(QPalette::Base), form->Edit4->palette().color(QPalette::Base));
  EXPECT_EQ(form->picture()->pixels, before);
  // Mended: the mark goes and the drawing follows; a growing drawing is named, not boxed.
  QTest::keyClick(form->Edit3, Qt::Key_Backspace);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->picture()->pixels != before && !form->liveDrawingBusy(); }, 5000));
  EXPECT_EQ(form->Edit3->palette().color(QPalette::Base), form->Edit4->palette().color(QPalette::Base));
  // setText places 200000 and the typed 0 makes it 2000000; the keystroke is what reaches the live
  // preview.
  form->Edit8->setText("200000");
  QTest::keyClick(form->Edit8, Qt::Key_End);
  QTest::keyClicks(form->Edit8, "0");
  QTest::qWait(600);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->liveDrawingBusy(); }, 5000));
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_TRUE(form->statusLine()->text().contains(QString::fromUtf8("不正な浮動小数点数演算命令")));

  // The live drawing is the drawing "draw" makes.
  form->Edit8->setText("96500");
  form->LivePreview1->trigger();
  click(form->Button1);
  const auto drawn = form->picture()->pixels;
  form->LivePreview1->trigger();
  form->Edit1->setFocus();
  QTest::keyClick(form->Edit1, Qt::Key_End);
  QTest::keyClick(form->Edit1, Qt::Key_Backspace);
  // The last character is replaced, so x0 reads 301 and the live drawing must differ from the
  // reference.
  QTest::keyClicks(form->Edit1, "1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->liveDrawingBusy(); }, 5000));
  // A short wait after the busy flag clears before the pixels are read.
  QTest::qWait(50);
  EXPECT_NE(form->picture()->pixels, drawn);  // 301
  QTest::keyClick(form->Edit1, Qt::Key_Backspace);
  QTest::keyClicks(form->Edit1, "0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->liveDrawingBusy(); }, 5000));
  QTest::qWait(50);
  // Back to 300, the live drawing must match the button's drawing exactly.
  EXPECT_EQ(form->picture()->pixels, drawn);  // 300 again, the same pixels
}

// The zoom steps are Ctrl+Minus to 0.8, Ctrl+0 to 1.0 and Ctrl+Plus to 1.25. At 0.8 the picture is
// 640 square, which is 800 at 1.0 (640 / 0.8), and Ctrl+0 restores the geometry exactly.
TEST_F(HabitsFixture, ZoomScalesTheWholeLayoutAndComesBackExactly) {
  draw("300");
  const QRect edit14 = form->Edit14->geometry();
  QTest::keyClick(form->Edit1, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(form->zoom(), 0.8);
  EXPECT_EQ(form->Edit14->geometry(), QRect(800, 26, 39, 19));
  EXPECT_EQ(form->Image1->size(), QSize(640, 640));
  QTest::keyClick(form->Edit1, Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(form->zoom(), 1.0);
  EXPECT_EQ(form->Edit14->geometry(), edit14);
  EXPECT_EQ(form->Edit14->font().pixelSize(), 16);
  QTest::keyClick(form->Edit1, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(form->zoom(), 1.25);

  // Fitted to a small window: every control shows with no scroll bar.
  form->resize(700, 560);
  QApplication::processEvents();
  form->FitWindow1->trigger();
  QApplication::processEvents();
  const QRect viewport = form->scrollArea()->viewport()->rect();
  EXPECT_LT(form->zoom(), 1.0);
  EXPECT_TRUE(viewport.contains(form->Edit14->geometry())) << form->zoom();
  EXPECT_TRUE(viewport.contains(form->Image1->geometry()));
  EXPECT_TRUE(viewport.contains(form->BitBtn1->geometry()));
  EXPECT_FALSE(form->scrollArea()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(form->scrollArea()->verticalScrollBar()->isVisible());
}

// Printed to a PDF file (no printer needed): one page, the drawing as vectors fitted inside the
// margins, its background and first circle where they belong.
TEST_F(HabitsFixture, PrintsTheVectorDrawingFittedToThePage) {
  // printOnA4 prints into a PDF inside dir. pdfinfo must count a single page, and pdffonts must
  // list an IPA font for the numbers drawn as text.
  form->Edit12->setText("0");
  draw("300");
  PrintedPage printed;
  ASSERT_NO_FATAL_FAILURE(printOnA4(*form, dir, printed));
  const fs::path& pdf = printed.pdf;
  const CommandResult info = runCommand("/usr/bin/pdfinfo", {pdf.string()});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out;
  const CommandResult fonts = runCommand("/usr/bin/pdffonts", {pdf.string()});
  EXPECT_NE(fonts.out.find("IPA"), std::string::npos) << fonts.out;  // the numbers as text
  EXPECT_EQ(printed.at(20, 20), QColor(0, 0, 0));        // the background
  EXPECT_EQ(printed.at(765, 400), QColor(255, 0, 0));    // the first circle
  EXPECT_EQ(printed.page.pixelColor(5, 5), QColor(255, 255, 255));  // the margin is paper
  // A point 4 units left of the drawing's left edge, at the first circle's scaled height, must be
  // white paper.
  EXPECT_EQ(printed.page.pixelColor(int(PrintedPage::left - 4), int(PrintedPage::top + 400 * PrintedPage::scale)),
            QColor(255, 255, 255));
}

// The script accepts the about box from its own event loop so trigger() returns, then the captured
// title and text are checked.
TEST_F(WindowFixture, TheAboutBoxGivesTheVersionAndTheLicence) {
  QString text, title;
  ModalScript script({[&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return false;
    text = box->text();
    title = box->windowTitle();
    box->accept();
    return true;
  }});
  form->About1->trigger();
  EXPECT_EQ(title, QString::fromUtf8("goldspiral について"));
  EXPECT_TRUE(text.contains(GOLDSPIRAL_VERSION)) << text.toStdString();
  EXPECT_TRUE(text.contains("MIT License"));
}

}  // namespace
}  // namespace goldspiral::testing
