// A percentage rewritten in place on the terminal.
#include "cli/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "errors/shown_text.h"

namespace goldspiral {

// The name is shown as every message shows a name: no byte of it reaches the terminal raw.
Progress::Progress(const std::string& what) : what_(oneLine(what)), shown_(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
  if (shown_ && percent_ >= 0) std::fputs("\n", stderr);
}

void Progress::done(long long rows, long long of) {
  if (!shown_) return;
  const int percent = static_cast<int>(rows * 100 / std::max(of, 1ll));
  if (percent == percent_) return;
  percent_ = percent;
  std::fprintf(stderr, "\rgoldspiral-render: writing %s: %3d%%", what_.c_str(), percent);
  std::fflush(stderr);
}

}  // namespace goldspiral
