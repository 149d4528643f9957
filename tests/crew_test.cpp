// The crew of kept threads: each part once a round, on threads of its own, failures passed on.
#include <gtest/gtest.h>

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
// the calling thread and the others each on a thread of its own, the same threads kept from
// round to round.
TEST(Crew, RunsEachPartOnceARoundOnThreadsItKeeps) {
  Crew crew;
  std::set<std::thread::id> helpers;
  for (const int parts : {1, 4, 2, 4, 3, 4, 4}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    std::vector<std::thread::id> ran(static_cast<std::size_t>(parts));
    crew.run(parts, [&](int k) {
      ++runs[static_cast<std::size_t>(k)];
      ran[static_cast<std::size_t>(k)] = std::this_thread::get_id();
    });
    for (int k = 0; k < parts; ++k) EXPECT_EQ(runs[static_cast<std::size_t>(k)], 1) << parts << " parts, part " << k;
    EXPECT_EQ(ran[0], std::this_thread::get_id());
    const std::set<std::thread::id> distinct(ran.begin(), ran.end());
    EXPECT_EQ(distinct.size(), ran.size()) << parts << " parts";
    helpers.insert(ran.begin() + 1, ran.end());
  }
  EXPECT_EQ(helpers.size(), 3u);  // the three threads made for four parts, kept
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

}  // namespace
}  // namespace goldspiral
