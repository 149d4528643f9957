// The program's own modules (FFmpeg's, the PDF's, the DXF's), each loaded the first time it is
// needed so that a run that writes none of their files never loads their libraries. A module is
// found at one place relative to the running program, the same in the build tree and once
// installed, so that no setting from outside chooses the code loaded.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

namespace goldspiral {

// A module's table of functions, or why it could not be loaded.
template <class Functions>
struct ProgramModule {
  const Functions* functions = nullptr;
  std::string why;
};

// The module at `place` (relative to the running program's folder), whose C function `entry`
// gives its table. The module stays loaded for the rest of the run.
template <class Functions>
ProgramModule<Functions> loadProgramModule(const std::string& place, const char* entry) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {nullptr, "the program's own folder cannot be found"};
  const std::filesystem::path program(std::string(self, static_cast<std::size_t>(n)));
  const std::string path = (program.parent_path() / place).lexically_normal().string();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, dlerror()};
  void* function = dlsym(handle, entry);
  if (function == nullptr) return {nullptr, path + " has no " + entry};
  return {reinterpret_cast<const Functions* (*)()>(function)(), {}};
}

}  // namespace goldspiral
