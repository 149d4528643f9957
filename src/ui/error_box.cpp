// The error box.
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

#include "errors/full_stop.h"

namespace goldspiral {

// withFullStop ends the message with a full stop. Plain-text format shows markup-like characters
// literally, and exec blocks every window until OK.
void showErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(withFullStop(message)), QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace goldspiral
