// Threads kept from one piece of work to the next, for work shared out in parts: starting three
// threads and joining them takes some tens of microseconds, as long as a small drawing takes to
// paint, where waking kept ones takes a few.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace goldspiral {

class Crew {
 public:
  Crew() = default;
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;
  ~Crew() {
    for (std::jthread& thread : threads_) thread.request_stop();
    // The threads are joined as they go, each woken by its stop.
  }

  // Runs part(k) for k = 0 … parts - 1, part 0 on the calling thread and each other on a thread
  // of the crew's, made the first time it is needed; returns when every part has, and then
  // rethrows the first part's exception that any threw.
  void run(int parts, const std::function<void(int)>& part) {
    while (static_cast<int>(threads_.size()) < parts - 1) {
      const int k = static_cast<int>(threads_.size()) + 1;
      threads_.emplace_back([this, k](std::stop_token stop) { serve(stop, k); });
    }
    {
      const std::lock_guard lock(mutex_);
      part_ = &part;
      parts_ = parts;
      waiting_ = parts - 1;
      failed_.assign(static_cast<std::size_t>(std::max(parts, 1)), nullptr);
      ++round_;
    }
    started_.notify_all();
    try {
      part(0);
    } catch (...) {
      const std::lock_guard lock(mutex_);
      failed_[0] = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return waiting_ == 0; });
    part_ = nullptr;
    for (const std::exception_ptr& failure : failed_)
      if (failure) std::rethrow_exception(failure);
  }

 private:
  // Thread k: waits for each round and runs its part where the round has one.
  void serve(std::stop_token stop, int k) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!started_.wait(lock, stop, [&] { return round_ != seen; })) return;  // stopped
      seen = round_;
      if (k >= parts_) continue;
      const std::function<void(int)>& part = *part_;
      lock.unlock();
      std::exception_ptr failure;
      try {
        part(k);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      failed_[static_cast<std::size_t>(k)] = failure;
      if (--waiting_ == 0) finished_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any started_;
  std::condition_variable finished_;
  const std::function<void(int)>* part_ = nullptr;
  int parts_ = 0, waiting_ = 0;
  std::uint64_t round_ = 0;
  std::vector<std::exception_ptr> failed_;
  std::vector<std::jthread> threads_;  // last: stopped and joined first
};

}  // namespace goldspiral
