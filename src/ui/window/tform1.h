// Form1, the program's only window: the picture on the left, the fields and commands on the right.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QTimer>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "raster/picture.h"
#include "canvas/recording_canvas.h"
#include "raster/text_painter.h"
#include "drawing/parameters.h"
#include "recipe/recipe_text.h"
#include "ui/dialogs/animation_dialog.h"
#include "ui/widgets/animation_player.h"
#include "ui/dialogs/export_dialog.h"
#include "ui/workers/live_drawing.h"
#include "ui/widgets/picture_view.h"
#include "ui/widgets/radio_group.h"
#include "ui/dialogs/save_dialog.h"
#include "ui/workers/screen_picture.h"

class QMimeData;
class QPrinter;

namespace goldspiral {

class TForm1 : public QMainWindow {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The draw command: reads the fields, paints the picture, sets the angle caption.
  void Button1Click();
  // A new numbering choice draws exactly as "draw" does.
  void RadioGroup1Click();
  // Saves the picture under a name asked for in the save dialog.
  void SaveAs1Click();
  // Exports the picture as PNG, SVG, PDF or DXF at the size and dpi asked for, with the recipe it
  // was drawn from, as goldspiral-render does; a long export shows its progress and cancels.
  void Export1Click();
  // Asks for an animation of the fields as they stand, then plays it in the picture's place or
  // writes it as a video, as goldspiral-render --animate writes it.
  void Animation1Click();
  // Puts the picture on the clipboard as an image.
  void CopyImage1Click();
  // Asks for a PNG or SVG goldspiral wrote and draws its recipe.
  void Open1Click();
  // Fills the fields and the choice from the recipe of a file goldspiral wrote, and draws.
  void openFile(const QString& path);
  // The drawing, fitted to the printer's page inside its margins.
  void printOn(QPrinter& printer);
  // Asks for a printer (or a PDF file) in Qt's print dialog and prints.
  void Print1Click();

  // The picture as a drag or the clipboard carry it: the image, its PNG with the recipe, and
  // that PNG as a file; null before the first drawing.
  QMimeData* pictureMimeData();

  // The share of the laid-out size the window's contents are shown at (1 as laid out).
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  // The zoom at which the whole layout fits the window.
  double fittingZoom() const;

  // The picture, absent until the first drawing reaches the canvas.
  const Picture* picture() const { return picture_.get(); }
  // Replaces the save dialog (tests answer it themselves).
  void setSaveDialog(std::unique_ptr<SaveDialog> dialog) { SaveDialog1 = std::move(dialog); }
  const SaveDialog& saveDialog() const { return *SaveDialog1; }
  void setExportDialog(std::unique_ptr<ExportDialog> dialog) { ExportDialog1 = std::move(dialog); }
  const ExportDialog& exportDialog() const { return *ExportDialog1; }
  void setAnimationDialog(std::unique_ptr<AnimationDialog> dialog) { AnimationDialog1 = std::move(dialog); }
  const AnimationDialog& animationDialog() const { return *AnimationDialog1; }
  // The window's field for a field of the table.
  QLineEdit* edit(Field field) const { return edits_[indexOf(field)]; }
  QScrollArea* scrollArea() const { return scroll_; }
  QUndoStack& history() { return history_; }
  // The live preview's line under the window: the field that keeps it from drawing.
  QLabel* statusLine() const { return status_; }
  bool liveDrawingBusy() const { return live_.busy() || liveTimer_.isActive(); }
  // The recently opened and exported files, the newest first.
  QStringList recentFiles() const;

  PictureView* Image1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
      *Label12;
  QPushButton* BitBtn1;
  QPushButton* Button1;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
      *Edit13, *Edit14;
  RadioGroup* RadioGroup1;
  std::unique_ptr<SaveDialog> SaveDialog1;
  std::unique_ptr<ExportDialog> ExportDialog1;
  std::unique_ptr<AnimationDialog> AnimationDialog1;
  AnimationPlayer* Player1;
  QMenu* File1;
  QAction* SaveAs1;
  QAction* Export1;
  QAction* Animation1;
  QAction* CopyImage1;
  QAction* Open1;
  QMenu* Recent1;
  QAction* Print1;
  QMenu* History1;
  QAction* Back1;
  QAction* Forward1;
  QMenu* View1;
  QAction* LivePreview1;
  QAction* ZoomIn1;
  QAction* ZoomOut1;
  QAction* ActualSize1;
  QAction* FitWindow1;
  QMenu* Help1;
  QAction* About1;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a command; an error it raises ends it and is shown in the error box. The keyboard
  // comes back to the control that had it, whatever dialogs the command showed.
  void runCommand(const std::function<void()>& command);
  // Names and roles for screen readers: each field says what it holds.
  void describeForAssistiveTechnology();
  // After a drawing: what the picture shows, for screen readers, and a word that it changed.
  void describeDrawing();
  // The picture, made at the first drawing.
  Picture& ensurePicture();
  // Paints the recorded drawing on the picture and shows it.
  void showRecorded();
  // On a screen of a device pixel ratio above 1, the drawing made again at its pixels and shown
  // once it is made (the picture is shown scaled until then).
  void showSharp();
  // Creates a field of the table at its place in the layout, with its default text.
  QLineEdit* field(QWidget* parent, Field field, int left, int top, int width);
  void buildMenus();
  // The fields' texts and the choice as they stand.
  Recipe currentRecipe() const;
  // Puts a recipe in the fields and the choice, drawing nothing.
  void fillFields(const Recipe& recipe);
  // The history's step: the recipe in the fields, drawn, with no new step of its own.
  void drawFromHistory(const Recipe& recipe);
  // A drawing was made from the recipe: a new step in the history after the one before.
  void remember(const Recipe& drawn);
  // Export and Copy need a picture.
  void updateCommands();
  // Scroll bars only where the laid-out controls do not fit.
  void updateScrollBars();
  void setLivePreview(bool on);
  // The live preview after a change: a short pause, then a drawing when every field reads.
  void scheduleLiveDrawing();
  void drawLive();
  void showLiveResult(const std::shared_ptr<LiveResult>& result);
  void markField(QLineEdit* bad);
  void addRecent(const QString& path);
  void updateRecentMenu();
  void startDrag();
  void showAbout();

  std::array<QLineEdit*, fieldCount> edits_{};
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  std::unique_ptr<Picture> picture_;
  // Keeps the canvas state from one drawing to the next, as the picture's canvas does.
  RecordingCanvas recorder_;
  std::optional<Recipe> recipe_;  // what the picture was last drawn from
  TextPainter text_;
  QUndoStack history_;
  bool fromHistory_ = false;  // a drawing the history asked for makes no step of its own
  // Each control's laid-out place and face, for the zoom.
  struct LaidOut {
    QPointer<QWidget> widget;
    QRect geometry;
    int pixelSize;
  };
  std::vector<LaidOut> laidOut_;
  double zoom_ = 1.0;
  QLabel* status_ = nullptr;
  QLabel* announcement_ = nullptr;  // the screen readers' word after a drawing
  LiveDrawing live_;
  ScreenDrawing screenDrawing_;
  QTimer liveTimer_;
  QPointer<QLineEdit> marked_;
  std::optional<Recipe> lastDrawn_;  // the drawing shown, wherever it came from
  std::unique_ptr<QTemporaryDir> dragFolder_;
};

}  // namespace goldspiral
