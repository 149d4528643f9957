// Work off the interface thread where only the newest request matters (the live preview's
// drawings, the picture at the screen's pixels): one runs at a time, a request made meanwhile
// waits in place of any that waited before it, and a result already out of date when it is done
// is dropped, so that the interface thread only ever sees the newest.
#pragma once

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <optional>
#include <utility>

namespace goldspiral {

template <typename Request, typename Result>
class NewestRequestWorker {
 public:
  // Runs on a worker thread, one request at a time.
  using Work = std::function<Result(Request request)>;
  // Runs on the interface thread with the newest request's result.
  using Done = std::function<void(Result result)>;

  NewestRequestWorker(Work work, Done done) : work_(std::move(work)), done_(std::move(done)) {
    QObject::connect(&watcher_, &QFutureWatcherBase::finished, [this] { finished(); });
  }
  ~NewestRequestWorker() { watcher_.waitForFinished(); }
  NewestRequestWorker(const NewestRequestWorker&) = delete;
  NewestRequestWorker& operator=(const NewestRequestWorker&) = delete;

  void request(Request request) {
    if (running_) {
      pending_ = std::move(request);
      return;
    }
    start(std::move(request));
  }
  // Nothing asked for so far reaches done.
  void cancel() {
    pending_.reset();
    wanted_ = false;
  }
  bool busy() const { return running_; }

 private:
  void start(Request request) {
    running_ = true;
    wanted_ = true;
    watcher_.setFuture(QtConcurrent::run([work = work_, request = std::move(request)]() mutable {
      return work(std::move(request));
    }));
  }

  void finished() {
    running_ = false;
    Result result = watcher_.result();
    if (pending_) {
      Request next = std::move(*pending_);
      pending_.reset();
      start(std::move(next));
      return;  // this result is already out of date
    }
    if (!wanted_) return;
    wanted_ = false;  // before done, which may ask again
    done_(std::move(result));
  }

  Work work_;
  Done done_;
  QFutureWatcher<Result> watcher_;
  std::optional<Request> pending_;
  bool running_ = false;
  bool wanted_ = false;  // the running request is still the one to hand on
};

}  // namespace goldspiral
