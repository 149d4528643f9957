// The one place where an error that ended a command reaches the user.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <string>

namespace goldspiral {

// A message box modal to the whole program, stop icon, one OK button, the application
// title as its caption, and the message with the closing full stop rule applied. The box always
// fits the screen its parent is on, its button within reach; once it is closed, the parent's
// window is the active one again.
void showErrorBox(QWidget* parent, const std::string& message);
// The same for an error a command raised: a value it quotes from a field (a pasted page of
// digits) is cut with "…", as the renderer's messages cut it.
void showErrorBox(QWidget* parent, const std::exception& error);

// The message of an error as the box shows it.
std::string shownMessage(const std::exception& error);

}  // namespace goldspiral
