// The application title that the taskbar and every error box show, made from the program's
// file name: its directory removed, everything from the first "." on cut off, the first
// character kept as it is and the rest lower-cased.
#pragma once

#include <string>

namespace goldspiral {

std::string applicationTitle(const std::string& programPath);

// The window's title once a file was saved, exported or opened: the application title, a dash,
// and the file's name without its folder ("Goldspiral — spiral.png").
std::string titleWithFile(const std::string& title, const std::string& path);

}  // namespace goldspiral
