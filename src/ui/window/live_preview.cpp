// Form1's live preview (表示 > ライブ描画): after a change to a field, a short pause, then a
// drawing off the interface thread when every field reads; the line under the window names the
// field that keeps it from drawing.
#include <QStatusBar>

#include "drawing/field_conversion.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "ui/window/tform1.h"

namespace goldspiral {
namespace {

constexpr int livePause = 300;  // ms after the last change before the live preview draws

}  // namespace

void TForm1::connectLivePreview() {
  liveTimer_.setSingleShot(true);
  liveTimer_.setInterval(livePause);
  connect(&liveTimer_, &QTimer::timeout, this, &TForm1::drawLive);
  for (QLineEdit* e : edits_) connect(e, &QLineEdit::textEdited, this, &TForm1::scheduleLiveDrawing);
}

void TForm1::setLivePreview(bool on) {
  if (LivePreview1->isChecked() != on) {
    const QSignalBlocker quiet(LivePreview1);
    LivePreview1->setChecked(on);
  }
  if (!on) {
    liveTimer_.stop();
    markField(nullptr);
    status_->clear();  // the line may stay for a note of the settings: nothing of the preview is left in it
  }
  updateStatusLine();
}

void TForm1::updateStatusLine() {
  const bool on = LivePreview1->isChecked() || !settingsNote_->text().isEmpty();
  if (statusBar()->isVisibleTo(this) == on) return;
  // The status line adds its height below the layout, so the layout keeps its room; hidden, it
  // gives back what it took.
  if (on) statusLineRoom_ = statusBar()->sizeHint().height();
  statusBar()->setVisible(on);
  if (isVisible() || on) resize(width(), height() + (on ? statusLineRoom_ : -statusLineRoom_));
}

void TForm1::scheduleLiveDrawing() {
  if (LivePreview1->isChecked()) liveTimer_.start();
}

void TForm1::markField(QLineEdit* bad) {
  if (marked_ && marked_ != bad) {
    marked_->setPalette(QPalette());
    marked_->setAccessibleDescription(QString());
  }
  marked_ = bad;
  if (bad == nullptr) return;
  QPalette palette = bad->palette();
  palette.setColor(QPalette::Base, QColor(255, 220, 220));
  palette.setColor(QPalette::Text, QColor(160, 0, 0));
  bad->setPalette(palette);
}

void TForm1::drawLive() {
  const Recipe recipe = currentRecipe();
  // The first field that does not read is marked and named; the picture stays as it was.
  for (const FieldInfo& info : fieldTable) {
    if (parseField(recipe.fields[info.field])) continue;
    QLineEdit* bad = edit(info.field);
    markField(bad);
    // Named as the window labels it ("radius", "n="), not by its control.
    const QString message =
        QString::fromUtf8("「%1」: '%2' は整数ではありません").arg(QString::fromUtf8(info.name), bad->text());
    bad->setAccessibleDescription(message);
    status_->setText(message);
    return;
  }
  DrawingParameters parameters;
  try {
    parameters = readParameters(recipe.fields, recipe.numbered);
    parameters.style = recipe.style;
  } catch (const std::exception& e) {
    markField(Edit7);  // the count is the one field that reads yet may be refused
    status_->setText(QString::fromUtf8("「%1」: %2").arg(QString::fromUtf8(infoOf(Field::Count).name), QString::fromStdString(e.what())));
    return;
  }
  markField(nullptr);
  status_->setText(QString::fromUtf8("描画中…"));
  live_.request({recipe, parameters, model_.record(), screenPictureSize(Image1->devicePixelRatioF())});
}

void TForm1::showLiveResult(const std::shared_ptr<LiveResult>& result) {
  // A drawing made meanwhile (by "draw", the history or another change) has the last word.
  if (!LivePreview1->isChecked() || result->recipe != currentRecipe()) return;
  if (result->error) {
    status_->setText(QString::fromStdString(*result->error));  // the picture stays as it was
    return;
  }
  model_.take(result->recipe, std::move(result->recorder), std::move(*result->picture));
  Image1->showPicture(model_.picture(), result->recipe.style.background == Backgrounds::None);
  if (screenPictureSize(Image1->devicePixelRatioF()) == (result->sharp ? result->sharp->width : pictureSize)) {
    screenDrawing_.cancel();
    Image1->showSharp(std::move(result->sharp), Image1->devicePixelRatioF());
  } else {
    showSharp();  // the window moved to another screen meanwhile
  }
  showCaption(result->caption);
  updateCommands();
  model_.remember(result->recipe);
  describeDrawing();
}

}  // namespace goldspiral
