// "エクスポート…" and "画像をコピー": the renderer's own files, and the picture on the clipboard.
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <cstring>

#include "save/recipe.h"

#include "command_runner.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

class ScriptedExportDialog : public ExportDialog {
 public:
  std::optional<Choice> answer;

 protected:
  std::optional<Choice> ask(QWidget*) override { return answer; }
};

struct ExportFixture : WindowFixture {
  ScriptedExportDialog* dialog = nullptr;
  fs::path dir = scratchDir("export");

  void SetUp() override {
    WindowFixture::SetUp();
    auto scripted = std::make_unique<ScriptedExportDialog>();
    dialog = scripted.get();
    form->setExportDialog(std::move(scripted));
  }
  void exportAs(const std::string& name, ExportDialog::Type type) {
    dialog->answer = ExportDialog::Choice{QString::fromStdString((dir / name).string()), type};
    form->Export1->trigger();
  }
  // The renderer's command line for the window's fields.
  std::vector<std::string> rendererFields() const {
    std::vector<std::string> args;
    for (std::size_t i = 0; i < fieldCount;) {
      std::string value = form->edit(fieldTable[i].field)->text().toStdString();
      std::size_t next = i + 1;
      for (; next < fieldCount && std::string(fieldTable[next].option) == fieldTable[i].option; ++next) {
        value += ',';
        value += form->edit(fieldTable[next].field)->text().toStdString();
      }
      std::string arg = fieldTable[i].option;
      arg += '=';
      arg += value;
      args.push_back(arg);
      i = next;
    }
    args.push_back(form->RadioGroup1->itemIndex() == 0 ? "--numbers=on" : "--numbers=off");
    return args;
  }
};

TEST_F(ExportFixture, WritesWhatTheRendererWritesForTheSameFields) {
  exportAs("before.png", ExportDialog::Type::Png);
  EXPECT_FALSE(fs::exists(dir / "before.png"));  // nothing drawn yet: nothing written

  form->Edit1->setText("-120");
  form->Edit4->setText("0");
  form->Edit6->setText("255");
  form->Edit8->setText("$17000");
  click(form->Button1);
  click(form->RadioGroup1->item(1));  // and drawn again without numbers

  struct Case {
    std::string typed;
    ExportDialog::Type chosen;
    std::string written;
    const char* option;  // the renderer's output of that type
  };
  const Case cases[] = {
      {"a.png", ExportDialog::Type::Png, "a.png", "--png"}, {"b.SVG", ExportDialog::Type::Png, "b.SVG", "--svg"},
      {"c", ExportDialog::Type::Svg, "c.svg", "--svg"},      {"d", ExportDialog::Type::Png, "d.png", "--png"},
      {"e.Png", ExportDialog::Type::Svg, "e.Png", "--png"},
  };
  for (const Case& c : cases) {
    exportAs(c.typed, c.chosen);
    ASSERT_TRUE(fs::exists(dir / c.written)) << c.typed;
    std::vector<std::string> args = rendererFields();
    const fs::path reference = dir / ("reference-" + c.written);
    args.insert(args.end(), {c.option, reference.string()});
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(dir / c.written), readBytes(reference)) << c.typed;
  }
}

TEST_F(ExportFixture, FailuresShowTheSaveCommandsMessages) {
  click(form->Button1);
  ErrorBoxWatcher watcher;
  const fs::path missing = dir / "no" / "folder.png";
  exportAs("no/folder.png", ExportDialog::Type::Png);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text.toStdString(), "ファイル " + missing.string() + " を作成できません.");
  // A full disk: the write error, and the old file kept whole.
  SmallTmpfs disk(dir / "disk", "200k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  writeText(disk.path() / "old.svg", "old");
  dialog->answer = ExportDialog::Choice{QString::fromStdString((disk.path() / "old.png").string()), ExportDialog::Type::Png};
  writeText(disk.path() / "old.png", "old");
  writeText(disk.path() / "filler", std::string(190 * 1024, 'x'));  // a few KiB are left: too few
  form->Export1->trigger();
  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[1].text.toStdString(), "ストリームへの書き込みエラー.");
  EXPECT_EQ(readBytes(disk.path() / "old.png").size(), 3u);
}

// The real dialog: its own title, PNG first and SVG, the question before replacing about the
// file the name comes to ("b.jpg" is written to "b.jpg.png"), and the last file offered again.
TEST_F(WindowFixture, TheExportDialogAsksAboutTheFileItWritesAndRemembersIt) {
  const fs::path dir = scratchDir("export_real");
  writeText(dir / "b.jpg.png", "old");
  writeText(dir / "b.jpg", "jpeg");
  click(form->Button1);
  form->Edit3->setFocus();

  struct Seen {
    QString title, prefill, question;
    QStringList filters;
  };
  // Types the name and accepts, then answers the question (when one comes): Yes, or No and the
  // dialog given up with Escape.
  const auto answer = [&](const QString& typed, std::optional<bool> replace, Seen& seen) {
    QFileDialog* dialog = nullptr;
    std::vector<ModalScript::Step> steps = {[&, typed](QWidget* modal) {
      dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr) return false;
      seen.title = dialog->windowTitle();
      seen.filters = dialog->nameFilters();
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      seen.prefill = name->text();
      if (typed.isEmpty()) {
        QTest::keyClick(name, Qt::Key_Escape);
        return true;
      }
      dialog->setDirectory(QString::fromStdString(dir.string()));
      name->setText(typed);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      return true;
    }};
    if (replace) {
      steps.push_back([&, replace](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        seen.question = box->text();
        box->button(*replace ? QMessageBox::Yes : QMessageBox::No)->click();
        return true;
      });
      if (!*replace)
        steps.push_back([&](QWidget* modal) {
          if (modal != dialog) return false;
          dialog->reject();
          return true;
        });
    }
    ModalScript script(steps);
    form->Export1->trigger();
    EXPECT_TRUE(script.finished());
  };

  Seen first, second, third;
  answer("b.jpg", false, first);
  EXPECT_EQ(first.title, QString::fromUtf8("エクスポート"));
  EXPECT_EQ(first.filters, QStringList({"PNG (*.png)", "SVG (*.svg)"}));
  EXPECT_TRUE(first.question.contains(QString::fromStdString((dir / "b.jpg.png").string()))) << first.question.toStdString();
  EXPECT_EQ(readBytes(dir / "b.jpg.png").size(), 3u);  // "No" kept it

  answer("b.jpg", true, second);
  EXPECT_EQ(readRecipe(readBytes(dir / "b.jpg.png")), Recipe());
  EXPECT_EQ(readBytes(dir / "b.jpg").size(), 4u);  // the typed name itself is never touched
  EXPECT_EQ(form->exportDialog().lastPath().toStdString(), (dir / "b.jpg.png").string());

  answer("", std::nullopt, third);  // the next showing offers the file just written
  EXPECT_EQ(third.prefill, "b.jpg.png");
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Edit3; }, 2000));
}

TEST_F(WindowFixture, CopyPutsThePictureOnTheClipboardAsAnImage) {
  QGuiApplication::clipboard()->clear();
  form->CopyImage1->trigger();
  const QMimeData* before = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(before == nullptr || !before->hasImage());  // nothing drawn: nothing copied

  click(form->Button1);
  form->CopyImage1->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasImage());
  ASSERT_TRUE(data->formats().contains("image/png"));
  const QImage pasted = QImage::fromData(data->data("image/png"), "PNG").convertToFormat(QImage::Format_RGB32);
  const QImage shown = form->Image1->image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(pasted.size(), shown.size());
  for (int y = 0; y < shown.height(); ++y)
    ASSERT_EQ(std::memcmp(pasted.constScanLine(y), shown.constScanLine(y), static_cast<std::size_t>(shown.bytesPerLine())), 0)
        << "row " << y;
}

TEST_F(WindowFixture, TheFileMenuHoldsSaveThenExportAndCopy) {
  const QList<QAction*> items = form->File1->actions();
  ASSERT_EQ(items.size(), 9);
  EXPECT_EQ(items[0], form->SaveAs1);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text(), QString::fromUtf8("エクスポート…"));
  EXPECT_EQ(items[3]->text(), QString::fromUtf8("画像をコピー"));
  EXPECT_TRUE(items[4]->isSeparator());
  EXPECT_EQ(items[5], form->Open1);
  EXPECT_EQ(items[6], form->Recent1->menuAction());
  EXPECT_TRUE(items[7]->isSeparator());
  EXPECT_EQ(items[8], form->Print1);
  // The document's item and the two beside it keep no key of their own; the additions take the
  // desktop's.
  for (QAction* item : {items[0], items[2], items[3]}) {
    EXPECT_TRUE(item->shortcut().isEmpty());
    EXPECT_FALSE(item->text().contains('&'));
  }
  EXPECT_EQ(form->Open1->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(form->Print1->shortcut(), QKeySequence(QKeySequence::Print));
  for (QMenu* menu : {form->File1, form->History1, form->View1, form->Help1})
    for (QAction* item : menu->actions()) EXPECT_NE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z)) << item->text().toStdString();
}

// Export, Copy and Print have nothing to work on before a drawing: greyed out until one.
// Save stays as it always is.
TEST_F(WindowFixture, CommandsThatNeedAPictureWaitForTheFirstDrawing) {
  EXPECT_TRUE(form->SaveAs1->isEnabled());
  for (QAction* needs : {form->Export1, form->CopyImage1, form->Print1}) EXPECT_FALSE(needs->isEnabled());
  form->Edit1->setText("abc");  // a drawing that fails on a field makes no picture
  {
    ErrorBoxWatcher watcher;
    click(form->Button1);
  }
  for (QAction* needs : {form->Export1, form->CopyImage1, form->Print1}) EXPECT_FALSE(needs->isEnabled());
  form->Edit1->setText("300");
  click(form->Button1);
  for (QAction* needs : {form->SaveAs1, form->Export1, form->CopyImage1, form->Print1}) EXPECT_TRUE(needs->isEnabled());
}

}  // namespace
}  // namespace goldspiral::testing
