// The renderer's progress line on standard error while a long output is written, shown only
// when standard error is a terminal.
#pragma once

#include <string>

namespace goldspiral {

class Progress {
 public:
  explicit Progress(const std::string& what);
  ~Progress();
  void done(long long rows, long long of);

 private:
  std::string what_;
  bool shown_;
  int percent_ = -1;
};

}  // namespace goldspiral
