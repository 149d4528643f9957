// A captioned group of exclusive choices with an item index, as RadioGroup1 is.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

namespace goldspiral {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  // The selected item, or -1 when none is.
  int itemIndex() const { return buttons_.checkedId(); }
  // Selects an item without announcing it, as the layout does while the window is built.
  void setItemIndex(int index);
  QRadioButton* item(int index) const { return static_cast<QRadioButton*>(buttons_.button(index)); }
  int count() const { return static_cast<int>(buttons_.buttons().size()); }

 signals:
  // The user selected another item, by a click or by an arrow key.
  void selectionChanged(int index);

 protected:
  // The items follow the group's size and caption: they are laid out again whenever either changes.
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Arrow keys inside the group: Up and Left select the previous item, Down and Right the next,
  // wrapping at the ends.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The group is one tab stop: its selected item (the first when none is).
  void updateTabStop();
  // The items stacked evenly in the room the style gives inside the frame, under the caption.
  void layOutItems();

  QButtonGroup buttons_;
  bool building_ = false;
};

}  // namespace goldspiral
