// The habits of a desktop tool that the window keeps beside its own form: Qt's dialogs in
// Japanese, numbers stepped by keys and wheel, 終了, the file in the title, 既定値に戻す, the
// menus' keys, and the fields named as the user sees them.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QClipboard>
#include <QMimeData>
#include <QWheelEvent>

#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

QStringList buttonTexts(QWidget* dialog) {
  QStringList texts;
  for (auto* box : dialog->findChildren<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons()) texts << b->text();
  return texts;
}

// Qt's standard dialogs speak Japanese beside 開く and エクスポート, whatever the locale: their
// titles and the texts of their buttons.
TEST(QtDialogs, SpeakJapanese) {
  struct Case {
    const char* dialog;
    std::function<QDialog*()> make;
    QString title;
    QStringList buttons;  // in the order of the dialog's button box
  };
  const auto fileDialog = [](QFileDialog::AcceptMode mode) {
    return [mode]() -> QDialog* {
      auto* d = new QFileDialog;
      d->setOption(QFileDialog::DontUseNativeDialog);
      d->setAcceptMode(mode);
      return d;
    };
  };
  QPrinter printer;
  const Case cases[] = {
      {"save", fileDialog(QFileDialog::AcceptSave), QString::fromUtf8("名前を付けて保存"),
       {QString::fromUtf8("保存(&S)"), QString::fromUtf8("キャンセル")}},
      {"open", fileDialog(QFileDialog::AcceptOpen), QString::fromUtf8("開く"),
       {QString::fromUtf8("開く(&O)"), QString::fromUtf8("キャンセル")}},
      {"question", [] { return new QMessageBox(QMessageBox::Question, "goldspiral", "?", QMessageBox::Yes | QMessageBox::No); },
       "goldspiral", {QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)")}},
      {"colour", [] {
         auto* d = new QColorDialog;
         d->setOption(QColorDialog::DontUseNativeDialog);
         return d;
       }, QString::fromUtf8("色を選択"), {"OK", QString::fromUtf8("キャンセル")}},
      {"print", [&printer] { return new QPrintDialog(&printer); }, QString::fromUtf8("印刷"),
       {QString::fromUtf8("印刷(&P)"), QString::fromUtf8("キャンセル"), QString::fromUtf8("オプション(&O) >>")}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QDialog> d(c.make());
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(d->windowTitle(), c.title) << c.dialog;
    EXPECT_EQ(buttonTexts(d.get()), c.buttons) << c.dialog;
  }
}

class NamedSaveDialog : public SaveDialog {
 public:
  QString answer;

 protected:
  std::optional<QString> ask(QWidget*, const QString&) override {
    if (answer.isEmpty()) return std::nullopt;  // cancelled
    return answer;
  }
};

class NamedExportDialog : public ExportDialog {
 public:
  std::optional<Choice> answer;
  int asked = 0;

 protected:
  std::optional<Choice> ask(QWidget*) override {
    ++asked;
    return answer;
  }
};

struct DesktopHabits : WindowFixture {
  fs::path dir = scratchDir("desktop_habits");
  NamedSaveDialog* save = nullptr;
  NamedExportDialog* exporter = nullptr;

  void SetUp() override {
    WindowFixture::SetUp();
    auto s = std::make_unique<NamedSaveDialog>();
    save = s.get();
    form->setSaveDialog(std::move(s));
    auto e = std::make_unique<NamedExportDialog>();
    exporter = e.get();
    form->setExportDialog(std::move(e));
  }
  QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

// Up, Down, Page Up, Page Down and the wheel step the integer a field holds, in its own form;
// a field with no integer is left alone.
TEST_F(DesktopHabits, KeysAndWheelStepTheFieldsInteger) {
  struct Case {
    const char* text;
    std::function<void(QLineEdit*)> press;
    const char* after;
  };
  const auto key = [](Qt::Key k) { return [k](QLineEdit* e) { QTest::keyClick(e, k); }; };
  const auto wheel = [](int angle) {
    return [angle](QLineEdit* e) {
      QWheelEvent turn(QPointF(5, 5), e->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(e, &turn);
    };
  };
  const Case cases[] = {
      {"70", key(Qt::Key_Up), "71"},
      {"70", key(Qt::Key_Down), "69"},
      {"70", key(Qt::Key_PageUp), "80"},
      {"70", key(Qt::Key_PageDown), "60"},
      {"5", key(Qt::Key_PageDown), "-5"},
      {"-1", key(Qt::Key_Up), "0"},
      {"+9", key(Qt::Key_Up), "+10"},
      {"$ff", key(Qt::Key_Up), "$100"},
      {"0x0A", key(Qt::Key_PageUp), "0x14"},
      {"2147483647", key(Qt::Key_Up), "2147483647"},
      {"-2147483648", key(Qt::Key_PageDown), "-2147483648"},
      {"$FFFFFFFF", key(Qt::Key_Up), "$FFFFFFFF"},
      {"70", wheel(120), "71"},
      {"70", wheel(-240), "68"},
      {"70", wheel(60), "70"},  // half a notch is no step yet
      {"7.5", key(Qt::Key_Up), "7.5"},
      {"abc", key(Qt::Key_PageUp), "abc"},
      {"", wheel(120), ""},
      {"2147483648", key(Qt::Key_Down), "2147483648"},
  };
  for (const Case& c : cases) {
    QLineEdit* field = form->Edit3;
    field->setText(c.text);
    field->setFocus();
    c.press(field);
    EXPECT_EQ(field->text(), c.after) << c.text;
    // A stepped field's Ctrl+Z brings its text back.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), c.text) << c.text;
  }
  // Two half notches make one step.
  form->Edit3->setText("70");
  for (int i = 0; i < 2; ++i) {
    QWheelEvent turn(QPointF(5, 5), form->Edit3->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->Edit3, &turn);
  }
  EXPECT_EQ(form->Edit3->text(), "71");
  EXPECT_EQ(form->picture(), nullptr);  // the live preview is off: nothing drawn
}

// With the live preview on, a step draws after its pause, as typing does.
TEST_F(DesktopHabits, AStepDrawsWhenTheLivePreviewIsOn) {
  form->LivePreview1->setChecked(true);
  form->Edit7->setFocus();
  QTest::keyClick(form->Edit7, Qt::Key_PageDown);
  EXPECT_EQ(form->Edit7->text(), "190");
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->model().recipe() && !form->liveDrawingBusy(); }, 5000));
  EXPECT_EQ(form->model().recipe()->fields[Field::Count], "190");
  form->LivePreview1->setChecked(false);
}

// The live preview's line names a field as the window labels it, never by its control.
TEST_F(DesktopHabits, TheStatusLineNamesFieldsAsTheWindowLabelsThem) {
  form->LivePreview1->setChecked(true);
  struct Case {
    QLineEdit* field;
    const char* text;
    const char* named;
  };
  const Case cases[] = {{form->Edit3, "7a", "「radius」"},
                        {form->Edit7, "abc", "「n=」"},
                        {form->Edit7, "100001", "「n=」"},
                        {form->Edit12, "q", "「背景color red」"}};
  for (const Case& c : cases) {
    for (const FieldInfo& info : fieldTable) form->edit(info.field)->setText(info.defaultText);
    c.field->setFocus();
    c.field->selectAll();
    QTest::keyClicks(c.field, c.text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->statusLine()->text().startsWith(QString::fromUtf8(c.named)); }, 5000))
        << form->statusLine()->text().toStdString();
    EXPECT_FALSE(form->statusLine()->text().contains("Edit"));
  }
  // A drawing is told of in Japanese.
  for (const FieldInfo& info : fieldTable) form->edit(info.field)->setText(info.defaultText);
  QTest::keyClick(form->Edit3, Qt::Key_Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->statusLine()->text().startsWith(QString::fromUtf8("描画しました: 円 200 個、番号付き")); }, 5000))
      << form->statusLine()->text().toStdString();
  form->LivePreview1->setChecked(false);
}

// 既定値に戻す puts every field's default text back and draws it: one step, walked back over.
TEST_F(DesktopHabits, ResetIsOneStepOfTheHistory) {
  form->Edit1->setText("-50");
  form->Edit3->setText("$20");
  form->Edit12->setText("255");
  form->RadioGroup1->setItemIndex(1);
  click(form->Button1);
  const int steps = form->history().count();
  form->Reset1->trigger();
  for (const FieldInfo& info : fieldTable) EXPECT_EQ(form->edit(info.field)->text(), info.defaultText) << info.name;
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 1);  // the choice is no field
  EXPECT_EQ(form->history().count(), steps + 1);
  EXPECT_EQ(form->model().recipe()->fields, FieldTexts());
  form->Back1->trigger();
  EXPECT_EQ(form->Edit1->text(), "-50");
  EXPECT_EQ(form->Edit3->text(), "$20");
  EXPECT_EQ(form->Edit12->text(), "255");
  form->Forward1->trigger();
  EXPECT_EQ(form->Edit1->text(), "300");
}

// The title is the application's, then the file last saved, exported or opened.
TEST_F(DesktopHabits, TheTitleNamesTheLastFile) {
  ErrorBoxWatcher watcher;
  EXPECT_EQ(form->windowTitle(), "goldspiral");
  click(form->Button1);
  save->answer = path("spiral.bmp");
  form->SaveAs1->trigger();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("goldspiral — spiral.bmp"));
  exporter->answer = ExportDialog::Choice{path("export.png"), ExportDialog::Type::Png};
  form->Export1->trigger();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("goldspiral — export.png"));
  form->openFile(path("export.png"));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("goldspiral — export.png"));
  exporter->answer = ExportDialog::Choice{path("other.svg"), ExportDialog::Type::Svg};
  form->Export1->trigger();
  form->openFile(path("export.png"));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("goldspiral — export.png"));
  // A cancelled save leaves it as it was.
  save->answer.clear();
  form->SaveAs1->trigger();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("goldspiral — export.png"));
  EXPECT_TRUE(watcher.seen.empty());
}

// Ctrl+E exports and Ctrl+Shift+C copies the picture, even from a field; Ctrl+C in a field
// still copies its text; Ctrl+Q ends the program.
TEST_F(DesktopHabits, TheMenusKeysReachTheirCommands) {
  click(form->Button1);
  form->Edit3->setFocus();
  form->Edit3->selectAll();
  QTest::keyClick(form->Edit3, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "70");
  QTest::keyClick(form->Edit3, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
  EXPECT_EQ(exporter->asked, 0);
  QTest::keyClick(form->Edit3, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(exporter->asked, 1);
  EXPECT_EQ(form->Edit3->text(), "70");
  QTest::keyClick(form->Edit3, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
}

// The added menus take mnemonics as Japanese programs write them; ファイル and its items none.
TEST_F(DesktopHabits, TheAddedMenusHaveMnemonics) {
  EXPECT_EQ(form->File1->title(), QString::fromUtf8("ファイル"));
  EXPECT_EQ(form->History1->title(), QString::fromUtf8("編集(&E)"));
  EXPECT_EQ(form->View1->title(), QString::fromUtf8("表示(&V)"));
  EXPECT_EQ(form->Help1->title(), QString::fromUtf8("ヘルプ(&H)"));
  for (QAction* item : form->File1->actions()) EXPECT_FALSE(item->text().contains('&')) << item->text().toStdString();
  EXPECT_EQ(form->Quit1->text(), QString::fromUtf8("終了"));
  EXPECT_EQ(form->File1->actions().constLast(), form->Quit1);
  // Alt+V opens 表示 from a field.
  form->Edit3->setFocus();
  QTest::keyClick(form->Edit3, Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->View1->isVisible(); }, 2000));
  QTest::keyClick(form->View1, Qt::Key_Escape);
  EXPECT_EQ(form->Edit3->text(), "70");
}

}  // namespace
}  // namespace goldspiral::testing
