// Which display server the window can reach, found before Qt tries: Qt aborts when the one it
// picks cannot be reached.
#pragma once

#include <string>

namespace goldspiral {

struct DisplayChoice {
  std::string platform;  // Qt's platform to ask for ("wayland" or "xcb"); empty when none will do
  std::string problem;   // why none will do, in a sentence for the user, in the window's language
};

// From DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR: Wayland where its socket answers and Qt's
// plugin for it is installed, else X where its server answers.
DisplayChoice chooseDisplay(bool waylandPluginInstalled);

}  // namespace goldspiral
