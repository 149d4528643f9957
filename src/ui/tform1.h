// Form1, the program's only window: the picture on the left, the fields and commands on the right.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "raster/picture.h"
#include "canvas/recording_canvas.h"
#include "raster/text_painter.h"
#include "drawing/parameters.h"
#include "save/recipe.h"
#include "ui/picture_view.h"
#include "ui/radio_group.h"
#include "ui/export_dialog.h"
#include "ui/save_dialog.h"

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
  // Exports the picture as PNG or SVG, with the recipe it was drawn from, as goldspiral-render does.
  void Export1Click();
  // Puts the picture on the clipboard as an image.
  void CopyImage1Click();

  // The picture, absent until the first drawing reaches the canvas.
  const Picture* picture() const { return picture_.get(); }
  // Replaces the save dialog (tests answer it themselves).
  void setSaveDialog(std::unique_ptr<SaveDialog> dialog) { SaveDialog1 = std::move(dialog); }
  const SaveDialog& saveDialog() const { return *SaveDialog1; }
  void setExportDialog(std::unique_ptr<ExportDialog> dialog) { ExportDialog1 = std::move(dialog); }
  // The window's field for a field of the table.
  QLineEdit* edit(Field field) const { return edits_[indexOf(field)]; }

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
  QMenu* File1;
  QAction* SaveAs1;
  QAction* Export1;
  QAction* CopyImage1;

 private:
  // Runs a command; an error it raises ends it and is shown in the error box.
  void runCommand(const std::function<void()>& command);
  // Names and roles for screen readers: each field says what it holds.
  void describeForAssistiveTechnology();
  // The picture, made at the first drawing.
  Picture& ensurePicture();
  // Paints the recorded drawing on the picture and shows it.
  void showRecorded();
  // Creates a field of the table at its place in the layout, with its default text.
  QLineEdit* field(QWidget* parent, Field field, int left, int top, int width);

  std::array<QLineEdit*, fieldCount> edits_{};
  std::unique_ptr<Picture> picture_;
  // Keeps the canvas state from one drawing to the next, as the picture's canvas does.
  RecordingCanvas recorder_;
  std::optional<Recipe> recipe_;  // what the picture was last drawn from
  TextPainter text_;
};

}  // namespace goldspiral
