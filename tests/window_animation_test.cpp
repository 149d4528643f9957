// ファイル → アニメーションを書き出す…: the renderer's videos from the window, cancel, the errors, the
// dialog's memory, and 再生 in the picture's place.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <cstdlib>
#include <map>

#include "motion/animation.h"
#include "ui/dialogs/animation_dialog.h"

#include "command_runner.h"
#include "scratch_dir.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// ffprobe's view of a video's first stream, every frame counted.
std::map<std::string, std::string> probe(const fs::path& video) {
  const CommandResult r = runCommand("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                                 "stream=codec_name,width,height,r_frame_rate,pix_fmt,nb_read_frames", "-of",
                                                 "default=nw=1", video.string()});
  std::map<std::string, std::string> entries;
  if (r.exitCode != 0) return entries;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (const std::size_t equals = line.find('='); equals != std::string::npos)
      entries[line.substr(0, equals)] = line.substr(equals + 1);
  return entries;
}

struct AnimationFixture : WindowFixture {
  ScriptedAnimationDialog* dialog = nullptr;
  fs::path dir = scratchDir("animation");

  void SetUp() override {
    WindowFixture::SetUp();
    auto scripted = std::make_unique<ScriptedAnimationDialog>();
    dialog = scripted.get();
    form->setAnimationDialog(std::move(scripted));
  }
  void run(const AnimationDialog::Choice& choice) {
    dialog->answer = choice;
    form->Animation1->trigger();
  }
  // The renderer's options for the same animation (the window's fields as they stand).
  std::vector<std::string> rendererArgs(const AnimationDialog::Choice& c, const fs::path& video) const {
    std::vector<std::string> args = rendererFieldsOf(*form);
    switch (c.kind) {
      case Animation::Kind::Growth: args.insert(args.end(), {"--animate", "count"}); break;
      case Animation::Kind::Sweep:
        args.insert(args.end(), {"--animate", fieldEntryName(c.field) + "=" + std::to_string(c.from) + ".." + std::to_string(c.to)});
        break;
      case Animation::Kind::Tween: args.insert(args.end(), {"--animate-to", c.targetPath.toStdString()}); break;
    }
    if (c.frames > 0) args.insert(args.end(), {"--frames", std::to_string(c.frames)});
    args.insert(args.end(), {"--fps", std::to_string(c.fps), "--size", std::to_string(c.size)});
    if (c.holdMilliseconds > 0) {
      char hold[32];
      std::snprintf(hold, sizeof hold, "%d.%03d", c.holdMilliseconds / 1000, c.holdMilliseconds % 1000);
      args.insert(args.end(), {"--hold", hold});
    }
    args.insert(args.end(), {"--video", video.string()});
    return args;
  }
  AnimationDialog::Choice choice(Animation::Kind kind, VideoFormat format, const std::string& name) const {
    AnimationDialog::Choice c;
    c.kind = kind;
    c.format = format;
    c.path = QString::fromStdString((dir / name).string());
    return c;
  }
};

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(AnimationFixture, WritesTheRenderersVideoForTheSameRecipe) {
  // A tween's target: a picture the renderer wrote with other fields.
  const fs::path target = dir / "target.png";
  ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--x0=120", "--radius=40", "--count=30", "--ratio=93000", "--color=0,128,255",
                                           "--numbers=off", "--png", target.string()})
                .exitCode,
            0);
  form->Edit7->setText("24");
  form->Edit8->setText("$17318");  // a field's text goes into the video's recipe as typed
  form->Edit12->setText("20");

  struct Case {
    const char* typed;  // the name given; the extension, or the format's, decides the file
    const char* written;
    Animation::Kind kind;
    VideoFormat format;
    Field field;
    std::int32_t from, to;
    int frames, fps, holdMilliseconds, size;
    bool numbered;
    const char* codec;
  };
  const Case cases[] = {
      {"growth.png", "growth.png", Animation::Kind::Growth, VideoFormat::Apng, Field::Count, 0, 0, 0, 12, 500, 96, true, "apng"},
      {"sweep", "sweep.png", Animation::Kind::Sweep, VideoFormat::Apng, Field::Ratio, 90000, 97000, 7, 24, 0, 120, false, "apng"},
      {"tween.PNG", "tween.PNG", Animation::Kind::Tween, VideoFormat::WebM, Field::Count, 0, 0, 6, 10, 250, 80, true, "apng"},
      {"growth.webm", "growth.webm", Animation::Kind::Growth, VideoFormat::WebM, Field::Count, 0, 0, 10, 15, 1000, 160, true, "vp9"},
      {"sweep", "sweep.mp4", Animation::Kind::Sweep, VideoFormat::Mp4, Field::X0, -200, 250, 9, 25, 0, 128, true, "h264"},
      {"tween.gif", "tween.gif", Animation::Kind::Tween, VideoFormat::Mp4, Field::Count, 0, 0, 8, 12, 0, 100, false, "gif"},
      {"blue.gif", "blue.gif", Animation::Kind::Sweep, VideoFormat::Gif, Field::CircleBlue, 0, 255, 5, 30, 100, 90, true, "gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (form->RadioGroup1->itemIndex() != (c.numbered ? 0 : 1)) click(form->RadioGroup1->item(c.numbered ? 0 : 1));
    AnimationDialog::Choice chosen = choice(c.kind, c.format, c.typed);
    chosen.field = c.field;
    chosen.from = c.from;
    chosen.to = c.to;
    chosen.targetPath = QString::fromStdString(target.string());
    chosen.frames = c.frames;
    chosen.fps = c.fps;
    chosen.holdMilliseconds = c.holdMilliseconds;
    chosen.size = c.size;
    ErrorBoxWatcher watcher;
    run(chosen);
    ASSERT_TRUE(watcher.seen.empty()) << watcher.seen[0].text.toStdString();
    const fs::path written = dir / c.written;
    ASSERT_TRUE(fs::exists(written));
    const fs::path reference = dir / ("reference-" + std::string(c.written));
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, rendererArgs(chosen, reference));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto seen = probe(written);
    EXPECT_EQ(seen.at("codec_name"), c.codec);
    EXPECT_EQ(seen.at("width"), std::to_string(c.size));
    const int frames = c.frames > 0 ? c.frames : 24;  // a growth: one frame a circle
    // A GIF shows the held frames as its last image's longer time.
    const int held = std::string(c.codec) == "gif" ? 0 : (c.holdMilliseconds * c.fps + 500) / 1000;
    EXPECT_EQ(seen.at("nb_read_frames"), std::to_string(frames + held));
    EXPECT_EQ(seen, probe(reference));
    if (std::string(c.codec) == "apng") {
      EXPECT_EQ(readBytes(written), readBytes(reference));
    }
  }
}

// Cancel: the writing stops, no file is left, and one of that name before stays as it was.
TEST_F(AnimationFixture, CancelLeavesNoFileAndAnExistingOneUntouched) {
  // Scratch files go to a folder of this test's own, so that none left behind goes unseen.
  const fs::path scratch = scratchDir("animation_scratch");
  const std::string tmpdirBefore = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", scratch.c_str(), 1);
  writeText(dir / "old.webm", "old");
  for (const char* name : {"old.webm", "new.mp4"}) {
    SCOPED_TRACE(name);
    bool cancelled = false;
    int progressSeen = 0;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      if (progress == nullptr || cancelled) return;
      progressSeen = progress->value();
      if (progressSeen > 0) {  // a few frames are in the file being made
        cancelled = true;
        progress->cancel();
      }
    });
    press.start(20);
    AnimationDialog::Choice c = choice(Animation::Kind::Sweep, VideoFormat::WebM, name);
    c.frames = 5000;
    ErrorBoxWatcher watcher;
    QElapsedTimer clock;
    clock.start();
    run(c);
    EXPECT_TRUE(cancelled);
    EXPECT_GT(progressSeen, 0);
    EXPECT_LT(clock.elapsed(), 60000);  // stopped, not written to the end
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{"old.webm"});
    EXPECT_EQ(readBytes(dir / "old.webm").size(), 3u);
    EXPECT_TRUE(filesIn(scratch).empty());
  }
  if (tmpdirBefore.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", tmpdirBefore.c_str(), 1);
}

// A field that does not read is the error "draw" gives, a tween's file that holds no recipe the
// one 開く… gives, and an animation that cannot be made says why; nothing is written.
TEST_F(AnimationFixture, ErrorsAreTheOnesTheOtherCommandsGive) {
  writeText(dir / "not-a-picture.png", "not a picture");
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> sameAs;  // the command whose error box it must show, or none
    Animation::Kind kind;
    const char* expected;          // part of the message, where no other command gives it
  };
  const Case cases[] = {
      {"a field that is no integer", [&] { form->Edit3->setText("7O"); }, [&] { click(form->Button1); },
       Animation::Kind::Growth, ""},
      {"a count the drawing refuses", [&] { form->Edit7->setText("10002"); }, [&] { click(form->Button1); },
       Animation::Kind::Sweep, ""},
      {"a tween's target without a recipe", [] {}, [&] { form->openFile(QString::fromStdString((dir / "not-a-picture.png").string())); },
       Animation::Kind::Tween, ""},
      {"a growth of no circles", [&] { form->Edit7->setText("0"); }, {}, Animation::Kind::Growth, "has no circles to grow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const FieldInfo& info : fieldTable) form->edit(info.field)->setText(QString::fromUtf8(info.defaultText));
    c.setUp();
    std::string expected = c.expected;
    if (c.sameAs) {
      ErrorBoxWatcher drawn;
      try {
        c.sameAs();
      } catch (const std::exception& e) {
        drawn.seen.push_back({{}, QString::fromStdString(e.what()), QMessageBox::Critical, 1, true});
      }
      ASSERT_EQ(drawn.seen.size(), 1u);
      expected = drawn.seen[0].text.toStdString();
    }
    AnimationDialog::Choice chosen = choice(c.kind, VideoFormat::Apng, "error.png");
    chosen.targetPath = QString::fromStdString((dir / "not-a-picture.png").string());
    ErrorBoxWatcher watcher;
    run(chosen);
    ASSERT_EQ(watcher.seen.size(), 1u);
    if (c.sameAs) EXPECT_EQ(watcher.seen[0].text.toStdString(), expected);
    else EXPECT_NE(watcher.seen[0].text.toStdString().find(expected), std::string::npos) << watcher.seen[0].text.toStdString();
    EXPECT_FALSE(fs::exists(dir / "error.png"));
    EXPECT_FALSE(form->Player1->playing());
  }
}

// The dialog offers the last choices, in this run and the next.
TEST_F(AnimationFixture, TheLastChoicesAreOfferedAgainInTheNextRun) {
  AnimationDialog::Choice c = choice(Animation::Kind::Sweep, VideoFormat::Gif, "remembered");
  c.field = Field::BackgroundGreen;
  c.from = -5;
  c.to = 2000000000;
  c.targetPath = "/somewhere/target.svg";
  c.frames = 3;
  c.fps = 7;
  c.holdMilliseconds = 1250;
  c.size = 64;
  run(c);
  ASSERT_TRUE(fs::exists(dir / "remembered.gif"));
  AnimationDialog::Choice written = c;
  written.path += ".gif";
  run(c);
  EXPECT_EQ(dialog->offered, written);

  TForm1 next;
  EXPECT_EQ(next.animationDialog().last(), written);
}

TEST(AnimationDialogTarget, TheExtensionGivesTheFormatOrTheFormatGivesTheExtension) {
  struct Case {
    const char* typed;
    VideoFormat chosen;
    const char* path;
    VideoFormat format;
  };
  const Case cases[] = {
      {"a.webm", VideoFormat::Gif, "a.webm", VideoFormat::WebM},  {"b.MP4", VideoFormat::Apng, "b.MP4", VideoFormat::Mp4},
      {"c.Gif", VideoFormat::WebM, "c.Gif", VideoFormat::Gif},    {"d.png", VideoFormat::Mp4, "d.png", VideoFormat::Apng},
      {"e", VideoFormat::Mp4, "e.mp4", VideoFormat::Mp4},         {"f.jpg", VideoFormat::Apng, "f.jpg.png", VideoFormat::Apng},
      {"g.webm/h", VideoFormat::Gif, "g.webm/h.gif", VideoFormat::Gif},
  };
  for (const Case& c : cases) {
    AnimationDialog::Choice choice;
    choice.path = c.typed;
    choice.format = c.chosen;
    const AnimationDialog::Choice target = videoTarget(choice);
    EXPECT_EQ(target.path.toStdString(), c.path) << c.typed;
    EXPECT_EQ(target.format, c.format) << c.typed;
  }
}

// The real dialog: the last choices shown, the format following a typed name, 書き出す only with
// a name, the question before replacing, and the file written.
TEST_F(WindowFixture, TheAnimationDialogShowsTheLastChoicesAndWritesWhatItShows) {
  const fs::path dir = scratchDir("animation_real");
  writeText(dir / "movie.gif", "old");
  AnimationDialog::Choice last;
  last.kind = Animation::Kind::Sweep;
  last.field = Field::Radius;
  last.from = 10;
  last.to = 90;
  last.frames = 4;
  last.fps = 8;
  last.holdMilliseconds = 500;
  last.size = 60;
  last.format = VideoFormat::Mp4;
  auto remembered = std::make_unique<AnimationDialog>();
  remembered->setLast(last);
  form->setAnimationDialog(std::move(remembered));

  struct Seen {
    QString title, kind, field, format, formatAfterTyping;
    int from = 0, to = 0, frames = 0, fps = 0, size = 0;
    double hold = 0;
    bool writeWithoutName = true, targetEnabled = true, question = false;
  } seen;
  ModalScript script({
      [&](QWidget* modal) {
        if (modal->objectName() != "AnimationDialog1") return false;
        seen.title = modal->windowTitle();
        seen.kind = modal->findChild<QComboBox*>("Kind")->currentText();
        seen.field = modal->findChild<QComboBox*>("Field")->currentText();
        seen.format = modal->findChild<QComboBox*>("Format")->currentText();
        seen.from = modal->findChild<QSpinBox*>("From")->value();
        seen.to = modal->findChild<QSpinBox*>("To")->value();
        seen.frames = modal->findChild<QSpinBox*>("Frames")->value();
        seen.fps = modal->findChild<QSpinBox*>("Fps")->value();
        seen.size = modal->findChild<QSpinBox*>("Size")->value();
        seen.hold = modal->findChild<QDoubleSpinBox*>("Hold")->value();
        seen.targetEnabled = modal->findChild<QLineEdit*>("Target")->isEnabled();
        seen.writeWithoutName = modal->findChild<QPushButton*>("Write")->isEnabled();
        auto* path = modal->findChild<QLineEdit*>("Path");
        path->setFocus();
        QTest::keyClicks(path, QString::fromStdString((dir / "movie.gif").string()));
        seen.formatAfterTyping = modal->findChild<QComboBox*>("Format")->currentText();
        // Enter after the name: 書き出す is the default button.
        QTimer::singleShot(0, path, [path] { QTest::keyClick(path, Qt::Key_Return); });
        return true;
      },
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        seen.question = box->text() == replaceQuestion(QString::fromStdString((dir / "movie.gif").string()));
        box->button(QMessageBox::Yes)->click();
        return true;
      },
  });
  // Should Enter not reach 書き出す, the dialog is given up after a while rather than left open.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
  });
  giveUp.start(20000);
  form->Animation1->trigger();
  ASSERT_TRUE(script.finished());
  EXPECT_EQ(seen.title, QString::fromUtf8("アニメーションを書き出す"));
  EXPECT_TRUE(seen.kind.startsWith(QString::fromUtf8("掃引")));
  EXPECT_EQ(seen.field, QStringLiteral("radius (radius)"));
  EXPECT_TRUE(seen.format.startsWith("MP4"));
  EXPECT_TRUE(seen.formatAfterTyping.startsWith("GIF"));
  EXPECT_EQ(seen.from, 10);
  EXPECT_EQ(seen.to, 90);
  EXPECT_EQ(seen.frames, 4);
  EXPECT_EQ(seen.fps, 8);
  EXPECT_EQ(seen.size, 60);
  EXPECT_DOUBLE_EQ(seen.hold, 0.5);
  EXPECT_FALSE(seen.targetEnabled);  // a sweep has no target
  EXPECT_FALSE(seen.writeWithoutName);
  EXPECT_TRUE(seen.question);
  const auto probed = probe(dir / "movie.gif");
  ASSERT_FALSE(probed.empty());
  EXPECT_EQ(probed.at("codec_name"), "gif");
  EXPECT_EQ(probed.at("width"), "60");
  EXPECT_EQ(probed.at("nb_read_frames"), "4");  // 4 drawn, the last held half a second longer
}

// 再生: frames drawn ahead of a timer, each the still drawing of its fields, stopped by any key
// or click, which does nothing else; the fields, the history and the picture stay as they were.
TEST_F(AnimationFixture, PlayingShowsTheFramesAndAnyKeyOrClickStopsItLeavingAllAsItWas) {
  // Two drawings, so that the history has a step back for Alt+Left to take.
  click(form->Button1);
  form->Edit7->setText("40");
  click(form->Button1);
  ASSERT_EQ(form->history().count(), 1);
  form->Edit3->setFocus();

  struct Stop {
    const char* what;
    std::function<void()> input;
  };
  const Stop stops[] = {
      {"a letter in the focused field", [&] { QTest::keyClick(form->Edit3, Qt::Key_A); }},
      {"Escape", [&] { QTest::keyClick(form->Edit3, Qt::Key_Escape); }},
      {"Alt+Left (the history's key)", [&] { QTest::keyClick(form->Edit3, Qt::Key_Left, Qt::AltModifier); }},
      {"a click on the other numbering", [&] { click(form->RadioGroup1->item(1)); }},
      {"a click on the picture", [&] { click(form->Image1); }},
  };
  AnimationDialog::Choice c = choice(Animation::Kind::Growth, VideoFormat::Apng, "");
  c.action = AnimationDialog::Action::Play;
  c.fps = 40;
  c.holdMilliseconds = 200;
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.what);
    const Recipe before = [&] {
      Recipe r;
      for (const FieldInfo& info : fieldTable) r.fields[info.field] = form->edit(info.field)->text().toStdString();
      r.numbered = form->RadioGroup1->itemIndex() == 0;
      return r;
    }();
    const auto picture = form->picture()->pixels;
    const int step = form->history().index(), steps = form->history().count();

    run(c);
    ASSERT_TRUE(form->Player1->playing());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Player1->framesShown() >= 10; }, 10000));
    const double elapsed = double(clock.elapsed());
    EXPECT_TRUE(form->Player1->isVisible());
    // Never faster than its pace (one frame is shown at once).
    EXPECT_LE(form->Player1->framesShown(), 2 + elapsed * c.fps / 1000);
    // The frame on show against the window's own drawing of its fields (below, once stopped).
    const int shown = form->Player1->frameShown();
    const QImage frame = form->Player1->frame().copy();

    s.input();
    EXPECT_FALSE(form->Player1->playing());
    QTest::qWait(50);  // anything the input might still have set off
    EXPECT_FALSE(form->Player1->isVisible());
    for (const FieldInfo& info : fieldTable)
      EXPECT_EQ(form->edit(info.field)->text().toStdString(), before.fields[info.field]) << info.control;
    EXPECT_EQ(form->RadioGroup1->itemIndex() == 0, before.numbered);
    EXPECT_EQ(form->history().index(), step);
    EXPECT_EQ(form->history().count(), steps);
    EXPECT_EQ(form->picture()->pixels, picture);
    const QImage onScreen = form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, form->Image1->image().convertToFormat(QImage::Format_RGB32));

    // Frame k of a growth is the drawing of k + 1 circles. (The fields are put back first, so
    // that an input that went through to them fails this case alone.)
    ErrorBoxWatcher watcher;
    for (const FieldInfo& info : fieldTable) form->edit(info.field)->setText(QString::fromStdString(before.fields[info.field]));
    ASSERT_GE(shown, 0);
    ASSERT_LT(shown, 40);
    form->Edit7->setText(QString::number(shown + 1));
    click(form->Button1);
    EXPECT_EQ(frame, form->Image1->image().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(watcher.seen.empty());
    form->history().undo();  // back to the drawing of 40
    ASSERT_EQ(form->Edit7->text(), "40");
    form->Edit3->setFocus();
  }
}

// The frames cover the picture at any zoom, changed before or while it plays.
TEST_F(AnimationFixture, PlayingCoversThePictureAtAnyZoom) {
  AnimationDialog::Choice c = choice(Animation::Kind::Growth, VideoFormat::Apng, "");
  c.action = AnimationDialog::Action::Play;
  for (const double zoom : {0.5, 1.0, 1.5}) {
    SCOPED_TRACE(zoom);
    form->setZoom(zoom);
    run(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Player1->isVisible(); }, 5000));
    EXPECT_EQ(form->Player1->geometry(), form->Image1->rect());
    form->setZoom(zoom * 1.25);  // the view's own command, as the menu's would be
    EXPECT_EQ(form->Player1->geometry(), form->Image1->rect());
    form->Player1->stop();
  }
}

// While a heavy animation plays, the interface thread keeps turning: its frames are drawn
// elsewhere. No turn takes as long as one such frame takes "draw" to paint.
TEST_F(AnimationFixture, TheWindowStaysResponsiveWhileAHeavyAnimationPlays) {
  form->Edit3->setText("70000");
  form->Edit7->setText("10001");
  form->Edit8->setText("99900");
  QElapsedTimer drawing;
  drawing.start();
  click(form->Button1);
  const qint64 oneFrame = drawing.elapsed();
  AnimationDialog::Choice c = choice(Animation::Kind::Sweep, VideoFormat::Apng, "");
  c.action = AnimationDialog::Action::Play;
  c.field = Field::Radius;
  c.from = 60000;
  c.to = 70000;
  c.fps = 60;
  run(c);
  ASSERT_TRUE(form->Player1->playing());
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  // Three frames shown (each drawn in about the time of one "draw"), however slow the build.
  while (form->Player1->framesShown() < 3 && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    longest = std::max(longest, clock.elapsed() - last);
    last = clock.elapsed();
  }
  EXPECT_GE(form->Player1->framesShown(), 3);
  EXPECT_LT(longest, oneFrame) << "one drawing takes " << oneFrame << " ms";
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_FALSE(form->Player1->playing());
}

}  // namespace
}  // namespace goldspiral::testing
