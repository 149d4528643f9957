// Staged files that have a name, removed if SIGINT, SIGTERM or SIGHUP ends the program before
// they are put in place.
#pragma once

#include <string>

namespace goldspiral {

// Holds a name in a folder for the signal handler while it lives (or until release()). The
// handler is installed the first time, for each signal whose handling is still the default: a
// program that handles one itself keeps its own. At most 32 names are held at once; a name
// beyond them, or one too long, is simply not removed.
class RemovedOnStop {
 public:
  RemovedOnStop() = default;
  // folder must stay open while the name is held.
  RemovedOnStop(int folder, const std::string& name);
  ~RemovedOnStop() { release(); }
  RemovedOnStop(RemovedOnStop&& other) noexcept;
  RemovedOnStop& operator=(RemovedOnStop&& other) noexcept;

  void release();

 private:
  int slot_ = -1;
};

}  // namespace goldspiral
