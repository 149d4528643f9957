// Holding signals back with the thread's signal mask; errno stays what the write left.
#include "files/signal_masks.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace goldspiral {

QuietBrokenPipe::QuietBrokenPipe() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

QuietBrokenPipe::~QuietBrokenPipe() {
  const int saved = errno;
  if (!wasPending_) {
    const timespec now{};
    sigtimedwait(&pipe_, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  errno = saved;
}

HeldStopSignals::HeldStopSignals(bool hold) : held_(hold) {
  if (!held_) return;
  sigset_t stop;
  sigemptyset(&stop);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
  pthread_sigmask(SIG_BLOCK, &stop, &old_);
}

HeldStopSignals::~HeldStopSignals() {
  if (!held_) return;
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  errno = saved;
}

}  // namespace goldspiral
