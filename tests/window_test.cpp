// The main window driven by real mouse and key events.
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>

#include "ui/window/application_title.h"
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
  EXPECT_EQ(form->Label12->x(), 888);
  EXPECT_EQ(form->File1->title(), QString::fromUtf8("ファイル"));
  EXPECT_EQ(form->SaveAs1->text(), QString::fromUtf8("名前を付けて保存"));
  EXPECT_EQ(QFontInfo(form->Edit1->font()).family(), "IPAPGothic");
  EXPECT_EQ(form->Edit1->font().pixelSize(), 16);
  EXPECT_EQ(form->Label1->font().pixelSize(), 21);
  EXPECT_EQ(form->Label10->font().pixelSize(), 13);
}

// Every caption is whole and legible: at its place and character height, no wider than the
// layout's width for it, inside the client area, and clear of every other control.
TEST_F(WindowFixture, EveryCaptionIsLegible) {
  click(form->Button1);  // the angle caption at its widest
  struct Case {
    QLabel* label;
    int left, top, width, pixelHeight;
    const char* caption;
  };
  const Case cases[] = {
      {form->Label1, 840, 112, 130, 21, "The first image"},
      {form->Label2, 840, 144, 51, 16, "position"},
      {form->Label3, 864, 176, 40, 16, "radius"},
      {form->Label4, 848, 208, 33, 16, "color"},
      {form->Label5, 928, 288, 16, 16, "n="},
      {form->Label6, 824, 328, 130, 16, "1回あたりの縮小率"},
      {form->Label7, 912, 360, 63, 16, "x 0.00001"},
      {form->Label8, 848, 512, 81, 16, "番号のcolor"},
      {form->Label9, 832, 32, 65, 16, "背景color"},
      {form->Label10, 840, 384, 208, 13, "100000（10万）を超えたらエラーするよ"},
      {form->Label11, 848, 720, 196, 16, "phi =                  deg*0.0001"},
  };
  const QRect client = form->Image1->parentWidget()->rect();
  QList<QWidget*> controls = {form->Image1, form->BitBtn1, form->Button1, form->RadioGroup1};
  for (const FieldInfo& info : fieldTable) controls.push_back(form->edit(info.field));
  const auto whole = [](const QLabel* l) { return QRect(l->pos(), l->sizeHint()); };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.label->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.label->pos(), QPoint(c.left, c.top));
    EXPECT_EQ(c.label->font().pixelSize(), c.pixelHeight);
    EXPECT_LE(c.label->width(), c.width);
    EXPECT_TRUE(c.label->rect().contains(whole(c.label).translated(-c.label->pos())));  // not cut short
    EXPECT_TRUE(client.contains(c.label->geometry()));
    for (QWidget* control : controls)
      EXPECT_FALSE(c.label->geometry().intersects(control->geometry())) << control->objectName().toStdString();
    for (const Case& other : cases) {
      if (other.label == c.label) continue;
      EXPECT_FALSE(c.label->geometry().intersects(other.label->geometry())) << other.caption;
    }
  }

  // The angle caption lies over the blank stretch of "phi =  …  deg", touching neither word.
  const QFontMetrics phi(form->Label11->font());
  const int blanksFrom = form->Label11->x() + phi.horizontalAdvance("phi =");
  const int degFrom = form->Label11->x() + phi.horizontalAdvance("phi =                  ");
  EXPECT_GT(form->Label12->x(), blanksFrom);
  EXPECT_LT(form->Label12->geometry().right(), degFrom);
  EXPECT_EQ(form->Label12->width(), form->Label12->sizeHint().width());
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

// The tab cycle, forwards and backwards, whichever item is selected: close, draw, Edit1 … Edit8,
// the group's selected item, Edit9 … Edit14, and round again; no stop of anything unseen.
TEST_F(WindowFixture, TabVisitsEveryControlOnceInTheLaidOutOrder) {
  for (int selected : {0, 1}) {
    form->RadioGroup1->setItemIndex(selected);
    QWidget* const group = form->RadioGroup1->item(selected);
    const QList<QWidget*> cycle = {form->BitBtn1, form->Button1, form->Edit1,  form->Edit2,  form->Edit3,  form->Edit4,
                                   form->Edit5,   form->Edit6,   form->Edit7,  form->Edit8,  group,        form->Edit9,
                                   form->Edit10,  form->Edit11,  form->Edit12, form->Edit13, form->Edit14, form->BitBtn1};
    for (bool forwards : {true, false}) {
      form->BitBtn1->setFocus(Qt::TabFocusReason);
      for (qsizetype step = 1; step < cycle.size(); ++step) {
        QWidget* const expected = forwards ? cycle[step] : cycle[cycle.size() - 1 - step];
        QTest::keyClick(QApplication::focusWidget(), forwards ? Qt::Key_Tab : Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), expected)
            << "item " << selected << (forwards ? ", Tab " : ", Shift+Tab ") << step << ": "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
      }
    }
  }
  EXPECT_EQ(form->picture(), nullptr);  // tabbing through the group draws nothing
}

// Arrow keys in the group select the previous or next item, wrapping at the ends, and draw.
TEST_F(WindowFixture, ArrowKeysInTheGroupSelectWrapAndDraw) {
  struct Case {
    int from;
    Qt::Key key;
    int to;
  };
  const Case cases[] = {{0, Qt::Key_Down, 1}, {1, Qt::Key_Down, 0}, {0, Qt::Key_Right, 1}, {1, Qt::Key_Right, 0},
                        {1, Qt::Key_Up, 0},   {0, Qt::Key_Up, 1},   {1, Qt::Key_Left, 0},  {0, Qt::Key_Left, 1}};
  int background = 0;
  for (const Case& c : cases) {
    form->RadioGroup1->setItemIndex(c.from);
    form->RadioGroup1->item(c.from)->setFocus();
    form->Edit12->setText(QString::number(++background));  // each drawing paints a new background
    QTest::keyClick(form->RadioGroup1->item(c.from), c.key);
    EXPECT_EQ(form->RadioGroup1->itemIndex(), c.to) << c.from << " " << c.key;
    EXPECT_EQ(QApplication::focusWidget(), form->RadioGroup1->item(c.to));
    ASSERT_NE(form->picture(), nullptr);
    EXPECT_EQ(pixel(2, 2), 0xFF000000u | static_cast<std::uint32_t>(background) << 16) << c.from << " " << c.key;
  }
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
