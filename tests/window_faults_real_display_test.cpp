// The faults a user meets in the window, tried on a real X display with a window manager
// (tests/with_xvfb.sh): error boxes that must fit the screen and give the keyboard back, and the
// zoom, at whose every step the controls keep apart and the focused field in view.
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QUrl>
#include <cmath>
#include <limits>
#include <map>

#include "command_runner.h"
#include "real_display.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// A file dropped from another program onto `target` (the picture, a field, the form).
void dropFile(QWidget* target, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

void clickAt(QPoint global) {
  QProcess::execute("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y())});
  QTest::qWait(100);
  QProcess::execute("xdotool", {"click", "1"});
}

// A box for a long value or a long path: inside the screen, its button on the screen and
// answering a real click or key, the words of the reason in it, and afterwards the main window
// active with the keyboard in the field that had it.
TEST_F(RealDisplay, ErrorBoxesFitTheScreenAndGiveTheKeyboardBack) {
  const fs::path dir = scratchDir("real_boxes");
  fs::path deep = dir;
  for (int i = 0; i < 30; ++i) deep /= "a-folder-of-pictures-with-a-rather-long-name-" + std::to_string(i);
  fs::create_directories(deep);
  const fs::path notAPicture = deep / "notes.png";
  writeText(notAPicture, "these are notes, not a picture");
  const fs::path sheet = deep / "sheet.png", nearSheet = dir / "sheet.png";
  for (const fs::path& written : {sheet, nearSheet}) {
    const CommandResult wrote = runCommand(GOLDSPIRAL_RENDER, {"--grid", "ratio=90000..99000xcount=10..40", "--steps", "3,2",
                                                                "--cell-size", "48", "--png", written.string()});
    ASSERT_EQ(wrote.exitCode, 0) << wrote.err;
  }
  enum class Close { Mouse, Key, KeyAfterClickingTheWindow };
  const struct {
    const char* what;
    std::function<void()> raise;  // makes the command that fails
    Close close;
    const char* words;  // a part of the message that must show
    bool cut = true;    // the value or the path cut, the words around it kept
  } cases[] = {
      {"200000 digits", [&] { form->Edit1->setText(QString(200000, '7') + "x"); form->Button1->click(); }, Close::Mouse,
       "は整数ではありません"},
      {"12345 x 300", [&] { form->Edit1->setText(QString("12345 ").repeated(300)); form->Button1->click(); }, Close::Key,
       "は整数ではありません"},
      {"a long path dropped", [&] { dropFile(form.get(), QString::fromStdString(notAPicture.string())); }, Close::Mouse,
       "no goldspiral recipe in this"},
      {"a long path, the window clicked while the box is up",
       [&] { dropFile(form.get(), QString::fromStdString(notAPicture.string())); }, Close::KeyAfterClickingTheWindow,
       "no goldspiral recipe in this"},
      {"a contact sheet under a long path", [&] { dropFile(form.get(), QString::fromStdString(sheet.string())); },
       Close::Mouse, "コンタクトシート (2 行 × 3 列のセル)"},
      // One line wider than the box's own sizing allows (1000 pixels) and narrower than the screen.
      {"a contact sheet near by", [&] { dropFile(form.get(), QString::fromStdString(nearSheet.string())); }, Close::Key,
       "コンタクトシート (2 行 × 3 列のセル)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->Edit1->setText("400");
    form->Edit3->setText("40");
    form->Edit3->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
    QString text;
    bool boxOnScreen = false, buttonOnScreen = false, textFits = false, sawBox = false;
    // Watched from the box's own event loop, whenever the command gets to raising it.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || sawBox) return;
      sawBox = true;
      watch.stop();
      if (!QTest::qWaitForWindowExposed(box, 5000)) return;
      QTest::qWait(400);  // mapped, framed and placed by the window manager
      const QLabel* label = box->findChild<QLabel*>("qt_msgbox_label");
      text = label->text();
      // The words inside the box: its label within it, each line as wide as it needs, or
      // wrapped in the label's height.
      int widest = 0;
      for (const QString& line : text.split('\n')) widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
      const QRect labelInBox(label->mapTo(box, QPoint(0, 0)), label->size());
      const QRect inside = label->contentsRect();
      textFits = box->rect().contains(labelInBox) &&
                 (label->wordWrap() ? label->heightForWidth(label->width()) <= label->height() : widest <= inside.width());
      const QRect room = box->screen()->availableGeometry();
      boxOnScreen = room.contains(box->frameGeometry());
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
      buttonOnScreen = room.contains(button);
      if (c.close == Close::Mouse) {
        clickAt(button.center());
      } else {
        if (c.close == Close::KeyAfterClickingTheWindow) {
          clickAt(form->Image1->mapToGlobal(QPoint(40, 40)));
          QTest::qWait(300);
          box->activateWindow();
          (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
        }
        typeKeys({"Return"});
      }
      if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000)) box->done(0);
    });
    watch.start();
    c.raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sawBox && QApplication::activeModalWidget() == nullptr; }, 10000));
    EXPECT_TRUE(boxOnScreen);
    EXPECT_TRUE(buttonOnScreen);
    EXPECT_TRUE(textFits);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << text.left(300).toStdString();
    EXPECT_EQ(text.contains(QString::fromUtf8("…")), c.cut);
    EXPECT_LE(text.size(), 1100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
    typeKeys({"End", "9"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Edit3->text() == "409"; }, 2000)) << form->Edit3->text().toStdString();
  }
}

// Where a control is inside the scroll area's viewport.
QRect inViewport(TForm1& form, QWidget* control) {
  return {control->mapTo(form.scrollArea()->viewport(), QPoint(0, 0)), control->size()};
}

// Where the controls are laid out, at 1.
using LaidOut = std::map<const QWidget*, QRect>;
LaidOut laidOutPlaces(TForm1& form) {
  LaidOut places;
  for (const QWidget* w : form.scrollArea()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) places[w] = w->geometry();
  return places;
}

// What overlaps at a zoom: a control out of the laid-out area, two controls over each other
// further than the layout has them (the fields of a row share their border; the angle caption
// lies over the blank stretch of its line), a choice outside its frame or over its caption, or
// two choices over each other.
QStringList overlapsAt(TForm1& form, const LaidOut& laidOut) {
  QStringList found;
  QWidget* client = form.scrollArea()->widget();
  const QList<QWidget*> controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  const auto name = [](const QWidget* w) {
    if (const auto* caption = qobject_cast<const QLabel*>(w)) return "caption " + caption->text();
    return w->objectName();
  };
  const auto scaled = [&](int v) { return static_cast<int>(std::lround(v * form.zoom())) + 1; };  // a pixel of rounding
  for (qsizetype i = 0; i < controls.size(); ++i) {
    QWidget* a = controls[i];
    if (a->isHidden()) continue;
    if (!client->rect().contains(a->geometry())) found << name(a) + " outside the window's controls";
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      QWidget* b = controls[j];
      if (b->isHidden() || (a == form.Label11 && b == form.Label12)) continue;
      const QRect over = a->geometry() & b->geometry(), laid = laidOut.at(a) & laidOut.at(b);
      const bool asLaidOut = !laid.isEmpty() && over.width() <= scaled(laid.width()) && over.height() <= scaled(laid.height());
      if (!over.isEmpty() && !asLaidOut) found << name(a) + " over " + name(b);
    }
  }
  RadioGroup* group = form.RadioGroup1;
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
  const int frameWidth = 1;  // the frame's line, inside the group's rectangle
  const QRect inside = group->rect().adjusted(frameWidth, caption.bottom() + 1, -frameWidth, -frameWidth);
  for (int i = 0; i < group->count(); ++i) {
    const QRect item = group->item(i)->geometry();
    if (!inside.contains(item)) found << QString("item %1 outside its frame or over the caption").arg(i);
    if (i > 0 && item.intersects(group->item(i - 1)->geometry())) found << QString("item %1 over item %2").arg(i).arg(i - 1);
  }
  return found;
}

// Every step of the zoom, down to the least and up to the most, lays the controls out with none
// over another and the choices inside their frame; zoomed in, the field that has the keyboard is
// in view, as are the typed key and every control the tab key reaches.
TEST_F(RealDisplay, EveryZoomStepKeepsTheControlsApartAndTheFocusedFieldInView) {
  form->Edit12->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit12; }, 2000));
  const LaidOut laidOut = laidOutPlaces(*form);
  std::vector<double> zooms;
  const auto walk = [&](const char* key) {
    for (int step = 0; step < 20; ++step) {
      const double before = form->zoom();
      typeKeys({key});
      if (!QTest::qWaitFor([&] { return form->zoom() != before; }, 1000)) return;  // at the end of the range
      QTest::qWait(100);
      zooms.push_back(form->zoom());
      SCOPED_TRACE(QString("zoom %1").arg(form->zoom()).toStdString());
      EXPECT_EQ(overlapsAt(*form, laidOut).join("; ").toStdString(), "");
      const QRect viewport = form->scrollArea()->viewport()->rect();
      EXPECT_TRUE(viewport.contains(inViewport(*form, form->Edit12)));
    }
  };
  EXPECT_EQ(overlapsAt(*form, laidOut).join("; ").toStdString(), "");  // as laid out
  walk("ctrl+minus");
  EXPECT_DOUBLE_EQ(form->zoom(), 0.25);
  typeKeys({"ctrl+0"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->zoom() == 1.0; }, 2000));
  walk("ctrl+equal");
  EXPECT_DOUBLE_EQ(form->zoom(), 4.0);
  EXPECT_EQ(zooms.size(), 14u);  // six steps down to a quarter and the quarter, six up to four and four

  // Typed at the most zoom, the key lands in the field in view.
  typeKeys({"End", "7"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit12->text() == "07"; }, 2000)) << form->Edit12->text().toStdString();
  // The keyboard moved by the tab key, and by the program, brings each control into view.
  for (int stop = 0; stop < 18; ++stop) {
    typeKeys({"Tab"});
    QTest::qWait(80);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(form->scrollArea()->viewport()->rect().contains(inViewport(*form, focused))) << focused->objectName().toStdString();
  }
  for (QLineEdit* field : {form->Edit14, form->Edit9, form->Edit1}) {
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000));
    EXPECT_TRUE(form->scrollArea()->viewport()->rect().contains(inViewport(*form, field))) << field->objectName().toStdString();
  }
}

// Settings that cannot be written, made so in ways that hold for root too: the settings' folder
// under a regular file, and the settings' file a folder. The status line says so once, in the
// window's words, no box comes up, and the note goes when they can be written again.
TEST_F(RealDisplay, SettingsThatCannotBeWrittenAreSaidOnceInTheStatusLine) {
  const fs::path dir = scratchDir("unwritable_settings");
  const fs::path png = dir / "spiral.png";
  const CommandResult rendered = runCommand(GOLDSPIRAL_RENDER, {"--png", png.string()});
  ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
  const QString writable = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  ASSERT_FALSE(writable.isEmpty());
  struct Restore {
    QString path;
    ~Restore() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path); }
  } restore{writable};
  const struct {
    const char* what;
    std::function<fs::path()> make;  // the folder the settings are looked for in
  } cases[] = {
      {"the folder under a file", [&] {
         writeText(dir / "a-file", "not a folder");
         return dir / "a-file" / "config";
       }},
      {"the file a folder", [&] {
         fs::create_directories(dir / "config" / "goldspiral" / "goldspiral.conf");
         return dir / "config";
       }},
  };
  const QString said = QString::fromUtf8("設定を保存できません");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(c.make().string()));
    ErrorBoxWatcher watcher;
    const int laidOutHeight = form->height(), laidOutRoom = form->scrollArea()->height();
    ASSERT_FALSE(form->statusBar()->isVisible());
    form->Edit3->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
    // ライブ描画 on from the keyboard, the first item of 表示: its setting cannot be kept.
    typeKeys({"alt+v", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->LivePreview1->isChecked(); }, 5000));
    QLabel* note = form->settingsNote();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, 2000));
    const QString first = note->text();
    EXPECT_TRUE(first.startsWith(said)) << first.toStdString();
    EXPECT_TRUE(first.contains("goldspiral.conf")) << first.toStdString();  // the file it could not write
    EXPECT_EQ(first.count(said), 1);
    // More changes that cannot be kept: the same note, no box, no second line.
    form->openFile(QString::fromStdString(png.string()));  // the recent list
    typeKeys({"alt+v", "Return"});                         // ライブ描画 off again
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->LivePreview1->isChecked(); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(note->text(), first);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_EQ(form->scrollArea()->height(), laidOutRoom);  // one line under the layout, which keeps its room
    // Writable again: the next change is kept, and the note goes with its line.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, writable);
    typeKeys({"alt+v", "Return", "alt+v", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->text().isEmpty() && !form->statusBar()->isVisible(); }, 5000))
        << note->text().toStdString();
    EXPECT_FALSE(form->LivePreview1->isChecked());
    EXPECT_EQ(form->height(), laidOutHeight);
  }
}

// A hand-edited settings file: each value out of range or not what the window writes is refused
// and the default used, never wrapped into the range (4294967297 is not a pace of 1), nor guessed at (2 is
// not yes).
TEST_F(RealDisplay, HandEditedSettingsOutOfRangeGiveTheDefaults) {
  const QString exported = QString::fromStdString((scratchDir("hand_edited") / "kept.ini").string());
  // What the export dialog restored, as it writes it back.
  const auto exportValue = [&](const TForm1& f, const char* key) {
    QSettings out(exported, QSettings::IniFormat);
    f.exportDialog().store(out);
    return out.value(key).toString();
  };
  const Animation defaults;
  const struct {
    const char* key;
    QVariant stored;  // as a hand-edited file gives it: text
    std::function<bool(const TForm1&)> defaulted;
  } cases[] = {
      {"view/live", "2", [](const TForm1& f) { return !f.LivePreview1->isChecked(); }},
      {"view/live", "yes", [](const TForm1& f) { return !f.LivePreview1->isChecked(); }},
      {"recent/files", "relative.png", [](const TForm1& f) { return f.recentFiles().isEmpty(); }},
      {"animation/fps", "4294967297", [&](const TForm1& f) { return f.animationDialog().last().fps == defaults.fps; }},
      {"animation/fps", "0", [&](const TForm1& f) { return f.animationDialog().last().fps == defaults.fps; }},
      {"animation/fps", "30.5", [&](const TForm1& f) { return f.animationDialog().last().fps == defaults.fps; }},
      {"animation/frames", "4294967297", [&](const TForm1& f) { return f.animationDialog().last().frames == defaults.frames; }},
      {"animation/frames", "-1", [&](const TForm1& f) { return f.animationDialog().last().frames == defaults.frames; }},
      {"animation/frames", "1e3", [&](const TForm1& f) { return f.animationDialog().last().frames == defaults.frames; }},
      {"animation/hold", "-4294966296", [&](const TForm1& f) { return f.animationDialog().last().holdMilliseconds == defaults.holdMilliseconds; }},
      {"animation/size", "4294967696", [](const TForm1& f) { return f.animationDialog().last().size == 800; }},
      {"animation/size", "99999999999999999999", [](const TForm1& f) { return f.animationDialog().last().size == 800; }},
      {"animation/hold", "4294967796", [&](const TForm1& f) { return f.animationDialog().last().holdMilliseconds == defaults.holdMilliseconds; }},
      {"animation/from", "4294967296", [](const TForm1& f) { return f.animationDialog().last().from == AnimationDialog::Choice{}.from; }},
      {"animation/to", "+5", [](const TForm1& f) { return f.animationDialog().last().to == AnimationDialog::Choice{}.to; }},
      {"animation/kind", "4294967298", [](const TForm1& f) { return f.animationDialog().last().kind == Animation::Kind::Growth; }},
      {"animation/format", "7", [](const TForm1& f) { return f.animationDialog().last().format == VideoFormat::WebM; }},
      {"export/size", "4294967297", [&](const TForm1& f) { return exportValue(f, "export/size") == "800"; }},
      {"export/dpi", "-96", [&](const TForm1& f) { return exportValue(f, "export/dpi") == "96"; }},
  };
  QSettings stored = storedSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
    stored.clear();
    stored.setValue(c.key, c.stored);
    stored.sync();
    const TForm1 again;
    EXPECT_TRUE(c.defaulted(again));
  }
  // Values in range are taken, the least and the most among them.
  stored.clear();
  stored.setValue("animation/fps", QString::number(Animation::maxFps));
  stored.setValue("animation/frames", "0");
  stored.setValue("animation/from", "-2147483648");
  stored.setValue("view/live", "true");
  stored.sync();
  {
    const TForm1 again;
    EXPECT_EQ(again.animationDialog().last().fps, Animation::maxFps);
    EXPECT_EQ(again.animationDialog().last().frames, 0);
    EXPECT_EQ(again.animationDialog().last().from, std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(again.LivePreview1->isChecked());
  }

  // On the screen: the animation dialog of a window started from a wrapped pace shows the default.
  stored.clear();
  stored.setValue("animation/fps", "4294967297");
  stored.sync();
  auto shown = std::make_unique<TForm1>();
  shown->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get(), 5000));
  int fps = -1;
  ModalScript script({[&](QWidget* modal) {
    auto* box = modal->findChild<QSpinBox*>("Fps");
    if (box == nullptr || !modal->isVisible()) return false;
    fps = box->value();
    if (QApplication::activeWindow() != modal) {
      modal->activateWindow();
      return false;
    }
    typeKeys({"Escape"});
    return true;
  }});
  shown->Animation1->trigger();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(fps, defaults.fps);
  stored.clear();
}

}  // namespace
}  // namespace goldspiral::testing
