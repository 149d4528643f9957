// The newest-request worker: only the newest request's result is handed on, requests made while
// one runs collapse into the last of them, and a cancel drops what was asked for.
#include <gtest/gtest.h>

#include <QTest>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "ui/workers/newest_request_worker.h"

namespace goldspiral::testing {
namespace {

// A piece of work that waits until the test lets it go, and notes which requests ran.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  std::vector<int> ran;

  int run(int request) {
    std::unique_lock lock(mutex);
    ran.push_back(request);
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
    return request * 10;
  }
  void waitUntilRunning(std::size_t count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return ran.size() >= count; });
  }
  void letGo() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

TEST(NewestRequestWorker, OnlyTheNewestOfTheRequestsMadeMeanwhileIsRunAndHandedOn) {
  Gate gate;
  std::vector<int> done;
  NewestRequestWorker<int, int> worker([&](int r) { return gate.run(r); }, [&](int result) { done.push_back(result); });
  worker.request(1);
  gate.waitUntilRunning(1);
  worker.request(2);
  worker.request(3);
  EXPECT_TRUE(worker.busy());
  gate.letGo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !done.empty() && !worker.busy(); }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(done, std::vector<int>{30});  // 1 was out of date when it ended; 2 never ran
  EXPECT_EQ(gate.ran, (std::vector<int>{1, 3}));
}

TEST(NewestRequestWorker, ACancelDropsWhatWasAskedForAndAskingAgainIsHeard) {
  Gate gate;
  std::vector<int> done;
  NewestRequestWorker<int, int>* self = nullptr;
  NewestRequestWorker<int, int> worker([&](int r) { return gate.run(r); }, [&](int result) {
    done.push_back(result);
    if (result == 40) self->request(5);  // asked again from done: heard too
  });
  self = &worker;
  worker.request(1);
  gate.waitUntilRunning(1);
  worker.request(2);
  worker.cancel();
  gate.letGo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.busy(); }, 5000));
  QTest::qWait(50);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(gate.ran, std::vector<int>{1});

  worker.request(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 5000));
  EXPECT_EQ(done, (std::vector<int>{40, 50}));
}

}  // namespace
}  // namespace goldspiral::testing
