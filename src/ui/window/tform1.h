// Form1, the program's only window: the picture on the left, the fields and commands on the
// right. The form is its controls, laid out from a table, and its handlers; what the window
// remembers is its model (window_model.h). Its parts are found by subject: the layout and the
// handlers of its controls in tform1.cpp, the menus in menus.cpp, the menus' commands in
// commands.cpp, the fields' steps by keys and wheel in field_steps.cpp, the live preview in
// live_preview.cpp, the zoom in zoom.cpp, and what assistive technology is told in
// accessibility.cpp.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/fields.h"
#include "drawing/recipe.h"
#include "output/output_request.h"
#include "raster/picture.h"
#include "ui/dialogs/animation_dialog.h"
#include "ui/dialogs/export_dialog.h"
#include "ui/dialogs/save_dialog.h"
#include "ui/dialogs/style_window.h"
#include "ui/widgets/animation_player.h"
#include "ui/widgets/picture_view.h"
#include "ui/widgets/radio_group.h"
#include "ui/window/window_model.h"
#include "ui/workers/live_drawing.h"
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
  // So does a new style; 表示 → スタイル… opens its window beside this one.
  void StyleWindow1Change();
  void Style1Click();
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

  // Every field back to its default text, and drawn: one step of the history.
  void Reset1Click();

  // The picture as a drag or the clipboard carry it: the image, its PNG with the recipe, and
  // that PNG as a file; null before the first drawing.
  QMimeData* pictureMimeData();
  OutputRequest pictureRequest(std::vector<Output> outputs) const;

  // The share of the laid-out size the window's contents are shown at (1 as laid out).
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  // The zoom at which the whole layout fits the window.
  double fittingZoom() const;

  // What the window remembers: the recipe, the record, the picture and the history.
  const WindowModel& model() const { return model_; }
  // The picture, absent until the first drawing reaches the canvas.
  const Picture* picture() const { return model_.picture(); }
  QUndoStack& history() { return model_.history(); }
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
  // The live preview's line under the window: the field that keeps it from drawing.
  QLabel* statusLine() const { return status_; }
  // The note beside it while the settings cannot be written.
  QLabel* settingsNote() const { return settingsNote_; }
  bool liveDrawingBusy() const { return live_.busy() || liveTimer_.isActive(); }
  // The recently opened and exported files, the newest first.
  QStringList recentFiles() const;

  // The controls, by their designer names.
  PictureView* Image1 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
         *Label11 = nullptr, *Label12 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
            *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
            *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  std::unique_ptr<SaveDialog> SaveDialog1 = std::make_unique<SaveDialog>();
  std::unique_ptr<ExportDialog> ExportDialog1 = std::make_unique<ExportDialog>();
  std::unique_ptr<AnimationDialog> AnimationDialog1 = std::make_unique<AnimationDialog>();
  AnimationPlayer* Player1 = nullptr;
  // The style window: the drawing's look beyond the fields, part of every recipe the window makes.
  StyleWindow* StyleWindow1 = nullptr;

  // The menus and their commands, by their designer names.
  QMenu* File1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* Animation1 = nullptr;
  QAction* CopyImage1 = nullptr;
  QAction* Open1 = nullptr;
  QMenu* Recent1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* Quit1 = nullptr;
  QMenu* History1 = nullptr;
  QAction* Back1 = nullptr;
  QAction* Forward1 = nullptr;
  QAction* Reset1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* LivePreview1 = nullptr;
  QAction* ZoomIn1 = nullptr;
  QAction* ZoomOut1 = nullptr;
  QAction* ActualSize1 = nullptr;
  QAction* FitWindow1 = nullptr;
  QAction* Style1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* About1 = nullptr;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The layout (tform1.cpp): every control at its laid-out place, and the order of the tab key.
  void buildControls();
  // The window's laid-out outer size and place, where the screen has room for them.
  void placeOnScreen();
  // Runs a command; an error it raises ends it and is shown in the error box. The keyboard
  // comes back to the control that had it, whatever dialogs the command showed.
  void runCommand(const std::function<void()>& command);
  // The fields' texts, the choice and the style as they stand.
  Recipe currentRecipe() const;
  // Puts a recipe in the fields, the choice and the style window, drawing nothing.
  void fillFields(const Recipe& recipe);
  // The history's step: the recipe in the fields, drawn (the model makes no step of it).
  void drawRecalled(const Recipe& recipe);
  // The angle caption as a drawing sets it.
  void showCaption(const std::string& caption);
  // After "draw" painted the model's picture (all of it or up to a stop): shown, and told of.
  void showDrawn(const Recipe& recipe);
  // On a screen of a device pixel ratio above 1, the drawing made again at its pixels and shown
  // once it is made (the picture is shown scaled until then).
  void showSharp();
  void showSharpDrawn(const std::shared_ptr<Picture>& sharp);
  // Export and Copy need a picture.
  void updateCommands();
  // The title: the application title, then the name of the file last saved, exported or opened.
  void showFileInTitle(const QString& path);

  // The menus (menus.cpp).
  void buildMenus();
  void updateRecentMenu();

  // Settings written as a command changes them (window_settings.h). Where they cannot be, the
  // status line says so once, and keeps saying it until they can be again.
  void store(const std::function<void(QSettings&)>& change);
  void noteSettings(bool stored);
  // The line under the window shows while the live preview is on or it has a note.
  void updateStatusLine();

  // The menus' commands (commands.cpp).
  void addRecent(const QString& path);
  // Opens a file of the recent list; one that no longer opens leaves the list.
  void openRecent(const QString& path);
  // A file dragged onto a field is opened as one dropped anywhere on the window: the field's
  // event filter gives it here (true where it was taken); dragged text stays the field's.
  bool takeFileDrop(QEvent* event);
  void startDrag();
  void showAbout();

  // The live preview (live_preview.cpp): after a change, a short pause, then a drawing off the
  // interface thread when every field reads.
  void connectLivePreview();
  void setLivePreview(bool on);
  void scheduleLiveDrawing();
  void drawLive();
  void showLiveResult(const std::shared_ptr<LiveResult>& result);
  void markField(QLineEdit* bad);

  // The fields' steps by keys and wheel (field_steps.cpp): true where the event stepped the field
  // (or is to reach the window's shortcut).
  void connectFieldSteps();
  bool stepField(QLineEdit* field, QEvent* event);

  // The zoom (zoom.cpp). Scroll bars only where the laid-out controls do not fit.
  void updateScrollBars();
  // The control that has the keyboard scrolled into view, after a zoom and whenever the keyboard
  // moves to another.
  void showFocused();

  // Assistive technology (accessibility.cpp): names and roles, so that each field says what it
  // holds, and after a drawing what the picture shows and a word that it changed.
  void describeForAssistiveTechnology();
  void describeDrawing();

  std::array<QLineEdit*, fieldCount> edits_{};
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  WindowModel model_;
  // Each control's laid-out place and face, for the zoom.
  struct LaidOut {
    QPointer<QWidget> widget;
    QRect geometry;
    QFont face;
    int pixelSize;
  };
  std::vector<LaidOut> laidOut_;
  double zoom_ = 1.0;
  QLabel* status_ = nullptr;
  QLabel* settingsNote_ = nullptr;
  int statusLineRoom_ = 0;  // the height the status line added to the window
  QLabel* announcement_ = nullptr;  // the screen readers' word after a drawing
  LiveDrawing live_{[this](std::shared_ptr<LiveResult> result) { showLiveResult(result); }};
  ScreenDrawing screenDrawing_{[this](std::shared_ptr<Picture> sharp) { showSharpDrawn(sharp); }};
  QTimer liveTimer_;
  QPointer<QLineEdit> marked_;
  int wheelRest_ = 0;  // the wheel's turn not yet a whole step
  std::unique_ptr<QTemporaryDir> dragFolder_;
};

}  // namespace goldspiral
