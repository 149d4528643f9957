// The names a stopping signal removes. The handler touches only these slots, unlinkat and
// raise: all safe in a signal.
#include "files/signal_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <utility>

namespace goldspiral {
namespace {

// The name lives in a fixed array because the handler cannot allocate. Storing state 2 after
// folder and name are written means the handler reads them only once they are complete.
struct CleanupSlot {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a name
  int folder = -1;
  char name[NAME_MAX + 1];
};
// When all 32 slots are taken, a registration keeps no slot, and its name is not removed on a
// signal.
std::array<CleanupSlot, 32> cleanupSlots;

// Every filled slot's name is unlinked. The default action is then restored and the signal raised
// again, so the process still ends by that signal.
void removeStagedAndStop(int signal) {
  for (CleanupSlot& slot : cleanupSlots)
    if (slot.state.load() == 2) unlinkat(slot.folder, slot.name, 0);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// This runs once per process and installs the handler only for signals still at their default
// action. The full sa_mask blocks other signals while the handler runs.
void installCleanup() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;  // someone else's
      struct sigaction handler {};
      handler.sa_handler = removeStagedAndStop;
      sigfillset(&handler.sa_mask);
      sigaction(signal, &handler, nullptr);
    }
  });
}

}  // namespace

// A name longer than NAME_MAX is not registered. compare_exchange_strong claims a free slot (0 to
// 1), so two threads never fill the same one.
RemovedOnStop::RemovedOnStop(int folder, const std::string& name) {
  if (name.size() > NAME_MAX) return;
  installCleanup();
  for (std::size_t i = 0; i < cleanupSlots.size(); ++i) {
    int free = 0;
    if (!cleanupSlots[i].state.compare_exchange_strong(free, 1)) continue;
    cleanupSlots[i].folder = folder;
    std::memcpy(cleanupSlots[i].name, name.c_str(), name.size() + 1);
    cleanupSlots[i].state.store(2);
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovedOnStop::RemovedOnStop(RemovedOnStop&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

RemovedOnStop& RemovedOnStop::operator=(RemovedOnStop&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

// Setting state to 0 frees the slot. The stale name stays but is ignored.
void RemovedOnStop::release() {
  if (slot_ >= 0) cleanupSlots[static_cast<std::size_t>(slot_)].state.store(0);
  slot_ = -1;
}

}  // namespace goldspiral
