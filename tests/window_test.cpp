// The main window driven by real mouse and key events.
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>

#include "ui/application_title.h"
#include "default_drawing.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

TEST_F(WindowFixture, StartsWithTheDefaultsAndNothingDrawn) {
  EXPECT_EQ(form->picture(), nullptr);
  EXPECT_TRUE(form->Image1->image().isNull());
  EXPECT_EQ(form->Label12->text(), " ");
  for (const FieldInfo& info : fieldTable) {
    const QLineEdit* edit = form->edit(info.field);
    EXPECT_EQ(edit->objectName(), info.control);
    EXPECT_EQ(edit->text().toStdString(), info.defaultText) << info.control;
  }
  EXPECT_EQ(form->edit(Field::Ratio), form->Edit8);
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), form->BitBtn1);
  EXPECT_EQ(form->Image1->geometry(), QRect(8, 8, 800, 800));
  EXPECT_EQ(form->Button1->geometry(), QRect(880, 432, 97, 41));
  EXPECT_EQ(form->Edit8->geometry(), QRect(840, 352, 65, 24));
  EXPECT_EQ(form->RadioGroup1->geometry(), QRect(848, 608, 121, 81));
  EXPECT_EQ(form->Label12->x(), 888);
  EXPECT_EQ(form->File1->title(), QString::fromUtf8("ファイル"));
  EXPECT_EQ(form->SaveAs1->text(), QString::fromUtf8("名前を付けて保存"));
  EXPECT_EQ(QFontInfo(form->Edit1->font()).family(), "IPAPGothic");
  EXPECT_EQ(form->Edit1->font().pixelSize(), 16);
  EXPECT_EQ(form->Label1->font().pixelSize(), 21);
  EXPECT_EQ(form->Label10->font().pixelSize(), 13);
}

TEST_F(WindowFixture, DrawWithTheDefaults) {
  click(form->Button1);
  ASSERT_NE(form->picture(), nullptr);
  EXPECT_EQ(pixel(2, 2), black);
  EXPECT_EQ(pixel(765, 400), red);   // first circle, right of its "1"
  EXPECT_EQ(pixel(187, 204 + 60), red);  // second circle
  EXPECT_EQ(form->Label12->text(), defaults::caption);
  EXPECT_EQ(form->Label12->x(), 888);
  EXPECT_EQ(QApplication::focusWidget(), form->Button1);
  EXPECT_FALSE(form->Image1->image().isNull());
  EXPECT_EQ(form->Image1->image().constBits(), reinterpret_cast<const uchar*>(form->picture()->pixels.data()));

  // Enter and Space on the focused button draw again: a changed background shows it.
  form->Edit12->setText("255");
  QTest::keyClick(form->Button1, Qt::Key_Return);
  EXPECT_EQ(pixel(2, 2), red);
  form->Edit13->setText("255");
  QTest::keyClick(form->Button1, Qt::Key_Space);
  EXPECT_EQ(pixel(2, 2), 0xFFFFFF00u);
}

bool labelOneIsWhite(const TForm1& form) {
  int white = 0;
  for (int y = 337; y < 440; ++y)
    for (int x = 651; x < 700; ++x) white += form.picture()->at(x, y) == 0xFFFFFFFFu;
  return white > 300;
}

TEST_F(WindowFixture, TheNumberingChoiceRedrawsWhenItChanges) {
  click(form->Button1);
  ASSERT_TRUE(labelOneIsWhite(*form));

  click(form->RadioGroup1->item(1));
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 1);
  EXPECT_FALSE(labelOneIsWhite(*form));

  // A click on the item already selected does not draw.
  form->Edit12->setText("255");
  click(form->RadioGroup1->item(1));
  EXPECT_EQ(pixel(2, 2), black);

  // An arrow key inside the group selects and draws.
  QTest::keyClick(form->RadioGroup1->item(1), Qt::Key_Up);
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 0);
  EXPECT_EQ(pixel(2, 2), red);
  EXPECT_TRUE(labelOneIsWhite(*form));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 1);
  EXPECT_FALSE(labelOneIsWhite(*form));
}

TEST_F(WindowFixture, TabbingIntoTheChoiceDoesNotDraw) {
  form->Edit8->setFocus();
  QTest::keyClick(form->Edit8, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->RadioGroup1->item(0));
  EXPECT_EQ(form->picture(), nullptr);
  // Tab into a field selects its text.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->Edit9);
  EXPECT_EQ(form->Edit9->selectedText(), "255");
}

TEST_F(WindowFixture, EnterAtStartClosesTheWindow) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowFixture, AltCClosesFromAnywhere) {
  form->Edit3->setFocus();
  QTest::keyClick(form->Edit3, Qt::Key_C, Qt::AltModifier);
  // A mnemonic presses its button with a short animation before the click lands.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 2000));
}

TEST_F(WindowFixture, EnterInAFieldAndEscapeDoNothing) {
  form->Edit1->setFocus();
  QTest::keyClick(form->Edit1, Qt::Key_Return);
  QTest::keyClick(form->Edit1, Qt::Key_Escape);
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->picture(), nullptr);
  EXPECT_EQ(form->Edit1->text(), "300");
}

TEST_F(WindowFixture, ABadFieldShowsTheErrorBoxAndLeavesThePicture) {
  click(form->Button1);
  form->Edit9->setText("abc");
  form->Edit12->setText("255");  // would turn the background red if anything were painted
  ErrorBoxWatcher watcher;
  click(form->Button1);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text, QString::fromUtf8("'abc' は整数ではありません."));
  EXPECT_EQ(watcher.seen[0].caption, "goldspiral");
  EXPECT_EQ(watcher.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(watcher.seen[0].buttons, 1);
  EXPECT_TRUE(watcher.seen[0].applicationModal);
  EXPECT_EQ(pixel(2, 2), black);

  // The same error by a change of the choice, which still shows the new item.
  click(form->RadioGroup1->item(1));
  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[1].text, watcher.seen[0].text);
  EXPECT_EQ(form->RadioGroup1->itemIndex(), 1);
  EXPECT_EQ(pixel(2, 2), black);

  // The window works normally afterwards.
  form->Edit9->setText("255");
  click(form->Button1);
  EXPECT_EQ(pixel(2, 2), red);
}

TEST_F(WindowFixture, AGrowingDrawingStopsWithItsPaintingAndCaptionKept) {
  form->Edit8->setText("200000");
  ErrorBoxWatcher watcher;
  click(form->Button1);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text, QString::fromUtf8("不正な浮動小数点数演算命令."));
  EXPECT_EQ(form->Label12->text(), defaults::caption);
  EXPECT_EQ(pixel(765, 400), red);
}

TEST(ApplicationTitle, FollowsTheProgramFileName) {
  EXPECT_EQ(applicationTitle("/usr/bin/goldspiral"), "goldspiral");
  EXPECT_EQ(applicationTitle("./GoldSpiral.Release.bin"), "Goldspiral");
  EXPECT_EQ(applicationTitle("gOLD"), "gold");
  EXPECT_EQ(applicationTitle("/opt/x.y/Prog"), "Prog");
}


TEST_F(WindowFixture, StaysUsableAfterExtremeFields) {
  ErrorBoxWatcher watcher;
  QLineEdit* const edits[] = {form->Edit1, form->Edit3, form->Edit7, form->Edit8, form->Edit12};
  for (QLineEdit* edit : edits)
    for (const char* value : {"2147483647", "-2147483648", "$FFFFFFFF", "", "x"}) {
      const QString before = edit->text();
      edit->setText(value);
      click(form->Button1);
      edit->setText(before);
    }
  EXPECT_FALSE(watcher.seen.empty());
  form->Edit12->setText("0");
  click(form->Button1);
  EXPECT_EQ(pixel(2, 2), black);
  EXPECT_EQ(pixel(765, 400), red);
  EXPECT_EQ(form->Label12->text(), defaults::caption);
}

}  // namespace
}  // namespace goldspiral::testing
