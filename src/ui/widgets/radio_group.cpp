// The choice group: items stacked evenly under the caption.
#include "ui/widgets/radio_group.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace goldspiral {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  buttons_.setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->installEventFilter(this);
    buttons_.addButton(button, i);
  }
  connect(&buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (!checked) return;
    updateTabStop();
    if (!building_) emit selectionChanged(id);
  });
  updateTabStop();
  layOutItems();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  layOutItems();
}

void RadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) layOutItems();
}

// The caption keeps its height however small the group is drawn (the style does not shrink it
// below its least), so the items take their places from what the style leaves below it, never
// from fixed offsets: at any size and zoom they stay inside the frame, under the caption.
void RadioGroup::layOutItems() {
  if (count() == 0) return;
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect room = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  const int indent = std::min(fontMetrics().height() / 4, room.width() / 8);
  const int slot = room.height() / count();
  const int rest = room.height() - slot * count();  // shared out above the first item and below the last
  for (int i = 0; i < count(); ++i)
    item(i)->setGeometry(room.left() + indent, room.top() + rest / 2 + i * slot, std::max(0, room.width() - indent), slot);
}

void RadioGroup::setItemIndex(int index) {
  building_ = true;
  if (QAbstractButton* button = buttons_.button(index)) button->setChecked(true);
  building_ = false;
}

void RadioGroup::updateTabStop() {
  const int stop = itemIndex() >= 0 ? itemIndex() : 0;
  for (int i = 0; i < count(); ++i) item(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : key == Qt::Key_Down || key == Qt::Key_Right ? 1 : 0;
  const int from = buttons_.id(qobject_cast<QAbstractButton*>(watched));
  if (step == 0 || from < 0) return QGroupBox::eventFilter(watched, event);
  QRadioButton* next = item((from + step + count()) % count());
  next->setFocus(Qt::OtherFocusReason);
  next->setChecked(true);  // a move to the selected item itself (one item) changes nothing
  return true;
}

}  // namespace goldspiral
