// The choice group: items stacked evenly under the caption.
#include "ui/radio_group.h"

namespace goldspiral {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  buttons_.setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    // Items stack 26 pixels apart from y 20, so item 2 sits at y 72. The id is the item's index.
    button->setGeometry(8, 20 + i * 26, 105, 24);
    buttons_.addButton(button, i);
  }
  connect(&buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // idToggled fires for both the unchecked and the checked button; only the checked one is
    // reported. building_ silences changes made by setItemIndex.
    if (checked && !building_) emit selectionChanged(id);
  });
}

void RadioGroup::setItemIndex(int index) {
  building_ = true;
  // An index with no button changes nothing.
  if (QAbstractButton* button = buttons_.button(index)) button->setChecked(true);
  building_ = false;
}

}  // namespace goldspiral
