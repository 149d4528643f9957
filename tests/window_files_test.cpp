// The files a user gives the window: every kind goldspiral writes, its videos too, opened with
// 開く…, dropped on the picture or on a field; each refusal saying what the file is and why; and
// the history after a drawing that stopped.
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include "recipe/recipe_file.h"

#include "command_runner.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// A drag from another program, delivered to the window as the windowing system delivers it: to
// the control under the point, or the first one above it that takes drops.
void dropOn(TForm1& form, QWidget* target, QMimeData& data) {
  QWindow* window = form.windowHandle();
  form.scrollArea()->ensureWidgetVisible(target);  // the window's point is on it
  const QPoint at = target->mapTo(&form, QPoint(target->width() / 2, target->height() / 2));
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  QTest::qWait(50);  // the drop opens the file once it has ended
}

void dropFileOn(TForm1& form, QWidget* target, const fs::path& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  data.setText(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString());  // as file managers add it
  dropOn(form, target, data);
}

struct FilesFixture : WindowFixture {
  fs::path dir = scratchDir("window_files");
  // A file the renderer wrote with n= 37 and radius 55.
  fs::path written(const std::string& name, std::vector<std::string> how) {
    const fs::path file = dir / name;
    std::vector<std::string> args = {"--count", "37", "--radius", "55"};
    args.insert(args.end(), how.begin(), how.end());
    args.push_back(file.string());
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return file;
  }
};

// Each kind of file goldspiral writes fills the fields from its recipe and draws, whether it is
// opened with 開く…, dropped on the picture, on a field (which keeps its text) or on the form.
TEST_F(FilesFixture, EveryKindGoldspiralWritesOpensAndDropsAnywhere) {
  const std::vector<std::string> video = {"--animate", "count", "--frames", "3", "--size", "64", "--video"};
  const struct {
    const char* kind;
    fs::path file;
  } kinds[] = {
      {"PNG", written("a.png", {"--png"})},
      {"SVG", written("a.svg", {"--svg"})},
      {"PDF", written("a.pdf", {"--pdf"})},
      {"DXF", written("a.dxf", {"--dxf"})},
      {"WebM", written("v.webm", video)},
      {"MP4", written("v.mp4", video)},
      {"GIF", written("v.gif", video)},
      {"animated PNG", written("v.png", video)},
  };
  enum class How { OpenDialog, PictureDrop, FieldDrop, FormDrop };
  for (const auto& k : kinds) {
    for (const How how : {How::OpenDialog, How::PictureDrop, How::FieldDrop, How::FormDrop}) {
      SCOPED_TRACE(std::string(k.kind) + " by " + std::to_string(static_cast<int>(how)));
      form->Edit7->setText("200");
      form->Edit3->setText("40");
      ErrorBoxWatcher boxes;
      const QString path = QString::fromStdString(k.file.string());
      QString filters;
      switch (how) {
        case How::OpenDialog: {
          ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) return false;
            filters = dialog->nameFilters().join(';');
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
          }});
          form->Open1->trigger();
          EXPECT_TRUE(script.finished());
          for (const char* pattern : {"*.png", "*.svg", "*.pdf", "*.dxf", "*.webm", "*.mp4", "*.gif"})
            EXPECT_TRUE(filters.section(';', 0, 0).contains(pattern)) << pattern << " in " << filters.toStdString();
          break;
        }
        case How::PictureDrop: dropFileOn(*form, form->Image1, k.file); break;
        case How::FieldDrop: dropFileOn(*form, form->Edit3, k.file); break;
        case How::FormDrop: dropFileOn(*form, form->Label6, k.file); break;
      }
      EXPECT_TRUE(QTest::qWaitFor([&] { return form->Edit7->text() == "37"; }, 5000)) << form->Edit7->text().toStdString();
      EXPECT_EQ(form->Edit3->text(), "55");  // from the recipe, no file name typed into it
      EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
      ASSERT_TRUE(form->model().recipe().has_value());
      EXPECT_EQ(form->model().recipe()->fields[Field::Count], "37");
    }
  }
}

// Text dropped on a field is still the field's.
TEST_F(FilesFixture, AFieldTakesDroppedTextThatIsNoFile) {
  form->Edit3->setText("");
  form->Edit7->setText("200");
  QMimeData data;
  data.setText("123");
  dropOn(*form, form->Edit3, data);
  EXPECT_EQ(form->Edit3->text(), "123");
  EXPECT_EQ(form->Edit7->text(), "200");  // nothing opened
}

// A file that holds no recipe is refused with what it is and why, never as XML it is not.
TEST_F(FilesFixture, EachRefusalSaysWhatTheFileIsAndWhy) {
  const fs::path png = written("whole.png", {"--png"});
  std::vector<std::uint8_t> bytes = readBytes(png);
  const fs::path truncated = dir / "truncated.png";
  writeText(truncated, std::string(bytes.begin(), bytes.begin() + 60));
  const fs::path plain = dir / "plain.png";
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(plain.string()), "PNG");
  const fs::path notes = dir / "notes.png";
  writeText(notes, "some notes, not a picture\n");
  const fs::path video = written("v.webm", {"--animate", "count", "--frames", "2", "--size", "64", "--video"});
  const std::vector<std::uint8_t> webm = readBytes(video);
  const fs::path cutVideo = dir / "cut.webm";
  writeText(cutVideo, std::string(webm.begin(), webm.begin() + 40));
  const struct {
    fs::path file;
    const char* says;
  } cases[] = {
      {truncated, "no goldspiral recipe in this PNG picture: truncated"},
      {plain, "no goldspiral recipe in this PNG picture"},
      {notes, "no goldspiral recipe in this file"},
      {cutVideo, "no goldspiral recipe in this WebM video"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    ErrorBoxWatcher boxes;
    dropFileOn(*form, form->Image1, c.file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, 5000));
    const QString text = boxes.seen.front().text;
    EXPECT_TRUE(text.contains(QString::fromStdString(c.file.string()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    EXPECT_FALSE(text.contains("XML")) << text.toStdString();
  }
}

// A contact sheet holds no one picture's recipe: opened with 開く…, dropped on the picture or on
// a field, it is refused as the sheet it is, its rows and columns, with the renderer's command
// that reads one cell, which does; nothing is opened and the recent list does not take it.
TEST_F(FilesFixture, AContactSheetIsSaidForWhatItIsAndHowOneCellIsRead) {
  enum class How { OpenDialog, PictureDrop, FieldDrop };
  const struct {
    const char* name;  // a space in it, quoted in the command
    const char* format;
    How how;
    const char* word;  // the name as the command has it
  } cases[] = {
      {"sheet.png", "--png", How::PictureDrop, nullptr},
      {"a sheet.svg", "--svg", How::OpenDialog, "'"},
      {"sheet.pdf", "--pdf", How::FieldDrop, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    // Two rows (n= down) of three cells (the ratio across).
    const CommandResult wrote = runCommand(GOLDSPIRAL_RENDER, {"--grid", "ratio=90000..99000xcount=10..40", "--steps", "3,2",
                                                                "--cell-size", "64", c.format, file.string()});
    ASSERT_EQ(wrote.exitCode, 0) << wrote.err;
    form->Edit7->setText("200");
    const QStringList recentBefore = form->recentFiles();
    ErrorBoxWatcher boxes;
    switch (c.how) {
      case How::OpenDialog: {
        ModalScript script({[&](QWidget* modal) {
          auto* dialog = qobject_cast<QFileDialog*>(modal);
          if (dialog == nullptr) return false;
          dialog->selectFile(QString::fromStdString(file.string()));
          QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
          return true;
        }});
        form->Open1->trigger();
        EXPECT_TRUE(script.finished());
        break;
      }
      case How::PictureDrop: dropFileOn(*form, form->Image1, file); break;
      case How::FieldDrop: dropFileOn(*form, form->Edit3, file); break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, 5000));
    const std::string text = boxes.seen.front().text.toStdString();
    EXPECT_NE(text.find(file.string() + " は goldspiral のコンタクトシート (2 行 × 3 列のセル)"), std::string::npos) << text;
    EXPECT_EQ(text.find("no goldspiral recipe"), std::string::npos) << text;
    EXPECT_EQ(form->Edit7->text(), "200");  // nothing opened
    EXPECT_EQ(form->recentFiles(), recentBefore);
    // The command as the box gives it reads the cell in row 2, column 3: n= 40 at the ratio 99000.
    const std::string command = "goldspiral-render --from ";
    const std::size_t at = text.find(command), cell = text.find(" --cell 行,列");
    ASSERT_TRUE(at != std::string::npos && cell != std::string::npos) << text;
    const std::string word = text.substr(at + command.size(), cell - at - command.size());
    if (c.word != nullptr) {
      EXPECT_EQ(word.substr(0, 1), c.word) << word;
    }
    const fs::path out = dir / "cell.png";
    const CommandResult read =
        runCommand("/bin/sh", {"-c", std::string(GOLDSPIRAL_RENDER) + " --from " + word + " --cell 2,3 --png " + out.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const Recipe recipe = readRecipeFile(out.string());
    EXPECT_EQ(recipe.fields[Field::Count], "40");
    EXPECT_EQ(recipe.fields[Field::Ratio], "99000");
  }
}

// A drawing that stopped at its error is shown, but back and forth never come to it: walking
// the history raises no box.
TEST_F(FilesFixture, ADrawingThatStoppedIsNoStepOfTheHistory) {
  form->Edit1->setText("300");
  click(form->Button1);
  {
    ErrorBoxWatcher boxes;
    form->Edit8->setText("200000");  // grows without end: the drawing stops at its error
    click(form->Button1);
    ASSERT_EQ(boxes.seen.size(), 1u);
  }
  form->Edit8->setText("95000");
  form->Edit1->setText("200");
  click(form->Button1);
  ErrorBoxWatcher boxes;
  EXPECT_EQ(form->history().count(), 1);
  for (int i = 0; i < 3; ++i) {
    form->Back1->trigger();
    form->Forward1->trigger();
  }
  form->Back1->trigger();
  EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
  EXPECT_EQ(form->Edit1->text(), "300");
  EXPECT_EQ(form->Edit8->text(), "96500");
}

}  // namespace
}  // namespace goldspiral::testing

namespace goldspiral::testing {
namespace {

// A dialog whose choice cannot be carried out says why and stays open with every choice as it
// was, the field at fault taking the keyboard: an export into a folder that is not there, a
// tween whose target cannot be read, a video into a folder that is not there.
TEST_F(FilesFixture, DialogsThatFailSayWhyAndStayOpen) {
  click(form->Button1);
  const QString gone = QString::fromStdString((dir / "gone" / "x.png").string());
  const QString notes = QString::fromStdString((dir / "notes.png").string());
  writeText(dir / "notes.png", "not a picture");
  const QString sheet = QString::fromStdString((dir / "row.png").string());
  const CommandResult wrote = runCommand(GOLDSPIRAL_RENDER, {"--grid", "radius=10..90", "--steps", "2", "--cell-size", "48",
                                                              "--png", sheet.toStdString()});
  ASSERT_EQ(wrote.exitCode, 0) << wrote.err;
  const struct {
    const char* what;
    QAction* command;
    std::function<void(QWidget*)> fill;  // the choices, then the dialog's OK
    const char* says;
    const char* focused;   // the field at fault
    const char* kept;      // a field whose text stays as chosen
    QString keptText;
  } cases[] = {
      {"export into a missing folder", form->Export1,
       [&](QWidget* d) {
         d->findChild<QLineEdit*>("ExportSize")->setText("640");
         d->findChild<QLineEdit*>("fileNameEdit")->setText(gone);
         QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
       },
       "がありません", "fileNameEdit", "ExportSize", "640"},
      {"a tween whose target is no picture", form->Animation1,
       [&](QWidget* d) {
         auto* kind = d->findChild<QComboBox*>("Kind");
         kind->setCurrentIndex(kind->count() - 1);  // the tween, last of the kinds
         d->findChild<QLineEdit*>("Target")->setText(notes);
         d->findChild<QLineEdit*>("Path")->setText(QString::fromStdString((dir / "v.webm").string()));
         d->findChild<QPushButton*>("Write")->click();
       },
       "no goldspiral recipe in this file", "Target", "Target", notes},
      {"a tween whose target is a contact sheet", form->Animation1,
       [&](QWidget* d) {
         auto* kind = d->findChild<QComboBox*>("Kind");
         kind->setCurrentIndex(kind->count() - 1);
         d->findChild<QLineEdit*>("Target")->setText(sheet);
         d->findChild<QLineEdit*>("Path")->setText(QString::fromStdString((dir / "v.webm").string()));
         d->findChild<QPushButton*>("Write")->click();
       },
       "コンタクトシート (1 行 × 2 列のセル)", "Target", "Target", sheet},
      {"a video into a missing folder", form->Animation1,
       [&](QWidget* d) {
         auto* kind = d->findChild<QComboBox*>("Kind");
         kind->setCurrentIndex(0);
         d->findChild<QLineEdit*>("Path")->setText(QString::fromStdString((dir / "gone" / "v.webm").string()));
         d->findChild<QPushButton*>("Write")->click();
       },
       "がありません", "Path", "Path", QString::fromStdString((dir / "gone" / "v.webm").string())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* dialog = nullptr;
    QString said, focused, kept;
    ModalScript script({[&](QWidget* modal) {
                          if (qobject_cast<QMessageBox*>(modal) != nullptr) return false;
                          dialog = modal;
                          QMetaObject::invokeMethod(modal, [&, modal] { c.fill(modal); }, Qt::QueuedConnection);
                          return true;
                        },
                        [&](QWidget* modal) {
                          auto* box = qobject_cast<QMessageBox*>(modal);
                          if (box == nullptr) return false;
                          said = box->text();
                          box->button(QMessageBox::Ok)->click();
                          return true;
                        },
                        [&](QWidget* modal) {
                          if (modal != dialog || dialog->focusWidget() == nullptr) return false;
                          focused = dialog->focusWidget()->objectName();
                          kept = dialog->findChild<QLineEdit*>(c.kept)->text();
                          QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                          return true;
                        }});
    c.command->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    EXPECT_EQ(focused.toStdString(), c.focused);
    EXPECT_EQ(kept, c.keptText);
  }
  EXPECT_FALSE(fs::exists(dir / "v.webm"));
}

}  // namespace
}  // namespace goldspiral::testing

#include "ui/window/window_settings.h"

namespace goldspiral::testing {
namespace {

QStringList recentItems(const TForm1& form) {
  QStringList items;
  for (QAction* a : form.Recent1->actions())
    if (!a->isSeparator() && a->objectName() != "ClearRecent1") items << a->text();
  return items;
}

// The recent list: read no longer than the menu shows, an entry that no longer opens said and
// forgotten, 一覧を消去 empties it, and what another window added shows when the menu opens.
TEST(RecentFiles, AreTrimmedForgottenClearedAndSharedBetweenWindows) {
  const fs::path dir = scratchDir("recent");
  QStringList many;
  for (int i = 0; i < 500; ++i) many << QString("%1/p%2.png").arg(QString::fromStdString(dir.string())).arg(i);
  settings().setValue(recentKey, many);
  {
    TForm1 form;
    EXPECT_EQ(recentItems(form).size(), recentMost);
    EXPECT_EQ(form.recentFiles(), many.mid(0, recentMost));
  }

  const fs::path kept = dir / "kept.png";
  ASSERT_EQ(runCommand(GOLDSPIRAL_RENDER, {"--count", "12", "--png", kept.string()}).exitCode, 0);
  const QString gone = QString::fromStdString((dir / "gone.png").string());
  settings().setValue(recentKey, QStringList{gone, QString::fromStdString(kept.string())});
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  {
    ErrorBoxWatcher boxes;
    form.Recent1->actions().constFirst()->trigger();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.contains(gone)) << boxes.seen[0].text.toStdString();
    EXPECT_TRUE(boxes.seen[0].text.contains("cannot open")) << boxes.seen[0].text.toStdString();
  }
  EXPECT_EQ(form.recentFiles(), QStringList{QString::fromStdString(kept.string())});
  EXPECT_EQ(recentItems(form), QStringList{QString::fromStdString(kept.string())});

  // Another window of the program writes the settings file while this one runs: its bytes
  // change on the disk behind this window's back.
  const QString added = QString::fromStdString((dir / "added.png").string());
  const std::string file = settings().fileName().toStdString();
  const std::vector<std::uint8_t> before = readBytes(file);
  std::string text(before.begin(), before.end());
  const std::size_t line = text.find("files=");
  ASSERT_NE(line, std::string::npos) << text;
  text = text.substr(0, line) + "files=" + added.toStdString() + ", " + kept.string() + "\n";
  writeText(file, text);
  QMetaObject::invokeMethod(form.Recent1, "aboutToShow");
  EXPECT_EQ(recentItems(form), (QStringList{added, QString::fromStdString(kept.string())}));

  QAction* clear = form.Recent1->findChild<QAction*>("ClearRecent1");
  ASSERT_NE(clear, nullptr);
  clear->trigger();
  EXPECT_TRUE(form.recentFiles().isEmpty());
  EXPECT_FALSE(form.Recent1->isEnabled());
}

}  // namespace
}  // namespace goldspiral::testing
