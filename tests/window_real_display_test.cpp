// The window on a real X display with a window manager (tests/with_xvfb.sh starts both): keys
// typed through xdotool as a person types them, the fit at the scale factor QT_SCALE_FACTOR
// asks for. ctest runs them only there (window_real_display_*); on any other platform they need
// one (tests/requirement.h).
#include <QAbstractItemView>
#include <QComboBox>
#include <QSpinBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "command_runner.h"
#include "encode/bmp.h"
#include "errors/full_stop.h"
#include "ui/dialogs/error_box.h"
#include "ui/dialogs/export_dialog.h"
#include "requirement.h"
#include "scratch_dir.h"
#include "real_display.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

TEST_F(RealDisplay, FitsWithNoScrollBarsWhereTheScreenHasRoom) {
  const QRect available = form->screen()->availableGeometry();
  const QRect frame = form->frameGeometry();
  SCOPED_TRACE(QString("scale %1, screen %2 x %3, frame %4 x %5")
                   .arg(form->devicePixelRatioF())
                   .arg(available.width())
                   .arg(available.height())
                   .arg(frame.width())
                   .arg(frame.height())
                   .toStdString());
  EXPECT_TRUE(available.contains(frame));
  EXPECT_FALSE(form->scrollArea()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(form->scrollArea()->verticalScrollBar()->isVisible());
  const QRect viewport = form->scrollArea()->viewport()->rect();
  for (QWidget* control : {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->Edit14),
                           static_cast<QWidget*>(form->BitBtn1), static_cast<QWidget*>(form->Label10)})
    EXPECT_TRUE(viewport.contains(control->geometry())) << control->objectName().toStdString();
}

// The picture area as the X server shows it, in the screen's pixels.
QImage screenshotOfPicture(TForm1& form) {
  const QPoint at = form.Image1->mapTo(&form, QPoint(0, 0));
  const QPixmap shot = form.screen()->grabWindow(form.winId(), at.x(), at.y(), form.Image1->width(), form.Image1->height());
  return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Of the 2 x 2 blocks where an edge passes (the block and the ring of pixels around it hold more
// than one colour), the share whose four pixels are equal, on the grid of blocks (of the four
// offsets) where that share is highest: 1 for a picture enlarged pixel by pixel, about a half
// for one drawn at its own pixels.
double equalBlocksAtEdges(const QImage& image) {
  double most = 0;
  for (int offset = 0; offset < 4; ++offset) {
    int edges = 0, equal = 0;
    for (int y = 2 + offset / 2; y + 3 < image.height(); y += 2)
      for (int x = 2 + offset % 2; x + 3 < image.width(); x += 2) {
        const QRgb corner = image.pixel(x, y);
        bool ring = false;
        for (int dy = -1; dy <= 2 && !ring; ++dy)
          for (int dx = -1; dx <= 2 && !ring; ++dx) ring = image.pixel(x + dx, y + dy) != corner;
        if (!ring) continue;
        ++edges;
        equal += image.pixel(x + 1, y) == corner && image.pixel(x, y + 1) == corner && image.pixel(x + 1, y + 1) == corner;
      }
    if (edges > 0) most = std::max(most, double(equal) / edges);
  }
  return most;
}

// The picture on the screen is the drawing made at the screen's pixels (as goldspiral-render
// --size makes it), pixel for pixel at every scale factor; at 1 it is the 800 picture itself.
// The saved picture stays the 800 one whatever the screen.
TEST_F(RealDisplay, FitsAndShowsThePictureAtTheScreensPixels) {
  const double ratio = form->devicePixelRatioF();
  const int size = static_cast<int>(std::lround(800 * ratio));
  SCOPED_TRACE(QString("scale %1, %2 pixels").arg(ratio).arg(size).toStdString());
  form->Edit7->setText("60");  // large circles with long edges, numbered
  click(form->Button1);
  // The drawing at the screen's pixels is made on a worker, then shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Image1->shown().width() == size; }, 10000));
  QTest::qWait(300);  // the repaint has reached the X server
  const QImage shot = screenshotOfPicture(*form);
  ASSERT_EQ(shot.size(), QSize(size, size));

  const fs::path dir = scratchDir("real_sharp");
  const std::string bmp = (dir / "sharp.bmp").string();
  ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--count", "60", "--size", std::to_string(size), "-o", bmp}).exitCode, 0);
  const QImage drawn = QImage(QString::fromStdString(bmp)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), shot.size());
  int differing = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) differing += shot.pixel(x, y) != drawn.pixel(x, y);
  EXPECT_EQ(differing, 0);

  // What is saved and copied is the 800 picture, byte for byte the same as at 1.
  const std::string plain = (dir / "plain.bmp").string();
  ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--count", "60", "-o", plain}).exitCode, 0);
  const Bytes saved = encodeBmp(*form->picture());
  const std::vector<std::uint8_t> rendered = readBytes(plain);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), rendered.begin(), rendered.end()));
  const std::unique_ptr<QMimeData> copied(form->pictureMimeData());
  EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).size(), QSize(800, 800));
  if (ratio == 1) {
    EXPECT_EQ(form->Image1->shown().constBits(), form->Image1->image().constBits());
  } else if (ratio == 2) {
    // Independently of any drawing to compare with: no 2 x 2 enlargement of the 800 pixels.
    const QImage picture = form->Image1->image().convertToFormat(QImage::Format_RGB32);
    const double atOne = equalBlocksAtEdges(picture), atTwo = equalBlocksAtEdges(shot);
    SCOPED_TRACE(QString("equal blocks at edges: %1 at 1, %2 at 2").arg(atOne).arg(atTwo).toStdString());
    EXPECT_LT(atTwo, (1 + atOne) / 2);
  }
}

// Every dialog closed from the keyboard gives the keyboard back to the control that had it:
// the window is active again, and the next key typed lands in that field where it shows.
TEST_F(RealDisplay, EveryDialogClosedFromTheKeyboardGivesTheFocusBack) {
  const fs::path dir = scratchDir("real_keys");
  writeText(dir / "b.jpg.png", "old");
  click(form->Button1);
  struct Case {
    const char* what;
    QAction* command;
    QStringList keys;  // typed once the dialog has the keyboard
    bool question;     // a question or an error box follows, answered with these keys
    QStringList answer;
    bool dialogAgain;  // the dialog comes back after the answer and is given up with Escape
  };
  const QString existing = QString::fromStdString((dir / "b.jpg").string());
  const QString gone = QString::fromStdString((dir / "gone" / "x.bmp").string());
  const QString saved = QString::fromStdString((dir / "saved.bmp").string());
  const Case cases[] = {
      {"export, replace with Alt+Y", form->Export1, {"ctrl+a"}, true, {"alt+y"}, false},
      {"export, no with Escape, then Escape", form->Export1, {"ctrl+a"}, true, {"Escape"}, true},
      {"save typed, Enter", form->SaveAs1, {"ctrl+a"}, false, {}, false},
      {"save failing, error box closed with Enter", form->SaveAs1, {"ctrl+a"}, true, {"Return"}, false},
      {"save cancelled with Escape", form->SaveAs1, {"Escape"}, false, {}, false},
      {"open cancelled with Escape", form->Open1, {"Escape"}, false, {}, false},
      {"animation cancelled with Escape", form->Animation1, {"Escape"}, false, {}, false},
      {"print cancelled with Escape", form->Print1, {"Escape"}, false, {}, false},
      {"about closed with Enter", form->About1, {"Return"}, false, {}, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QLineEdit* field = form->edit(fieldTable[static_cast<std::size_t>(index++ % 14)].field);
    field->setText("300");
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000));
    const QString name = index == 3 ? saved : index == 4 ? gone : existing;
    std::vector<ModalScript::Step> steps = {[&, name](QWidget* modal) {
      if (QApplication::activeWindow() != modal) {  // the dialog has the keyboard first
        modal->activateWindow();
        return false;
      }
      QStringList keys = c.keys;
      if (keys.first() == "ctrl+a") {
        keys << "BackSpace";
        typeKeys(keys);
        QProcess::execute("xdotool", {"type", "--delay", "20", name});
        QTest::qWait(300);  // the completer and the dialog read the typed folder
        auto* box = modal->findChild<QLineEdit*>("fileNameEdit");
        if (box != nullptr && box->completer() != nullptr && box->completer()->popup()->isVisible()) {
          typeKeys({"Escape"});  // the completer's list
          QTest::qWait(100);
        }
        if (QApplication::activeModalWidget() == modal) typeKeys({"Return"});
      } else {
        typeKeys(keys);
      }
      return true;
    }};
    if (c.question)
      steps.push_back([&](QWidget* modal) {
        if (qobject_cast<QMessageBox*>(modal) == nullptr) return false;
        if (QApplication::activeWindow() != modal) {
          modal->activateWindow();
          return false;
        }
        typeKeys(c.answer);
        return true;
      });
    if (c.dialogAgain)
      steps.push_back([&](QWidget* modal) {
        if (qobject_cast<QFileDialog*>(modal) == nullptr) return false;
        if (QApplication::activeWindow() != modal) {
          modal->activateWindow();
          return false;
        }
        typeKeys({"Escape"});
        return true;
      });
    ModalScript script(steps);
    c.command->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get() && QApplication::focusWidget() == field; }, 3000))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    typeKeys({"End", "9"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == "3009"; }, 2000)) << field->text().toStdString();
  }
  EXPECT_EQ(readRecipe(readBytes(dir / "b.jpg.png")).has_value(), true);  // Alt+Y replaced it
  EXPECT_TRUE(fs::exists(dir / "saved.bmp"));
}

TEST_F(RealDisplay, F10AndAltReachTheMenus) {
  form->Edit4->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit4; }, 2000));
  typeKeys({"F10"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->File1->isVisible(); }, 2000));
  typeKeys({"Escape"});
  QTest::qWait(200);
  if (form->menuBar()->activeAction() != nullptr) typeKeys({"Escape"});  // the bar's keyboard mode
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->File1->isVisible() && QApplication::focusWidget() == form->Edit4; }, 2000));
  typeKeys({"Alt_L"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->menuBar()->activeAction() == form->File1->menuAction(); }, 2000));
  typeKeys({"Escape"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit4; }, 2000));
}

// What another program reads from the clipboard, asked for over X as an image editor asks: the
// window answers from its event loop, so the loop keeps turning while xclip waits.
QByteArray readClipboard(const QString& target) {
  QProcess xclip;
  xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-o"});
  EXPECT_TRUE(xclip.waitForStarted(5000)) << "xclip is not installed";
  EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 20000)) << target.toStdString();
  EXPECT_EQ(xclip.exitCode(), 0) << target.toStdString() << ": " << xclip.readAllStandardError().toStdString();
  return xclip.readAllStandardOutput();
}

// 画像をコピー on the real display: another program finds the PNG with its recipe (the renderer's
// own file for the same fields), the picture as an image, and a real file with the same bytes.
TEST_F(RealDisplay, AnotherProgramReadsTheCopiedPictureFromTheClipboard) {
  form->Edit7->setText("30");
  form->Button1->click();
  ASSERT_NE(form->picture(), nullptr);
  form->CopyImage1->trigger();

  const QByteArray targets = readClipboard("TARGETS");
  for (const char* target : {"image/png", "text/uri-list"}) EXPECT_TRUE(targets.contains(target)) << target << " in " << targets.toStdString();

  const fs::path reference = scratchDir("clipboard") / "reference.png";
  ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--count", "30", "--png", reference.string()}).exitCode, 0);
  std::ifstream in(reference, std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const QByteArray png = readClipboard("image/png");
  EXPECT_TRUE(png.toStdString() == expected) << "the clipboard's PNG is not the renderer's: " << png.size() << " bytes against " << expected.size();

  const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(800, 800));
  int differing = 0;
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x) differing += (image.pixel(x, y) & 0xFFFFFFu) != (form->picture()->at(x, y) & 0xFFFFFFu);
  EXPECT_EQ(differing, 0);

  const QList<QUrl> urls = QUrl::fromStringList(QString::fromUtf8(readClipboard("text/uri-list")).split(QRegularExpression("[\\r\\n]+"), Qt::SkipEmptyParts));
  ASSERT_EQ(urls.size(), 1);
  QFile file(urls[0].toLocalFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << urls[0].toString().toStdString();
  EXPECT_TRUE(file.readAll() == png);
}

// A long error text keeps its words whole on the real display, where the window manager maps,
// frames and moves the box (each time Qt lays the box out again): every line of the message is
// one line in the box, and the box stays on the screen. The text is the message and its full stop.
TEST_F(RealDisplay, ErrorBoxKeepsTheWordsOfALongText) {
  const std::string path = "/home/user/" + std::string("pictures-of-golden-spirals/") + "drawing-with-a-rather-long-name.bmp";
  const struct {
    const char* what;
    std::string message;
    bool fits;  // the screen has room for its longest line
  } cases[] = {
      {"a long path", "ファイル " + path + " を作成できません", true},
      {"two long lines", "ファイル " + path + " を作成できません\n" + path + " (No such file or directory)", true},
      {"wider than the screen", "ファイル " + path + " " + path + " " + path + " " + path + " を作成できません", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int lines = 0, shownLines = 0;
    QString text;
    bool onScreen = false;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }, 5000));
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box, 5000));
      box->move(box->pos() + QPoint(40, 30));  // the window manager moves it; Qt lays it out again
      QTest::qWait(400);
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      text = label->text();
      lines = static_cast<int>(text.count('\n')) + 1;
      shownLines = label->contentsRect().height() / label->fontMetrics().lineSpacing();
      onScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
      box->button(QMessageBox::Ok)->click();
    });
    showErrorBox(form.get(), c.message);
    EXPECT_EQ(text.toStdString(), withFullStop(c.message));
    if (c.fits) {
      EXPECT_EQ(shownLines, lines);
    }
    EXPECT_TRUE(onScreen);
  }
}

// The window's own habits as the X server delivers them: a field stepped by the keys and the
// wheel, the file opened named in the title the window manager shows, Alt+V opening 表示, and
// Ctrl+Q ending the program.
TEST_F(RealDisplay, KeysAndWheelStepAFieldTheTitleNamesTheFileAndCtrlQQuits) {
  form->Edit3->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
  typeKeys({"Up", "Up", "Page_Up", "Down"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit3->text() == "81"; }, 5000)) << form->Edit3->text().toStdString();
  typeKeys({"ctrl+z"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit3->text() == "82"; }, 5000)) << form->Edit3->text().toStdString();

  // Two notches up and one down over n=, the pointer moved there as a hand moves it.
  const QPoint at = form->Edit7->mapToGlobal(form->Edit7->rect().center()) * form->devicePixelRatioF();
  QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.2",
                                "click", "4", "click", "4", "click", "5"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit7->text() == "201"; }, 5000)) << form->Edit7->text().toStdString();

  const fs::path png = scratchDir("real_display_title") / "spiral.png";
  const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"--png", png.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  form->openFile(QString::fromStdString(png.string()));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(form->winId()), "_NET_WM_NAME"});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).contains(QString::fromUtf8("goldspiral — spiral.png"));
  }, 5000));

  form->Edit3->setFocus();
  typeKeys({"alt+v"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->View1->isVisible(); }, 2000));
  typeKeys({"Escape"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->View1->isVisible(); }, 2000));
  QTest::qWait(200);
  if (form->menuBar()->activeAction() != nullptr) typeKeys({"Escape"});
  typeKeys({"ctrl+q"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
}

// The English words a text of the program's own may hold: the window's field names and the
// recipe's entries (the document's and the files' own words), the names of formats and units.
bool onlyNamesInEnglish(const QString& text) {
  QStringList allowed = {"WebM", "VP9", "MP4", "H.264", "GIF", "PNG", "SVG", "PDF", "DXF", "dpi", "px", "in", "mm", "fps", "goldspiral"};
  for (const FieldInfo& info : fieldTable)
    allowed << QString::fromUtf8(info.name).split(QRegularExpression("[^A-Za-z0-9.]+"), Qt::SkipEmptyParts)
            << QString::fromUtf8(info.entry).split(QRegularExpression("[^A-Za-z0-9]+"), Qt::SkipEmptyParts);
  static const QRegularExpression word("[A-Za-z][A-Za-z0-9.]*[A-Za-z0-9]");
  for (auto found = word.globalMatch(text); found.hasNext();) {
    const QString w = found.next().captured();
    if (!allowed.contains(w, Qt::CaseInsensitive) && !allowed.contains(w.split('.').constFirst(), Qt::CaseInsensitive)) return false;
  }
  return true;
}

// Every text a widget of a dialog shows: captions, items of its lists, its boxes' words.
QStringList shownTexts(QWidget* dialog) {
  QStringList texts{dialog->windowTitle()};
  for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text().remove('&');
  for (auto* button : dialog->findChildren<QAbstractButton*>()) texts << button->text().remove('&');
  for (auto* box : dialog->findChildren<QComboBox*>())
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  for (auto* box : dialog->findChildren<QAbstractSpinBox*>()) texts << box->specialValueText();
  for (auto* box : dialog->findChildren<QSpinBox*>()) texts << box->suffix();
  for (auto* box : dialog->findChildren<QDoubleSpinBox*>()) texts << box->suffix();
  texts.removeAll(QString());
  texts.removeIf([](const QString& text) { return text.startsWith('/'); });  // the folder shown, a path
  return texts;
}

// The animation and export dialogs speak Japanese as the menus do, on the screen as they are
// opened: no English beside the document's own words and the names of formats and units, the
// refusals of the export dialog as well.
TEST_F(RealDisplay, TheAnimationAndExportDialogsSpeakJapanese) {
  click(form->Button1);
  for (QAction* command : {form->Animation1, form->Export1}) {
    SCOPED_TRACE(command->text().toStdString());
    QStringList texts;
    ModalScript script({[&](QWidget* modal) {
      if (!modal->isVisible()) return false;
      QTest::qWait(200);
      texts = shownTexts(modal);
      if (QApplication::activeWindow() != modal) modal->activateWindow();
      typeKeys({"Escape"});
      return true;
    }});
    command->trigger();
    ASSERT_TRUE(script.finished());
    EXPECT_GT(texts.size(), 10);
    for (const QString& text : texts) EXPECT_TRUE(onlyNamesInEnglish(text)) << text.toStdString();
  }
  const fs::path dir = scratchDir("japanese_refusals");
  writeText(dir / "a-file", "");
  EXPECT_TRUE(onlyNamesInEnglish(sizeRangeMessage())) << sizeRangeMessage().toStdString();
  EXPECT_TRUE(onlyNamesInEnglish(dpiRangeMessage())) << dpiRangeMessage().toStdString();
  for (const fs::path& folder : {dir / "gone", dir / "a-file"}) {
    const std::optional<QString> refusal = folderRefusal(QString::fromStdString((folder / "a.png").string()));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(onlyNamesInEnglish(QString(*refusal).remove(QString::fromStdString(folder.string())))) << refusal->toStdString();
  }
}

}  // namespace
}  // namespace goldspiral::testing
