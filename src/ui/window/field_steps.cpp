// Form1's fields stepped by the keyboard and the wheel: Up and Down by one, Page Up and Page Down
// by ten, a notch of the wheel by one, in the form the integer was written in; a field that holds
// no integer is left to its own keys.
#include <QKeyEvent>
#include <QWheelEvent>

#include "drawing/field_conversion.h"
#include "ui/window/tform1.h"

namespace goldspiral {
namespace {

constexpr int wheelNotch = 120;  // the angle, in eighths of a degree, of one notch of a wheel

int keyStep(const QKeyEvent& key) {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return 0;
  switch (key.key()) {
    case Qt::Key_Up: return 1;
    case Qt::Key_Down: return -1;
    case Qt::Key_PageUp: return 10;
    case Qt::Key_PageDown: return -10;
    default: return 0;
  }
}

}  // namespace

void TForm1::connectFieldSteps() {
  for (QLineEdit* e : edits_) e->installEventFilter(this);
}

bool TForm1::stepField(QLineEdit* field, QEvent* event) {
  int step = 0;
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // On X11 a field takes Ctrl+E as the end of its line; here it is the export's.
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_E)) return false;
      event->ignore();
      return true;
    }
    case QEvent::KeyPress:
      step = keyStep(*static_cast<QKeyEvent*>(event));
      break;
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      if (wheel->modifiers() != Qt::NoModifier || !parseField(field->text().toStdString())) {
        wheelRest_ = 0;
        return false;  // the scroll area's
      }
      // Fine wheels and touchpads send parts of a notch: they add up to steps.
      wheelRest_ += wheel->angleDelta().y();
      step = wheelRest_ / wheelNotch;
      wheelRest_ %= wheelNotch;
      if (step == 0) return true;
      break;
    }
    default:
      return false;
  }
  if (step == 0) return false;
  const std::optional<std::string> stepped = steppedField(field->text().toStdString(), step);
  if (!stepped) return false;
  // Typed over the whole text, so that Ctrl+Z in the field brings the old text back.
  field->selectAll();
  field->insert(QString::fromStdString(*stepped));
  scheduleLiveDrawing();
  return true;
}

}  // namespace goldspiral
