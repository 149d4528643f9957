// "エクスポート…" and "画像をコピー": the renderer's own files, and the picture on the clipboard.
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <cstring>
#include <tuple>

#include "recipe/recipe_text.h"

#include "command_runner.h"
#include "requirement.h"
#include "scratch_dir.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

struct ExportFixture : WindowFixture {
  ScriptedExportDialog* dialog = nullptr;
  fs::path dir = scratchDir("export");

  void SetUp() override {
    WindowFixture::SetUp();
    auto scripted = std::make_unique<ScriptedExportDialog>();
    dialog = scripted.get();
    form->setExportDialog(std::move(scripted));
  }
  void exportAs(const std::string& name, ExportDialog::Type type, int size = 800, int dpi = 96) {
    dialog->answer = ExportDialog::Choice{QString::fromStdString((dir / name).string()), type, size, dpi};
    form->Export1->trigger();
  }
  // The renderer's command line for the window's fields.
  std::vector<std::string> rendererFields() const { return rendererFieldsOf(*form); }
};

// The renderer's output option for each type.
const char* rendererOption(ExportDialog::Type type) {
  switch (type) {
    case ExportDialog::Type::Png: return "--png";
    case ExportDialog::Type::Svg: return "--svg";
    case ExportDialog::Type::Pdf: return "--pdf";
    case ExportDialog::Type::Dxf: return "--dxf";
  }
  return "";
}

// A PDF carries the time it was written: two are the same document when poppler reads the same
// information (dates aside), the same text and the same picture from them.
void expectSamePdf(const fs::path& window, const fs::path& renderer) {
  const auto withoutDates = [](const std::string& info) {
    std::string kept;
    for (const std::string& line : linesOf(info))
      if (line.rfind("CreationDate:", 0) != 0 && line.rfind("ModDate:", 0) != 0) kept += line + '\n';
    return kept;
  };
  const CommandResult infoA = runCommand("pdfinfo", {window.string()});
  const CommandResult infoB = runCommand("pdfinfo", {renderer.string()});
  ASSERT_EQ(infoA.exitCode, 0) << infoA.err;
  EXPECT_EQ(withoutDates(infoA.out), withoutDates(infoB.out));
  EXPECT_NE(infoA.out.find("Subject:         goldspiral-render"), std::string::npos) << infoA.out;  // the recipe
  const CommandResult textA = runCommand("pdftotext", {window.string(), "-"});
  const CommandResult textB = runCommand("pdftotext", {renderer.string(), "-"});
  EXPECT_EQ(textA.out, textB.out);
  const CommandResult pixelsA = runCommand("pdftoppm", {"-r", "30", window.string()});
  const CommandResult pixelsB = runCommand("pdftoppm", {"-r", "30", renderer.string()});
  ASSERT_EQ(pixelsA.exitCode, 0) << pixelsA.err;
  EXPECT_GT(pixelsA.out.size(), 1000u);
  EXPECT_TRUE(pixelsA.out == pixelsB.out);
}

TEST_F(ExportFixture, WritesWhatTheRendererWritesForTheSameFields) {
  exportAs("before.png", ExportDialog::Type::Png);
  EXPECT_FALSE(fs::exists(dir / "before.png"));  // nothing drawn yet: nothing written

  form->Edit1->setText("-120");
  form->Edit4->setText("0");
  form->Edit6->setText("255");
  form->Edit8->setText("$17000");
  click(form->Button1);
  click(form->RadioGroup1->item(1));  // and drawn again without numbers
  const std::vector<std::string> drawn = rendererFields();
  form->Edit7->setText("9");  // a change not drawn: the export is of the drawing shown

  using T = ExportDialog::Type;
  struct Case {
    std::string typed;
    T chosen;
    int size, dpi;
    std::string written;
    T type;  // what it is written as
  };
  // Each type at 800 and larger, the name's extension deciding over the type chosen; PNG both
  // held whole and, from 4097 on, painted in bands.
  const Case cases[] = {
      {"a.png", T::Png, 800, 96, "a.png", T::Png},        {"b.SVG", T::Png, 800, 96, "b.SVG", T::Svg},
      {"c", T::Svg, 800, 96, "c.svg", T::Svg},            {"d", T::Png, 800, 96, "d.png", T::Png},
      {"e.Png", T::Svg, 800, 96, "e.Png", T::Png},        {"f.pdf", T::Png, 800, 96, "f.pdf", T::Pdf},
      {"g", T::Dxf, 800, 96, "g.dxf", T::Dxf},            {"h.DXF", T::Svg, 800, 72, "h.DXF", T::Dxf},
      {"i", T::Png, 1601, 300, "i.png", T::Png},          {"j", T::Png, 4100, 600, "j.png", T::Png},
      {"k", T::Svg, 3000, 150, "k.svg", T::Svg},          {"l", T::Pdf, 2400, 300, "l.pdf", T::Pdf},
      {"m.dxf", T::Png, 5000, 254, "m.dxf", T::Dxf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " at " + std::to_string(c.size) + ", " + std::to_string(c.dpi) + " dpi");
    exportAs(c.typed, c.chosen, c.size, c.dpi);
    ASSERT_TRUE(fs::exists(dir / c.written));
    std::vector<std::string> args = drawn;
    const fs::path reference = dir / ("reference-" + c.written);
    args.insert(args.end(), {"--size", std::to_string(c.size), "--dpi", std::to_string(c.dpi), rendererOption(c.type),
                             reference.string()});
    const CommandResult r = runCommand(GOLDSPIRAL_RENDER, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (c.type == T::Pdf)
      expectSamePdf(dir / c.written, reference);
    else
      EXPECT_TRUE(readBytes(dir / c.written) == readBytes(reference));
  }
  EXPECT_EQ(form->recentFiles().constFirst().toStdString(), (dir / "m.dxf").string());
}

// The PDF's page is size / dpi inches a side, 72 points to the inch.
TEST_F(ExportFixture, ThePdfPageIsTheSizeAtTheDpi) {
  click(form->Button1);
  struct Case {
    int size, dpi;
    const char* page;  // as pdfinfo says it
  };
  const Case cases[] = {{800, 96, "600 x 600 pts"}, {800, 72, "800 x 800 pts"}, {2480, 300, "595.2 x 595.2 pts"},
                        {800, 400, "144 x 144 pts"}, {10000, 1000, "720 x 720 pts"}};
  for (const Case& c : cases) {
    const std::string name = "page-" + std::to_string(c.size) + "-" + std::to_string(c.dpi) + ".pdf";
    exportAs(name, ExportDialog::Type::Pdf, c.size, c.dpi);
    const CommandResult info = runCommand("pdfinfo", {(dir / name).string()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    std::string page;
    for (const std::string& line : linesOf(info.out))
      if (line.rfind("Page size:", 0) == 0) page = line.substr(line.find_first_not_of(' ', 10));
    EXPECT_EQ(page, c.page) << name;
  }
}

// Counts a widget's paint events.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// A cancelled export leaves no file, nothing staged beside it, and a file of that name as it
// was; the window goes on drawing its picture meanwhile.
TEST_F(ExportFixture, ACancelledExportLeavesNothing) {
  click(form->Button1);
  struct Case {
    std::string name;
    ExportDialog::Type type;
    int size;
    bool existing;
  };
  const Case cases[] = {{"new.png", ExportDialog::Type::Png, 20000, false},
                        {"old.png", ExportDialog::Type::Png, 20000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.existing) writeText(dir / c.name, "old");
    bool cancelled = false;
    PaintCounter paints(form->Image1);
    int paintsWhenShown = 0;
    ModalScript script({[&](QWidget* modal) {
                          if (qobject_cast<QProgressDialog*>(modal) == nullptr) return false;
                          paintsWhenShown = paints.count;
                          form->Image1->update();  // the window repaints while the export runs
                          return true;
                        },
                        [&](QWidget* modal) {
                          auto* progress = qobject_cast<QProgressDialog*>(modal);
                          if (progress == nullptr || paints.count == paintsWhenShown) return false;
                          progress->cancel();
                          cancelled = true;
                          return true;
                        }});
    ErrorBoxWatcher watcher;
    exportAs(c.name, c.type, c.size);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(watcher.seen.empty());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    if (c.existing) {
      EXPECT_EQ(left, std::vector<std::string>{c.name});
      EXPECT_EQ(readBytes(dir / c.name).size(), 3u);
    } else {
      EXPECT_TRUE(left.empty()) << left.front();
    }
    EXPECT_FALSE(form->recentFiles().contains(QString::fromStdString((dir / c.name).string())));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

// A drawing that stopped at an error shows what it painted, but the renderer writes nothing for
// its fields, and neither does the export: the same error comes up in the box instead.
TEST_F(ExportFixture, ADrawingThatStoppedAtAnErrorIsNotExported) {
  form->Edit8->setText("200000");  // each circle larger than the last, until one cannot be rounded
  {
    ErrorBoxWatcher watcher;
    click(form->Button1);
    ASSERT_EQ(watcher.seen.size(), 1u);
  }
  ASSERT_TRUE(form->Export1->isEnabled());
  const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"--ratio=200000", "--png", (dir / "reference.png").string()});
  EXPECT_EQ(r.exitCode, 1);
  for (const auto& [name, type, size] : {std::tuple{"a.png", ExportDialog::Type::Png, 800},
                                         std::tuple{"b.png", ExportDialog::Type::Png, 5000},
                                         std::tuple{"c.pdf", ExportDialog::Type::Pdf, 800}}) {
    ErrorBoxWatcher watcher;
    exportAs(name, type, size);
    ASSERT_EQ(watcher.seen.size(), 1u) << name;
    EXPECT_EQ("goldspiral-render: " + watcher.seen[0].text.toStdString() + "\n", r.err) << name;
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
}

// A folder that cannot be written: every type, held whole or streamed, says so in the error
// box and leaves nothing.
TEST_F(ExportFixture, AnUnwritableFolderGivesTheErrorBox) {
  click(form->Button1);
  SmallTmpfs disk(dir / "disk", "1m");
  GOLDSPIRAL_NEED(disk.mounted() && disk.remountReadOnly(), "a read-only tmpfs of its own (mounting needs root)");
  using T = ExportDialog::Type;
  const std::pair<T, int> cases[] = {{T::Png, 800}, {T::Png, 5000}, {T::Svg, 800}, {T::Pdf, 800}, {T::Dxf, 1600}};
  for (const auto& [type, size] : cases)
    for (const fs::path& folder : {disk.path(), dir / "missing"}) {
      const fs::path target = exportTarget(QString::fromStdString((folder / "x").string()), type).path.toStdString();
      SCOPED_TRACE(target.string() + " at " + std::to_string(size));
      ErrorBoxWatcher watcher;
      exportAs(fs::relative(folder / "x", dir).string(), type, size);
      ASSERT_EQ(watcher.seen.size(), 1u);
      EXPECT_EQ(watcher.seen[0].text.toStdString().rfind("ファイル " + target.string() + " を作成できません", 0), 0u)
          << watcher.seen[0].text.toStdString();
      EXPECT_FALSE(fs::exists(target));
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
  GOLDSPIRAL_NEED(disk.mounted(), "a tmpfs of its own (mounting needs root)");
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
  EXPECT_EQ(first.filters, QStringList({"PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)", "DXF (*.dxf)"}));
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

// The real dialog's size and dpi: a value out of the renderer's range is refused with the range
// named, the dialog staying open with that field to type in; good values write the file, and a
// new window offers the same size, dpi and type again.
TEST_F(WindowFixture, TheExportDialogRefusesSizesOutOfRangeAndRemembersItsOptions) {
  const fs::path dir = scratchDir("export_options");
  click(form->Button1);
  struct Refused {
    const char *size, *dpi;
    QString message;
    const char* focused;  // the field given the keyboard
  };
  const Refused refused[] = {
      {"0", "96", sizeRangeMessage(), "ExportSize"},       {"32769", "96", sizeRangeMessage(), "ExportSize"},
      {"-5", "96", sizeRangeMessage(), "ExportSize"},      {"12a", "96", sizeRangeMessage(), "ExportSize"},
      {"", "96", sizeRangeMessage(), "ExportSize"},        {"800", "0", dpiRangeMessage(), "ExportDpi"},
      {"800", "100001", dpiRangeMessage(), "ExportDpi"},   {"800", "9.5", dpiRangeMessage(), "ExportDpi"},
  };
  EXPECT_TRUE(sizeRangeMessage().contains("1 から 32768"));
  EXPECT_TRUE(dpiRangeMessage().contains("1 から 100000"));
  QFileDialog* dialog = nullptr;
  const auto fill = [&](const char* size, const char* dpi) {
    dialog->findChild<QLineEdit*>("ExportSize")->setText(QString::fromUtf8(size));
    dialog->findChild<QLineEdit*>("ExportDpi")->setText(QString::fromUtf8(dpi));
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("options");
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  };
  std::vector<QString> seenMessages, seenFocus;
  std::vector<ModalScript::Step> steps = {[&](QWidget* modal) {
    dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return false;
    EXPECT_EQ(dialog->findChild<QLineEdit*>("ExportSize")->text(), "800");  // the defaults
    EXPECT_EQ(dialog->findChild<QLineEdit*>("ExportDpi")->text(), "96");
    dialog->setDirectory(QString::fromStdString(dir.string()));
    dialog->selectNameFilter("PDF (*.pdf)");
    return true;
  }};
  for (const Refused& r : refused) {
    steps.push_back([&, r](QWidget* modal) {
      if (modal != dialog) return false;
      fill(r.size, r.dpi);
      return true;
    });
    steps.push_back([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return false;
      seenMessages.push_back(box->text());
      box->button(QMessageBox::Ok)->click();
      return true;
    });
    steps.push_back([&](QWidget* modal) {
      if (modal != dialog || dialog->focusWidget() == nullptr) return false;
      seenFocus.push_back(dialog->focusWidget()->objectName());
      return true;
    });
  }
  steps.push_back([&](QWidget* modal) {
    if (modal != dialog) return false;
    fill("1200", "300");
    EXPECT_EQ(dialog->findChild<QLabel*>("ExportPhysicalSize")->text(), QString::fromUtf8("= 一辺 4 in (101.6 mm)"));
    return true;
  });
  {
    ModalScript script(steps);
    form->Export1->trigger();
    EXPECT_TRUE(script.finished());
  }
  ASSERT_EQ(seenMessages.size(), std::size(refused));
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_EQ(seenMessages[i], refused[i].message) << refused[i].size << " " << refused[i].dpi;
    if (i < seenFocus.size()) {
      EXPECT_EQ(seenFocus[i], refused[i].focused) << refused[i].size << " " << refused[i].dpi;
    }
  }
  const CommandResult info = runCommand("pdfinfo", {(dir / "options.pdf").string()});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("288 x 288 pts"), std::string::npos) << info.out;  // 1200 / 300 inches

  // Another run of the window: the same options offered.
  form.reset();
  form = std::make_unique<TForm1>();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  click(form->Button1);
  QString size, dpi, filter, name;
  ModalScript again({[&](QWidget* modal) {
    auto* next = qobject_cast<QFileDialog*>(modal);
    if (next == nullptr) return false;
    size = next->findChild<QLineEdit*>("ExportSize")->text();
    dpi = next->findChild<QLineEdit*>("ExportDpi")->text();
    filter = next->selectedNameFilter();
    name = next->findChild<QLineEdit*>("fileNameEdit")->text();
    next->reject();
    return true;
  }});
  form->Export1->trigger();
  EXPECT_TRUE(again.finished());
  EXPECT_EQ(size, "1200");
  EXPECT_EQ(dpi, "300");
  EXPECT_EQ(filter, "PDF (*.pdf)");
  EXPECT_EQ(name, "options.pdf");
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
  ASSERT_EQ(items.size(), 12);
  EXPECT_EQ(items[0], form->SaveAs1);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2]->text(), QString::fromUtf8("エクスポート…"));
  EXPECT_EQ(items[3]->text(), QString::fromUtf8("画像をコピー"));
  EXPECT_EQ(items[4]->text(), QString::fromUtf8("アニメーションを書き出す…"));
  EXPECT_TRUE(items[5]->isSeparator());
  EXPECT_EQ(items[6], form->Open1);
  EXPECT_EQ(items[7], form->Recent1->menuAction());
  EXPECT_TRUE(items[8]->isSeparator());
  EXPECT_EQ(items[9], form->Print1);
  EXPECT_TRUE(items[10]->isSeparator());
  EXPECT_EQ(items[11], form->Quit1);
  // The document's item keeps no key of its own, and the menu no mnemonics; the additions take
  // the desktop's keys, Copy's beside Ctrl+C, which stays a field's.
  EXPECT_TRUE(items[0]->shortcut().isEmpty());
  for (QAction* item : items) EXPECT_FALSE(item->text().contains('&'));
  EXPECT_EQ(form->Export1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(form->CopyImage1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  EXPECT_EQ(form->Quit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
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
