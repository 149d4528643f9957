// The style window (表示 → スタイル…): how the drawing looks beyond its fields — its edges, its
// circles' colours, its arms, its numbers' colour and its background. Not modal: it stays open
// beside the main window, and each change is told at once, as the numbering choice is.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <optional>

#include "drawing/style.h"

namespace goldspiral {

// The arms' count: the arrows step from one Fibonacci number to the next, any count may be typed.
class ArmsBox : public QSpinBox {
 public:
  explicit ArmsBox(QWidget* parent = nullptr);
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
};

class StyleWindow : public QDialog {
  Q_OBJECT

 public:
  // A colour asked for, from `initial`, under the title; nothing on cancel. QColorDialog unless
  // replaced (tests answer it themselves).
  using ColourAsker = std::function<std::optional<Colour>(QWidget* parent, Colour initial, const QString& title)>;

  explicit StyleWindow(QWidget* parent = nullptr);

  const Style& style() const { return style_; }
  // Shows a style (the history's step, an opened file's) without telling of a change.
  void setStyle(const Style& style);
  void setColourAsker(ColourAsker asker) { askColour_ = std::move(asker); }
  // Opens the window beside `beside` (right of it where the screen has room, else left of it),
  // or raises it where it already is.
  void showBeside(const QWidget& beside);

  // The controls, in the order of the tab key.
  QRadioButton *SharpEdges1 = nullptr, *SmoothEdges1 = nullptr;
  QComboBox* Scheme1 = nullptr;
  QPushButton* GradientTo1 = nullptr;
  QComboBox* Map1 = nullptr;
  QListWidget* Colours1 = nullptr;
  QPushButton *AddColour1 = nullptr, *ChangeColour1 = nullptr, *RemoveColour1 = nullptr;
  ArmsBox* Arms1 = nullptr;
  QRadioButton *FieldNumbers1 = nullptr, *ContrastNumbers1 = nullptr;
  QRadioButton *FieldBackground1 = nullptr, *NoBackground1 = nullptr;

 signals:
  // The user changed the style.
  void styleChanged(const Style& style);

 private:
  void showStyle();    // the controls from style_
  void showOffered();  // the controls the scheme uses enabled, the others not
  void change(const std::function<void(Style&)>& edit);  // style_ edited, shown and told of
  void chooseGradientTo();
  void addColour();
  void changeColour();
  void removeColour();

  Style style_;
  ColourAsker askColour_;
  bool showing_ = false;  // the controls set from style_ tell nothing
};

// A colour's swatch, for buttons and lists.
QIcon swatchOf(Colour colour, QSize size);
// A colour map's swatch: its colours from first to last, left to right.
QIcon swatchOf(ColourMap map, QSize size);

}  // namespace goldspiral
