// The window as a desktop citizen: its title and icon, where it opens, what assistive technology
// reads, exports and the clipboard, other styles, and a display it cannot reach.
#include <QAccessible>
#include <QClipboard>
#include <QMimeData>
#include <QStyle>
#include <QStyleFactory>
#include <set>

#include "command_runner.h"
#include "field_pixels.h"
#include "scratch_dir.h"
#include "ui/window/application_title.h"
#include "ui/window/window_place.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

TEST(WindowTitle, FollowsTheApplicationTitleRule) {
  const QString before = QApplication::applicationName();
  QApplication::setApplicationName(QString::fromStdString(applicationTitle("/opt/bin/GOLDSpiral.v2")));
  TForm1 form;
  EXPECT_EQ(form.windowTitle(), "Goldspiral");
  QApplication::setApplicationName(before);
}

TEST(WindowIcon, IsTheInstalledSvgCompiledIn) {
  TForm1 form;
  ASSERT_FALSE(form.windowIcon().isNull());
  const QImage icon = form.windowIcon().pixmap(64, 64).toImage();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixelColor(50 * icon.width() / 64, 32 * icon.height() / 64), QColor(255, 0, 0));  // its first circle
}

// Where the window opens: the laid-out place where it fits, otherwise inside the screen's
// available area and never larger than it.
TEST(WindowPlace, FitsTheScreen) {
  const QRect laidOut(189, 111, 1069, 869);
  struct Case {
    const char* screen;
    QRect available, expected;
  };
  const Case cases[] = {
      {"1920 x 1080 with a panel", {0, 0, 1920, 1040}, laidOut},
      {"1366 x 768 with a panel", {0, 0, 1366, 740}, {189, 0, 1069, 740}},
      {"1400 x 1100 at 2x", {0, 0, 700, 550}, {0, 0, 700, 550}},
      {"1280 x 1024, panel at the left", {64, 0, 1216, 1024}, {189, 111, 1069, 869}},
      {"1024 x 900 right of another", {1920, 0, 1024, 900}, {1920, 31, 1024, 869}},
  };
  for (const Case& c : cases) EXPECT_EQ(placeWindow(laidOut, c.available), c.expected) << c.screen;
}

TEST_F(WindowFixture, OpensInsideTheScreen) {
  const QRect available = form->screen()->availableGeometry();
  EXPECT_LE(form->width(), available.width());
  EXPECT_LE(form->height(), available.height());
  EXPECT_TRUE(available.contains(form->pos()));
}

// Every field, button, the group and its items, and the picture: a role and a distinct name.
TEST_F(WindowFixture, AssistiveTechnologyReadsARoleAndADistinctNameForEveryControl) {
  struct Case {
    QWidget* widget;
    QAccessible::Role role;
    std::string name;  // where the table gives it
  };
  std::vector<Case> cases = {{form->Button1, QAccessible::Button, "draw"},
                             {form->BitBtn1, QAccessible::Button, ""},
                             {form->RadioGroup1, QAccessible::Grouping, ""},
                             {form->RadioGroup1->item(0), QAccessible::RadioButton, "番号付き"},
                             {form->RadioGroup1->item(1), QAccessible::RadioButton, "番号なし"},
                             {form->Image1, QAccessible::Graphic, ""}};
  for (const FieldInfo& info : fieldTable) cases.push_back({form->edit(info.field), QAccessible::EditableText, info.name});
  std::set<QString> names;
  for (const Case& c : cases) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_NE(iface, nullptr) << c.widget->objectName().toStdString();
    const QString name = iface->text(QAccessible::Name);
    EXPECT_EQ(iface->role(), c.role) << name.toStdString();
    EXPECT_FALSE(name.trimmed().isEmpty()) << c.widget->metaObject()->className();
    if (!c.name.empty()) {
      EXPECT_EQ(name.toStdString(), c.name);
    }
    EXPECT_TRUE(names.insert(name).second) << "two controls are called " << name.toStdString();
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Edit12)->text(QAccessible::Name), QString::fromUtf8("背景color red"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Edit1)->text(QAccessible::Name), "position x");
}

// Under every installed style, each field shows its default text whole.
TEST(WindowStyles, FieldsShowTheirTextsWhole) {
  QStyle* const before = QApplication::style();
  const QString beforeName = before->name();
  for (const QString& key : QStyleFactory::keys()) {
    QApplication::setStyle(key);
    TForm1 form;
    for (const FieldInfo& info : fieldTable) {
      EXPECT_TRUE(showsTextWhole(form.edit(info.field))) << key.toStdString();
    }
  }
  QApplication::setStyle(beforeName);
}

// A display that cannot be reached is a message in the window's language and exit status 1, not
// Qt's abort: what was tried, and the renderer for drawing without a window.
TEST(WindowStart, AnUnreachableDisplayIsAMessage) {
  const fs::path runtime = scratchDir("no_display");
  const struct {
    std::vector<std::string> environment;
    std::string says;
  } cases[] = {
      {{"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "DISPLAY=:97"}, "goldspiral: X のディスプレイ :97 に接続できません。\n"},
      {{"-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY=wayland-97", "XDG_RUNTIME_DIR=" + runtime.string()},
       "goldspiral: Wayland のディスプレイ wayland-97 に接続できません。\n"},
      {{"-u", "QT_QPA_PLATFORM", "DISPLAY=:97", "WAYLAND_DISPLAY=wayland-97", "XDG_RUNTIME_DIR=" + runtime.string()},
       "goldspiral: Wayland のディスプレイ wayland-97 にも X のディスプレイ :97 にも接続できません。\n"},
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"},
       "goldspiral: ウィンドウを開くディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)。\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.environment;
    args.push_back(GOLDSPIRAL_WINDOW);
    const CommandResult r = runCommand("/usr/bin/env", args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, c.says + "デスクトップのセッションから起動するか、ウィンドウなしで描いてください: goldspiral-render -o picture.bmp\n");
  }
}

}  // namespace
}  // namespace goldspiral::testing
