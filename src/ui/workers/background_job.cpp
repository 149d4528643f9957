// A job on a worker thread, watched from the interface thread through a progress dialog.
#include "ui/workers/background_job.h"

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
  // Wide enough for its title in the window manager's frame, not only for its bar.
  dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(title) + 240);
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
  // However this function ends, the worker is told to stop and waited for before what it uses goes.
  struct Joiner {
    std::thread& worker;
    std::atomic<bool>& cancelled;
    ~Joiner() {
      if (!worker.joinable()) return;
      cancelled.store(true, std::memory_order_relaxed);
      worker.join();
    }
  } joiner{worker, cancelled};

  QTimer tick;
  tick.setInterval(tickMs);
  QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
    if (dialog.wasCanceled() && !cancelled.load(std::memory_order_relaxed)) {
      cancelled.store(true, std::memory_order_relaxed);
      // The job stops at its next step, which may take a moment: the dialog says so until then,
      // rather than leaving a window that seems to take no input.
      dialog.setCancelButtonText(QString());
      dialog.setLabelText(QStringLiteral("キャンセルしています…"));
      dialog.show();
    }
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
  dialog.hide();
  if (error) std::rethrow_exception(error);
  return answer;
}

}  // namespace goldspiral
