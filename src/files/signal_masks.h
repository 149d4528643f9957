// Signals held back for the length of a write, on the calling thread.
#pragma once

#include <signal.h>

namespace goldspiral {

// Writes to pipes report a reader that has gone as EPIPE, not as a signal that ends the program.
class QuietBrokenPipe {
 public:
  QuietBrokenPipe();
  ~QuietBrokenPipe();  // a SIGPIPE raised meanwhile is taken away, unless it was pending before
  QuietBrokenPipe(const QuietBrokenPipe&) = delete;
  QuietBrokenPipe& operator=(const QuietBrokenPipe&) = delete;

 private:
  sigset_t pipe_, old_;
  bool wasPending_ = false;
};

// SIGINT, SIGTERM and SIGHUP held back while it lives (when hold is true), then delivered.
class HeldStopSignals {
 public:
  explicit HeldStopSignals(bool hold);
  ~HeldStopSignals();
  HeldStopSignals(const HeldStopSignals&) = delete;
  HeldStopSignals& operator=(const HeldStopSignals&) = delete;

 private:
  bool held_;
  sigset_t old_;
};

}  // namespace goldspiral
