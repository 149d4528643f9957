// The crew of kept threads: each part once a round, on threads of its own, failures passed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/crew.h"

namespace goldspiral {
namespace {

// Rounds of several sizes, one after another on the same crew: every part runs once, part 0 on
// the calling thread and the others on threads the crew keeps from round to round.
TEST(Crew, RunsEachPartOnceARoundOnThreadsItKeeps) {
  Crew crew;
  std::set<std::thread::id> helpers;
  for (const int parts : {1, 4, 2, 4, 3, 4, 4}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    std::vector<std::thread::id> ran(static_cast<std::size_t>(parts));
    crew.run(parts, [&](int k) {
      ++runs[static_cast<std::size_t>(k)];
      ran[static_cast<std::size_t>(k)] = std::this_thread::get_id();
      // Long enough for the crew's threads to wake and take their own.
      if (k != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    for (int k = 0; k < parts; ++k) EXPECT_EQ(runs[static_cast<std::size_t>(k)], 1) << parts << " parts, part " << k;
    EXPECT_EQ(ran[0], std::this_thread::get_id());
    for (int k = 1; k < parts; ++k)
      if (ran[static_cast<std::size_t>(k)] != std::this_thread::get_id()) helpers.insert(ran[static_cast<std::size_t>(k)]);
  }
  EXPECT_GE(helpers.size(), 1u);
  EXPECT_LE(helpers.size(), 3u);  // at most the three threads made for four parts, kept
}

// A thread that wakes late holds no one up: the caller, done with its own part while the crew's
// threads are still waking (they sleep between rounds), takes parts none of them has begun, and
// every part still runs once.
TEST(Crew, TakesThePartsOfThreadsNotYetAwake) {
  Crew crew;
  int roundsTaken = 0;
  for (int round = 0; round < 50; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the threads go back to sleep
    std::vector<std::atomic<int>> runs(6);
    std::vector<std::thread::id> ran(6);
    crew.run(6, [&](int k) {
      ++runs[static_cast<std::size_t>(k)];
      ran[static_cast<std::size_t>(k)] = std::this_thread::get_id();
      if (k != 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    for (int k = 0; k < 6; ++k) ASSERT_EQ(runs[static_cast<std::size_t>(k)], 1) << "round " << round << ", part " << k;
    roundsTaken += std::count(ran.begin() + 1, ran.end(), std::this_thread::get_id()) > 0;
  }
  EXPECT_GT(roundsTaken, 0) << "the caller never took a part of a thread still asleep";
}

// A part that throws: run rethrows it once every part has finished, and the crew goes on.
TEST(Crew, PassesOnAFailureAfterEveryPartHasFinished) {
  Crew crew;
  for (const int failing : {0, 2}) {
    std::atomic<int> finished = 0;
    EXPECT_THROW(crew.run(4,
                          [&](int k) {
                            if (k == failing) throw std::runtime_error("part failed");
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                            ++finished;
                          }),
                 std::runtime_error);
    EXPECT_EQ(finished, 3) << "part " << failing << " failing";
  }
  std::atomic<int> after = 0;
  crew.run(4, [&](int) { ++after; });
  EXPECT_EQ(after, 4);
}

// A part's failure is the crew's alone once the part has finished: when the caller has caught it
// and the crew has let it go (at the next round), it is gone, not held a moment longer by the
// thread that ran the part. Part 1 fails on a crew's thread after part 0 has finished, so that it
// is the round's last, over and over: a crew that held it on did so about once in ten thousand
// rounds.
struct Counted {
  Counted() { ++alive; }
  Counted(const Counted&) { ++alive; }
  ~Counted() { --alive; }
  static inline std::atomic<int> alive = 0;
};

TEST(Crew, AFailureIsGoneOnceTheCallerIsDoneWithIt) {
  Crew crew;
  int heldOn = 0;
  for (int round = 0; round < 20000 && heldOn == 0; ++round) {
    std::atomic<bool> begun = false;
    try {
      crew.run(2, [&](int k) {
        if (k == 0) {
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (!begun && std::chrono::steady_clock::now() < until) std::this_thread::yield();
          return;
        }
        begun = true;
        throw Counted();
      });
      ADD_FAILURE() << "round " << round << ": the failure was not passed on";
    } catch (const Counted&) {
    }
    crew.run(1, [](int) {});  // lets the last round's failure go
    heldOn += Counted::alive != 0;
    while (Counted::alive != 0) std::this_thread::yield();
  }
  EXPECT_EQ(heldOn, 0) << "a failure outlived its round on the thread that ran its part";
}

}  // namespace
}  // namespace goldspiral
