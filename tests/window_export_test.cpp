// "エクスポート…" and "画像をコピー": the renderer's own files, and the picture on the clipboard.
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <cstring>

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

// The real dialog offers PNG first and SVG, adds the chosen type's extension, and asks before
// replacing a file.
TEST_F(WindowFixture, TheExportDialogOffersPngAndSvgAndAsksBeforeReplacing) {
  click(form->Button1);
  QStringList filters;
  QString suffix;
  bool confirms = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000));
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    filters = dialog->nameFilters();
    suffix = dialog->defaultSuffix();
    confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectNameFilter(filters.value(1));
    emit dialog->filterSelected(filters.value(1));
    suffix += "," + dialog->defaultSuffix();
    dialog->reject();
  });
  form->Export1->trigger();
  EXPECT_EQ(filters, QStringList({"PNG (*.png)", "SVG (*.svg)"}));
  EXPECT_EQ(suffix, "png,svg");
  EXPECT_TRUE(confirms);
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
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0], form->SaveAs1);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text(), QString::fromUtf8("エクスポート…"));
  EXPECT_EQ(items[3]->text(), QString::fromUtf8("画像をコピー"));
  for (QAction* item : items) EXPECT_TRUE(item->shortcut().isEmpty());
  EXPECT_FALSE(items[2]->text().contains('&'));
  EXPECT_FALSE(items[3]->text().contains('&'));
}

}  // namespace
}  // namespace goldspiral::testing
