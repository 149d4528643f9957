// The window's keyboard, screen-reader and file-dialog habits: focus after dialogs, names kept
// whole, icons from names only, fields that fit their numbers, the menus from the keyboard,
// what the picture says it shows, and fit without scroll bars.
#include <sys/stat.h>

#include <QAccessible>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <future>
#include <thread>

#include "field_pixels.h"
#include "scratch_dir.h"
#include "ui/dialogs/name_icon_provider.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// Accepts the real file dialog with a name typed into its box, or notes what it offers and
// cancels it.
ModalScript::Step typeName(const QString& name, QString* offered = nullptr) {
  return [name, offered](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (offered != nullptr) *offered = box->text();
    if (name.isEmpty()) {
      dialog->reject();
    } else {
      // As typed: the dialog's own selection in its list gives way to the name in the box.
      for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
      box->setText(name);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
    return true;
  };
}

// After a save into a folder that does not exist, the next dialog offers the whole name, and
// takes it back unchanged.
TEST_F(WindowFixture, AFailedSaveKeepsItsWholeNameForTheNextDialog) {
  const fs::path dir = scratchDir("save_gone");
  const QString gone = QString::fromStdString((dir / "nonexist" / "gs.bmp").string());
  click(form->Button1);
  ErrorBoxWatcher errors;
  QString offered, offeredAgain;
  {
    ModalScript script({typeName(QString::fromStdString((dir / "good.bmp").string())), });
    form->SaveAs1->trigger();
  }
  {
    ModalScript script({typeName(gone)});
    form->SaveAs1->trigger();
  }
  EXPECT_EQ(form->saveDialog().fileName(), gone);
  ASSERT_EQ(errors.seen.size(), 1u);
  EXPECT_EQ(errors.seen[0].text, QString::fromUtf8("ファイル %1 を作成できません.").arg(gone));
  {
    ModalScript script({typeName(QString(), &offered)});
    form->SaveAs1->trigger();
  }
  EXPECT_EQ(offered, gone);
  {
    ModalScript script({[&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) return false;
      offeredAgain = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);  // as offered
      return true;
    }});
    form->SaveAs1->trigger();
  }
  EXPECT_EQ(offeredAgain, gone);
  EXPECT_EQ(form->saveDialog().fileName(), gone);
  EXPECT_EQ(errors.seen.size(), 2u);
}

// A pipe with a picture's name: reading it to choose an icon would wait for ever.
TEST(FileDialogIcons, ComeFromNamesNeverFromContents) {
  const fs::path dir = scratchDir("icons");
  const fs::path pipe = dir / "looks.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  NameIconProvider* provider = nameIconProvider();
  auto asked = std::async(std::launch::async, [&] {
    const QFileInfo info(QString::fromStdString(pipe.string()));
    return std::make_pair(provider->type(info), provider->icon(info).isNull());
  });
  const bool answered = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!answered) {  // let the reader go before failing
    std::ofstream unblock(pipe);
  }
  ASSERT_TRUE(answered) << "the icon provider read the pipe";
  const auto [type, noIcon] = asked.get();
  EXPECT_EQ(type, QMimeDatabase().mimeTypeForName("image/png").comment());
  EXPECT_FALSE(noIcon);
  EXPECT_EQ(provider->type(QFileInfo(QString::fromStdString((dir / "folder").string()))), QString::fromUtf8("フォルダー"));

  // Every dialog of the window shows such a folder and closes again.
  TForm1 form;
  form.show();
  form.setExportDialog(std::make_unique<ExportDialog>());
  form.Edit1->setText("0");
  form.Button1Click();
  bool listed = false;
  const auto browse = [&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    EXPECT_EQ(dialog->iconProvider(), provider) << dialog->objectName().toStdString();
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setDirectory(QString::fromStdString(dir.string()));
    listed = QTest::qWaitFor([&] { return dialog->findChildren<QAbstractItemView*>().size() > 0; }, 2000);
    QTest::qWait(300);  // the folder's entries are read and shown
    dialog->reject();
    return true;
  };
  for (QAction* command : {form.SaveAs1, form.Export1, form.Open1}) {
    listed = false;
    ModalScript script({browse});
    command->trigger();
    EXPECT_TRUE(script.finished()) << command->text().toStdString();
    EXPECT_TRUE(listed);
  }
}

// Every field keeps its laid-out width and shows any number of five characters whole (the
// largest count, a five-digit radius), under every installed style.
TEST(WindowFields, FiveDigitNumbersFitTheLaidOutWidths) {
  const QString beforeName = QApplication::style()->name();
  for (const QString& key : QStyleFactory::keys()) {
    QApplication::setStyle(key);
    TForm1 form;
    for (const FieldInfo& info : fieldTable) {
      QLineEdit* edit = form.edit(info.field);
      EXPECT_EQ(edit->width(), info.field == Field::Ratio ? 65 : 49);
      EXPECT_EQ(edit->height(), 24);
      QStyleOptionFrame option;
      option.initFrom(edit);
      option.rect = edit->rect();
      option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
      const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
      for (const char* value : {"10001", "70000", "99999", "88888", "-9999", "00000", info.defaultText}) {
        edit->setText(value);
        // Shown with the caret at either end: nothing cut off, nothing scrolled away.
        edit->setCursorPosition(0);
        EXPECT_TRUE(showsTextWhole(edit)) << key.toStdString();
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        EXPECT_TRUE(showsTextWhole(edit)) << key.toStdString();
        // The caret after the last digit is inside the field's contents.
        EXPECT_LE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), contents.right())
            << key.toStdString() << " " << info.control << " " << value;
      }
    }
  }
  QApplication::setStyle(beforeName);
}

TEST_F(WindowFixture, F10OpensTheFirstMenuAndAltHighlightsTheMenuBar) {
  form->Edit2->setFocus();
  QTest::keyClick(form->Edit2, Qt::Key_F10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->File1->isVisible(); }, 2000));
  EXPECT_EQ(form->menuBar()->activeAction(), form->File1->menuAction());
  QTest::keyClick(form->File1, Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->File1->isVisible(); }, 2000));

  // Alt alone: the menu bar takes the keyboard with its first menu highlighted, and gives it
  // back to the field on Escape.
  form->Edit2->setFocus();
  QTest::keyPress(form->Edit2, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(form->Edit2, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(form->menuBar()->activeAction(), form->File1->menuAction());
  EXPECT_FALSE(form->File1->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(form->menuBar()->activeAction(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit2; }, 2000));

  // Alt+C still closes, and nothing of this drew.
  EXPECT_EQ(form->picture(), nullptr);
  QTest::keyClick(form->Edit2, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 2000));
}

std::vector<std::pair<QObject*, QAccessible::Event>> accessibleEvents;
void recordAccessible(QAccessibleEvent* event) { accessibleEvents.emplace_back(event->object(), event->type()); }

// After a drawing the picture says what it shows, the caption's value is named, and the change
// is told to screen readers.
TEST_F(WindowFixture, ThePictureDescribesTheDrawingItShows) {
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(form->Image1);
  QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(form->Label12);
  EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8("最初の描画までは空です"));
  EXPECT_FALSE(caption->text(QAccessible::Name).trimmed().isEmpty());
  accessibleEvents.clear();
  QAccessible::setActive(true);
  const bool accessibilityBridged = QAccessible::isActive();
  QAccessible::installUpdateHandler(recordAccessible);
  click(form->Button1);
  const QString drawn = picture->text(QAccessible::Description);
  click(form->RadioGroup1->item(1));
  form->Edit7->setText("12");
  click(form->Button1);
  const QString unnumbered = picture->text(QAccessible::Description);
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::setActive(false);

  EXPECT_TRUE(drawn.startsWith(QString::fromUtf8("円 200 個、番号付き"))) << drawn.toStdString();
  EXPECT_TRUE(drawn.contains("phi = 1375078")) << drawn.toStdString();
  EXPECT_TRUE(unnumbered.startsWith(QString::fromUtf8("円 12 個、番号なし"))) << unnumbered.toStdString();
  EXPECT_EQ(caption->text(QAccessible::Name), "phi = 1375078 deg*0.0001");
  int described = 0, announced = 0;
  for (const auto& [object, type] : accessibleEvents) {
    described += object == form->Image1 && type == QAccessible::DescriptionChanged;
    announced += object == form->statusLine() && type == QAccessible::NameChanged;
  }
  // Events go out only through a platform's accessibility bridge (none offscreen).
  if (accessibilityBridged) {
    EXPECT_EQ(described, 3);
    EXPECT_EQ(announced, 3);
  }
  EXPECT_TRUE(form->statusLine()->text().contains(unnumbered));
}

// The laid-out controls decide the scroll bars: a window the window manager made a pixel short
// (as at 150 %) shows none; one too small for the controls shows them.
TEST_F(WindowFixture, ScrollBarsOnlyWhereTheControlsDoNotFit) {
  QScrollArea* scroll = form->scrollArea();
  // As laid out, whatever the test screen's size.
  form->resize(1053, 811 + form->menuBar()->height());
  QApplication::processEvents();
  const QSize full = form->size();
  struct Case {
    int shorter, narrower;
    bool bars;
  };
  const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 3, false}, {40, 0, true}, {0, 40, true}};
  for (const Case& c : cases) {
    form->resize(full.width() - c.narrower, full.height() - c.shorter);
    QApplication::processEvents();
    const bool shown = scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
    EXPECT_EQ(shown, c.bars) << c.narrower << " narrower, " << c.shorter << " shorter";
    const bool everyControlShows = scroll->viewport()->rect().contains(
        QRect(form->Image1->geometry().topLeft(), form->Edit14->geometry().bottomRight()).united(form->BitBtn1->geometry()));
    if (!c.bars) {
      EXPECT_TRUE(everyControlShows);
    }
  }
}

}  // namespace
}  // namespace goldspiral::testing
