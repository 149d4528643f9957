// Threads kept from one piece of work to the next, for work shared out in parts: starting three
// threads and joining them takes some tens of microseconds, as long as a small drawing takes to
// paint, where waking kept ones takes 15 to 20 and finding them awake less than one.
//
// A thread can wake late, its core given to other work for a while: then a part it has not
// begun is taken by a thread that has finished its own, and the round does not wait for it.
//
// A crew serves one thread: run is not called from two threads at once, nor from a part.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace goldspiral {

class Crew {
 public:
  // The most parts a round can have.
  static constexpr int mostParts = 24;

  Crew() = default;
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;
  ~Crew() {
    stopping_.store(true, std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Runs part(k) once for each k = 0 … parts - 1 (parts at most mostParts): part 0 on the
  // calling thread, and each other on a thread of the crew's, made the first time it is needed,
  // unless a thread done with its own part takes it first. Returns when every part has run, and
  // then rethrows the exception of the lowest-numbered part that threw (the others' are dropped).
  void run(int parts, const std::function<void(int)>& part) {
    if (parts <= 0) return;
    if (parts > mostParts) throw std::invalid_argument("a crew's round has at most 24 parts");
    while (static_cast<int>(threads_.size()) < parts - 1) {
      const int k = static_cast<int>(threads_.size()) + 1;
      threads_.emplace_back([this, k, seen = round_.load(std::memory_order_relaxed)] { serve(k, seen); });
    }
    part_ = &part;
    failed_.assign(static_cast<std::size_t>(parts), nullptr);
    unfinished_.store(parts, std::memory_order_relaxed);
    const std::uint32_t round = round_.load(std::memory_order_relaxed) + 1;
    // Part 0 is the caller's from the start.
    claims_.store(std::uint64_t{round} << 32 | std::uint64_t(parts) << 24 | 1, std::memory_order_release);
    round_.store(round, std::memory_order_release);
    if (parts > 1) round_.notify_all();
    runPart(0);
    work(0, round);
    for (int left; (left = unfinished_.load(std::memory_order_acquire)) != 0;) unfinished_.wait(left, std::memory_order_acquire);
    part_ = nullptr;
    for (const std::exception_ptr& failure : failed_)
      if (failure) std::rethrow_exception(failure);
  }

 private:
  // Thread k: waits for each round and works in it.
  void serve(int k, std::uint32_t seen) {
    for (;;) {
      round_.wait(seen, std::memory_order_acquire);
      seen = round_.load(std::memory_order_acquire);
      if (stopping_.load(std::memory_order_relaxed)) return;
      work(k, seen);
    }
  }

  // Part `own` of the round if no thread has begun it, then every part not yet begun, while the
  // round lasts.
  void work(int own, std::uint32_t round) {
    if (claim(round, own)) runPart(own);
    for (int k; (k = unclaimed(round)) >= 0;)
      if (claim(round, k)) runPart(k);
  }

  // The claims word: the round in its top 32 bits, its number of parts in the next 8, and a bit
  // for each part begun in the low 24.
  static int partsIn(std::uint64_t claims) { return static_cast<int>(claims >> 24 & 0xFF); }

  // Marks part k of the round begun; false where it was, where the round has no part k, or where
  // the round is another.
  bool claim(std::uint32_t round, int k) {
    std::uint64_t claims = claims_.load(std::memory_order_acquire);
    for (;;) {
      if (claims >> 32 != round || k >= partsIn(claims) || (claims >> k & 1) != 0) return false;
      if (claims_.compare_exchange_weak(claims, claims | std::uint64_t{1} << k, std::memory_order_acq_rel,
                                        std::memory_order_acquire))
        return true;
    }
  }

  // The first part of the round no thread has begun, or -1.
  int unclaimed(std::uint32_t round) const {
    const std::uint64_t claims = claims_.load(std::memory_order_acquire);
    if (claims >> 32 != round) return -1;
    const std::uint32_t open = ~static_cast<std::uint32_t>(claims) & ((std::uint32_t{1} << partsIn(claims)) - 1);
    return open == 0 ? -1 : __builtin_ctz(open);
  }

  // Part k, claimed: the round cannot end before the part counts itself finished, so what run
  // set for it holds until then. Nothing of the part's is held after: its failure, if any, is the
  // crew's alone, so that it is gone when the caller is done with it.
  void runPart(int k) {
    try {
      (*part_)(k);
    } catch (...) {
      failed_[static_cast<std::size_t>(k)] = std::current_exception();
    }
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_one();
  }

  const std::function<void(int)>* part_ = nullptr;
  std::vector<std::exception_ptr> failed_;  // each part's, written by the thread that ran it
  std::atomic<std::uint64_t> claims_{0};
  std::atomic<int> unfinished_{0};
  std::atomic<std::uint32_t> round_{0};
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace goldspiral
