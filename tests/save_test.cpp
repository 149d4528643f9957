// "名前を付けて保存" driven through the window: the dialog answered by a test double, and
// once through Qt's own file dialog with typed keys.
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

#include "encode/bmp.h"
#include "requirement.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// Answers the dialog from a script and remembers what each showing was pre-filled with.
class ScriptedSaveDialog : public SaveDialog {
 public:
  std::vector<std::optional<QString>> answers;
  std::vector<QString> prefills;

 protected:
  std::optional<QString> ask(QWidget*, const QString& prefill) override {
    prefills.push_back(prefill);
    if (answers.empty()) return std::nullopt;
    std::optional<QString> next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
};

struct SaveFixture : WindowFixture {
  ScriptedSaveDialog* dialog = nullptr;
  fs::path dir = scratchDir("save");

  void SetUp() override {
    WindowFixture::SetUp();
    auto scripted = std::make_unique<ScriptedSaveDialog>();
    dialog = scripted.get();
    form->setSaveDialog(std::move(scripted));
  }

  void saveAs(const std::optional<fs::path>& answer) {
    dialog->answers.push_back(answer ? std::optional<QString>(QString::fromStdString(answer->string())) : std::nullopt);
    form->SaveAs1->trigger();
  }
  std::vector<std::uint8_t> pictureBytes() const {
    const Bytes bmp = encodeBmp(*form->picture());
    return {bmp.begin(), bmp.end()};
  }
};

TEST_F(SaveFixture, NothingIsWrittenBeforeThePictureExists) {
  writeText(dir / "keep.bmp", "keep");
  ErrorBoxWatcher watcher;
  saveAs(dir / "keep.bmp");
  saveAs(dir / "new.bmp");
  EXPECT_EQ(readBytes(dir / "keep.bmp").size(), 4u);
  EXPECT_FALSE(fs::exists(dir / "new.bmp"));

  form->Edit1->setText("abc");  // a first drawing that fails leaves the picture absent
  click(form->Button1);
  saveAs(dir / "new.bmp");
  EXPECT_FALSE(fs::exists(dir / "new.bmp"));
  EXPECT_EQ(watcher.seen.size(), 1u);  // only the drawing's error
  EXPECT_EQ(form->saveDialog().fileName(), QString::fromStdString((dir / "new.bmp").string()));
}

TEST_F(SaveFixture, SavesTheBmpUnderTheNameAsChosenAndReplacesWithoutAsking) {
  click(form->Button1);
  saveAs(dir / "plain");
  saveAs(dir / "looks.png");
  EXPECT_EQ(readBytes(dir / "plain"), pictureBytes());
  EXPECT_EQ(readBytes(dir / "looks.png"), pictureBytes());
  EXPECT_FALSE(fs::exists(dir / "plain.bmp"));

  writeText(dir / "old.bmp", "old");
  saveAs(dir / "old.bmp");
  EXPECT_EQ(readBytes(dir / "old.bmp"), pictureBytes());
  saveAs(dir / "again.bmp");
  EXPECT_EQ(readBytes(dir / "again.bmp"), readBytes(dir / "old.bmp"));  // byte-identical
}

TEST_F(SaveFixture, CancelKeepsTheRememberedNameForTheNextDialog) {
  click(form->Button1);
  saveAs(dir / "first.bmp");
  saveAs(std::nullopt);
  saveAs(std::nullopt);
  ASSERT_EQ(dialog->prefills.size(), 3u);
  EXPECT_EQ(dialog->prefills[0], "");
  EXPECT_EQ(dialog->prefills[1], QString::fromStdString((dir / "first.bmp").string()));
  EXPECT_EQ(dialog->prefills[2], dialog->prefills[1]);
}

TEST_F(SaveFixture, FailuresReachTheErrorBoxAndChangeNothingElse) {
  click(form->Button1);
  const std::vector<std::uint8_t> before(form->picture()->pixels.size() * 4);
  const auto pixels = form->picture()->pixels;
  fs::create_directory(dir / "folder.bmp");
  ErrorBoxWatcher watcher;
  const fs::path missing = dir / "no" / "such.bmp";
  saveAs(missing);
  saveAs(dir / "folder.bmp");
  saveAs(fs::path("/dev/full"));
  ASSERT_EQ(watcher.seen.size(), 3u);
  EXPECT_EQ(watcher.seen[0].text.toStdString(), "ファイル " + missing.string() + " を作成できません.");
  EXPECT_EQ(watcher.seen[1].text.toStdString(), "ファイル " + (dir / "folder.bmp").string() + " を作成できません.");
  EXPECT_EQ(watcher.seen[2].text.toStdString(), "ストリームへの書き込みエラー.");
  EXPECT_EQ(watcher.seen[2].caption, "goldspiral");
  EXPECT_EQ(form->picture()->pixels, pixels);
  EXPECT_EQ(form->saveDialog().fileName(), "/dev/full");

  // The window goes on working: the next save lands.
  saveAs(dir / "after.bmp");
  EXPECT_EQ(readBytes(dir / "after.bmp"), pictureBytes());
}

TEST_F(SaveFixture, AFullDiskKeepsTheOldFile) {
  SmallTmpfs disk(dir / "disk", "1m");
  GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
  click(form->Button1);
  writeText(disk.path() / "old.bmp", "old");
  ErrorBoxWatcher watcher;
  saveAs(disk.path() / "old.bmp");
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text.toStdString(), "ストリームへの書き込みエラー.");
  EXPECT_EQ(readBytes(disk.path() / "old.bmp").size(), 3u);
}

// The real dialog: a name typed into Qt's file dialog and confirmed with Enter.
TEST_F(WindowFixture, SavesThroughTheRealFileDialog) {
  const fs::path dir = scratchDir("save_real");
  const fs::path target = dir / "typed.bmp";
  click(form->Button1);

  QString prefill;
  const auto answer = [&](bool type) {
    QTimer::singleShot(0, [&, type] {
      ASSERT_TRUE(QTest::qWaitFor(
          [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000));
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      // Keys reach only the active window, as they would for a person at the dialog.
      QApplication::setActiveWindow(dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      name->setFocus();
      prefill = name->text();
      if (type) {
        name->selectAll();
        QTest::keyClicks(name, QString::fromStdString(target.string()));
        // The name completer's popup would take the Enter meant for the dialog.
        if (name->completer() != nullptr) name->completer()->popup()->hide();
        QTest::qWait(200);  // the dialog reads the typed folder before it takes the name
        QTest::keyClick(name, Qt::Key_Return);
      } else {
        QTest::keyClick(name, Qt::Key_Escape);
      }
    });
    form->SaveAs1->trigger();
  };
  answer(true);
  const Bytes bmp = encodeBmp(*form->picture());
  EXPECT_EQ(readBytes(target), std::vector<std::uint8_t>(bmp.begin(), bmp.end()));
  answer(false);  // the next dialog offers the name just used
  EXPECT_EQ(prefill.toStdString(), target.filename().string());
  EXPECT_EQ(form->saveDialog().fileName().toStdString(), target.string());
}

}  // namespace
}  // namespace goldspiral::testing
