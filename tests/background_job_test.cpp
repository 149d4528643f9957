// Long work off the interface thread: its answer, its cancel, its errors, and the window kept
// painting meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "errors/user_error.h"
#include "ui/workers/background_job.h"

namespace goldspiral::testing {
namespace {

using namespace std::chrono_literals;

// Keeps reporting progress until told to stop or until `limit` passes.
bool untilCancelled(const JobProgress& progress, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (long long step = 0; std::chrono::steady_clock::now() < end; ++step) {
    if (!progress(step % 100, 100)) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

QProgressDialog* shownProgressDialog() {
  return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
}

TEST(BackgroundJob, AQuickJobGivesItsAnswerWithoutADialog) {
  bool dialogSeen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] { dialogSeen |= shownProgressDialog() != nullptr; });
  watch.start(5);
  std::thread::id ranOn;
  EXPECT_TRUE(runInBackground(nullptr, "quick", [&](const JobProgress& progress) {
    ranOn = std::this_thread::get_id();
    return progress(1, 1);
  }));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(dialogSeen);
}

TEST(BackgroundJob, ALongJobShowsItsProgressAndTheInterfaceThreadKeepsTurning) {
  int turns = 0;
  int highest = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    ++turns;
    if (QProgressDialog* dialog = shownProgressDialog()) highest = std::max(highest, dialog->value());
  });
  watch.start(10);
  EXPECT_TRUE(runInBackground(nullptr, "long", [](const JobProgress& progress) {
    for (int done = 0; done <= 100; ++done) {
      if (!progress(done, 100)) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }));
  EXPECT_GT(turns, 30);  // about 100 turns of 10 ms in a job of a second
  EXPECT_GT(highest, 500);  // the dialog counts in thousandths
}

// A job that takes a while to stop after the cancel: the dialog says that it is stopping until
// the job has, with no button left to press.
TEST(BackgroundJob, CancelStopsTheJobAndTheAnswerSaysSo) {
  bool clicked = false;
  bool stoppingShown = false;
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    QProgressDialog* dialog = shownProgressDialog();
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (!clicked) {
      clicked = true;
      dialog->cancel();
    } else if (dialog->labelText() == QString::fromUtf8("キャンセルしています…") &&
               dialog->findChild<QPushButton*>() == nullptr) {
      stoppingShown = true;
    }
  });
  press.start(20);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(runInBackground(nullptr, "cancelled", [](const JobProgress& progress) {
    const bool ran = untilCancelled(progress, 20s);
    std::this_thread::sleep_for(400ms);  // the step it was in when told
    return ran;
  }));
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(stoppingShown);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
  EXPECT_EQ(shownProgressDialog(), nullptr);
}

TEST(BackgroundJob, AnErrorOfTheJobIsRaisedOnTheInterfaceThread) {
  try {
    runInBackground(nullptr, "failing", [](const JobProgress&) -> bool {
      throw UserError("ストリームへの書き込みエラー");
    });
    FAIL() << "the job's error was lost";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
  }
}

}  // namespace
}  // namespace goldspiral::testing
