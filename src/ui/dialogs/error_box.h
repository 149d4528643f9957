// The one place where an error that ended a command reaches the user.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

namespace goldspiral {

// A message box modal to the whole program, stop icon, one OK button, the application
// title as its caption, and the message with the closing full stop rule applied.
void showErrorBox(QWidget* parent, const std::string& message);

}  // namespace goldspiral
