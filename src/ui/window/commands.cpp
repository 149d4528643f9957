// Form1's commands of the ファイル and ヘルプ menus: save, export, animation, copy and drag,
// open and drop, recent files, print, and about.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>
#include <algorithm>

#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "output/output_pipeline.h"
#include "errors/user_error.h"
#include "files/safe_writer.h"
#include "motion/animation_writer.h"
#include "ui/widgets/painter_canvas.h"
#include "ui/window/opened_recipe.h"
#include "ui/window/tform1.h"
#include "ui/window/window_settings.h"
#include "ui/workers/background_job.h"
#include "ui/workers/export_writer.h"

namespace goldspiral {

// The picture shown, as the save and the copy write it: its recipe drawn again at its size, as
// far as it went where it stopped at an error.
OutputRequest TForm1::pictureRequest(std::vector<Output> outputs) const {
  OutputRequest request;
  request.recipe = *model_.recipe();
  request.outputs = std::move(outputs);
  request.keepsAStoppedDrawing = true;
  return request;
}

void TForm1::SaveAs1Click() {
  if (!SaveDialog1->execute(this)) return;
  store([this](QSettings& s) { s.setValue(saveFolderKey, QFileInfo(SaveDialog1->fileName()).absolutePath()); });
  if (!model_.picture() || !model_.recipe()) return;  // nothing drawn yet: nothing is written
  writeOutputs(pictureRequest({{OutputKind::Bmp, QFile::encodeName(SaveDialog1->fileName()).toStdString()}}));
  showFileInTitle(SaveDialog1->fileName());
}

void TForm1::Export1Click() {
  if (!model_.picture() || !model_.recipe()) return;  // nothing drawn yet: nothing to export
  const std::optional<ExportDialog::Choice> choice = ExportDialog1->execute(this);
  if (!choice) return;
  store([this](QSettings& s) { ExportDialog1->store(s); });
  // Drawn and encoded on a worker from what the picture was drawn from, as the renderer would
  // write it; the window goes on repainting, and a long export shows its progress and cancels.
  const ExportRequest request{*model_.recipe(), choice->type, choice->size, choice->dpi,
                              QFile::encodeName(choice->path).toStdString()};
  const bool written = runInBackground(this, QString::fromUtf8("エクスポート"),
                                       [&request](const JobProgress& progress) { return writeExport(request, progress); });
  if (!written) return;
  addRecent(QFileInfo(choice->path).absoluteFilePath());
  showFileInTitle(choice->path);
}

void TForm1::Animation1Click() {
  const std::optional<AnimationDialog::Choice> choice = AnimationDialog1->execute(this);
  if (!choice) return;
  store([this](QSettings& s) { AnimationDialog1->store(s); });
  // The fields as they stand: one that does not read is the error "draw" gives.
  const Recipe start = currentRecipe();
  readParameters(start.fields, start.numbered);
  const Animation animation = animationOf(*choice);
  if (choice->action == AnimationDialog::Action::Play) return Player1->play(start, animation, pictureSize);
  const std::string path = QFile::encodeName(choice->path).toStdString();
  runInBackground(this, QString::fromUtf8("アニメーションを書き出す"), [&](const JobProgress& progress) {
    return writeAnimation(start, animation, choice->size, path, [&](int done, int total) { return progress(done, total); });
  });
}

QMimeData* TForm1::pictureMimeData() {
  if (!model_.picture() || !model_.recipe()) return nullptr;
  auto* data = new QMimeData;
  data->setImageData(Image1->image().copy());
  const Bytes png = outputBytes(pictureRequest({}), OutputKind::Png);
  const QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
  data->setData(QStringLiteral("image/png"), bytes);
  // A real file for file managers and chats, in a folder of this run's own.
  if (!dragFolder_) dragFolder_ = std::make_unique<QTemporaryDir>();
  if (dragFolder_->isValid()) {
    const QString path = dragFolder_->filePath(QStringLiteral("goldspiral.png"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
      file.close();
      data->setUrls({QUrl::fromLocalFile(path)});
    }
  }
  return data;
}

void TForm1::CopyImage1Click() {
  if (QMimeData* data = pictureMimeData()) QGuiApplication::clipboard()->setMimeData(data);
}

void TForm1::startDrag() {
  QMimeData* data = pictureMimeData();
  if (data == nullptr) return;
  auto* drag = new QDrag(Image1);
  drag->setMimeData(data);
  drag->setPixmap(QPixmap::fromImage(Image1->image().scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  drag->exec(Qt::CopyAction);
}

void TForm1::Open1Click() {
  QFileDialog dialog(this);
  askForARecipeFile(dialog, QStringLiteral("OpenDialog1"), QString::fromUtf8("開く"));
  const QString folder = settings().value(openFolderKey).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  store([&path](QSettings& s) { s.setValue(openFolderKey, QFileInfo(path).absolutePath()); });
  openFile(path);
}

void TForm1::openFile(const QString& path) {
  const Recipe recipe = openedRecipe(path);
  addRecent(QFileInfo(path).absoluteFilePath());
  fillFields(recipe);
  showFileInTitle(path);
  Button1Click();
}

namespace {

// The file a drag from another program carries, where it carries one on this machine.
QString draggedFile(const QDropEvent* event) {
  if (event->source() != nullptr) return {};
  const QList<QUrl> urls = event->mimeData()->urls();
  return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!draggedFile(event).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = draggedFile(event);
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has ended, so that an error box does not sit inside the drag.
  QTimer::singleShot(0, this, [this, path] { runCommand([this, path] { openFile(path); }); });
}

bool TForm1::takeFileDrop(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* drag = static_cast<QDropEvent*>(event);
  if (draggedFile(drag).isEmpty()) return false;  // text: the field's own
  if (type == QEvent::Drop) dropEvent(drag);
  else drag->acceptProposedAction();
  return true;
}

QStringList TForm1::recentFiles() const { return recentFileList(); }

void TForm1::openRecent(const QString& path) {
  try {
    openFile(path);
  } catch (const UserError&) {
    // Gone, or no longer a picture goldspiral wrote: the box says why, and the list forgets it.
    noteSettings(removeRecentFile(path));
    updateRecentMenu();
    throw;
  }
}

void TForm1::addRecent(const QString& path) {
  noteSettings(addRecentFile(path));
  updateRecentMenu();
}

void TForm1::printOn(QPrinter& printer) {
  if (!model_.recipe()) return;
  QPainter painter;
  if (!painter.begin(&printer)) throw UserError("印刷を始められません");
  // The drawing's 800 x 800 coordinates, as large as the page inside its margins allows, centred.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double scale = std::min(page.width(), page.height()) / pictureSize;
  painter.translate((page.width() - scale * pictureSize) / 2, (page.height() - scale * pictureSize) / 2);
  painter.scale(scale, scale);
  painter.setClipRect(QRectF(0, 0, pictureSize, pictureSize));
  painter.setRenderHint(QPainter::Antialiasing);
  PainterCanvas canvas(painter);
  replay(model_.record().ops(), canvas);
  painter.end();
}

void TForm1::Print1Click() {
  if (!model_.recipe()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("goldspiral"));
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName("PrintDialog1");
  if (dialog.exec() != QDialog::Accepted) return;
  printOn(printer);
}

void TForm1::showAbout() {
  QMessageBox::about(this, QString::fromUtf8("goldspiral について"),
                     QString::fromUtf8("goldspiral %1\n\n黄金角で回る円の渦巻きを描きます。\n"
                                       "\n"
                                       "MIT License. Copyright (c) 2026 the goldspiral authors.")
                         .arg(QStringLiteral(GOLDSPIRAL_VERSION)));
}

}  // namespace goldspiral
