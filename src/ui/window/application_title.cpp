// The application title from the program's file name.
#include "ui/window/application_title.h"

#include <cctype>

namespace goldspiral {

// Only the first character keeps its case: "/opt/GOLDSPIRAL.x86" loses its folder, then everything
// from the first ".", and becomes "Goldspiral".
std::string applicationTitle(const std::string& programPath) {
  // Without a '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is kept.
  std::string name = programPath.substr(programPath.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

std::string titleWithFile(const std::string& title, const std::string& path) {
  // A path without '/' is kept whole, as above.
  return title + " \u2014 " + path.substr(path.find_last_of('/') + 1);
}

}  // namespace goldspiral
