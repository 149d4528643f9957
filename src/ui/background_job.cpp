// A job on a worker thread, watched from the interface thread through a progress dialog.
#include "ui/background_job.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace goldspiral {
namespace {

constexpr int pauseBeforeDialogMs = 400;
constexpr int tickMs = 30;
constexpr int dialogSteps = 1000;

}  // namespace

bool runInBackground(QWidget* parent, const QString& title, const BackgroundJob& job) {
  std::atomic<long long> done{0};
  std::atomic<long long> total{0};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  bool answer = false;
  std::exception_ptr error;

  QProgressDialog dialog(title, QStringLiteral("キャンセル"), 0, dialogSteps, parent);
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  dialog.setMinimumDuration(pauseBeforeDialogMs);
  dialog.setValue(0);

  std::thread worker([&] {
    try {
      answer = job([&](long long doneNow, long long totalNow) {
        done.store(doneNow, std::memory_order_relaxed);
        total.store(totalNow, std::memory_order_relaxed);
        return !cancelled.load(std::memory_order_relaxed);
      });
    } catch (...) {
      error = std::current_exception();
    }
    finished.store(true, std::memory_order_release);
  });

  QTimer tick;
  tick.setInterval(tickMs);
  QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
    if (dialog.wasCanceled()) cancelled.store(true, std::memory_order_relaxed);
    const long long of = total.load(std::memory_order_relaxed);
    if (of > 0 && !dialog.wasCanceled()) {
      const long long now = std::min(done.load(std::memory_order_relaxed), of);
      dialog.setValue(static_cast<int>(now * dialogSteps / of));
    }
  });
  tick.start();
  while (!finished.load(std::memory_order_acquire)) {
    // Until the dialog is up nothing holds the window's input back: keys and clicks wait, so no
    // command starts inside this one, while repaints go on.
    const QEventLoop::ProcessEventsFlags flags =
        dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
  }
  worker.join();
  tick.stop();
  if (error) std::rethrow_exception(error);
  return answer;
}

}  // namespace goldspiral
