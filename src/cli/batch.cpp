// The batch: one reader that checks each line and hands it on, and a bounded queue that the
// drawing threads take from, so that memory follows the jobs in flight, not the lines.
#include "cli/batch.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/bounded_queue.h"
#include "base/side_by_side.h"
#include "cli/batch_line.h"
#include "cli/options.h"
#include "drawing/animation.h"
#include "motion/animation.h"
#include "errors/shown_text.h"
#include "errors/file_errors.h"
#include "output/output_pipeline.h"

namespace goldspiral {
namespace {

constexpr std::size_t maxSweepPictures = 10000000;

struct Job {
  std::string what;  // "line 5", "ratio=90000": what a failure is reported as
  OutputRequest request;
};

std::string lineNumbered(long number) { return "line " + std::to_string(number); }

// The request of one line, its output names filled from its recipe; throws the line's error.
OutputRequest requestOfLine(const std::string& text) {
  std::vector<std::string> words = splitWords(text);
  // A recipe's command line, as every file holds it, begins with the program's name.
  if (!words.empty() && words.front() == "goldspiral-render") words.erase(words.begin());
  const RenderOptions options = resolveCommandLine(parseCommandLine(words));
  if (options.help || options.version) throw UsageError("--help and --version are not pictures");
  if (!options.batchPath.empty()) throw UsageError("a batch's line cannot hold another --batch");
  if (options.grid) throw UsageError("a batch's line is one picture, not a --grid's contact sheet");
  if (options.trace) throw UsageError("--trace writes to standard output, which a batch's lines share");
  OutputRequest request = requestOf(options);
  for (Output& output : request.outputs) {
    if (output.path == "-") throw UsageError("FILE \"-\" is standard output, which a batch's lines share");
    output.path = filledName(output.path, request.recipe);
  }
  return request;
}

// Where the file a name means is: its absolute path, made plain, hashed; a batch keeps only this.
std::size_t placeOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  return std::hash<std::string>{}(fs::absolute(path, ignored).lexically_normal().string());
}

// Standard error shared by the threads: whole messages, and the progress line between them.
class Report {
 public:
  explicit Report(const MessageOf& messageOf) : messageOf_(messageOf), terminal_(isatty(STDERR_FILENO) == 1) {}
  ~Report() {
    if (shown_) say("\r\033[K");
  }

  // `what` is the line or the picture: "line 5", "ratio=90000".
  void failed(const std::string& what, const std::string& message) {
    const std::lock_guard lock(mutex_);
    ++failed_;
    say(std::string(terminal_ && shown_ ? "\r\033[K" : "") + "goldspiral-render: " + what + ": " + message + "\n");
    shown_ = false;
    progress();
  }
  // The line's error as the renderer words it.
  void failed(const std::string& what, const std::exception& e) {
    if (const auto* user = dynamic_cast<const UserError*>(&e)) return failed(what, messageOf_(*user));
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return failed(what, "out of memory.");
    failed(what, oneLine(e.what()) + ".");
  }
  void drawn() {
    const std::lock_guard lock(mutex_);
    ++drawn_;
    progress();
  }
  bool anyFailed() const {
    const std::lock_guard lock(mutex_);
    return failed_ > 0;
  }

 private:
  // One write each, so that nothing stops a message half-way.
  static void say(const std::string& text) { [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, text.data(), text.size()); }
  void progress() {
    if (!terminal_) return;
    say("\rgoldspiral-render: " + std::to_string(drawn_) + " drawn, " + std::to_string(failed_) + " failed");
    shown_ = true;
  }

  const MessageOf& messageOf_;
  const bool terminal_;
  mutable std::mutex mutex_;
  long drawn_ = 0, failed_ = 0;
  bool shown_ = false;
};

// The lines of the batch, numbered from 1, with the blank ones and the comments left out.
class Lines {
 public:
  explicit Lines(const std::string& path) : path_(path) {
    if (path != "-") {
      file_.open(path, std::ios::binary);
      if (!file_) throw FileError(shownValue(path) + " を開けません (cannot open the file)", errno);
    }
  }
  bool next(long& number, std::string& text) {
    std::istream& in = path_ == "-" ? std::cin : file_;
    while (std::getline(in, text)) {
      ++number_;
      const std::size_t first = text.find_first_not_of(" \t\r");
      if (first == std::string::npos || text[first] == '#') continue;
      number = number_;
      return true;
    }
    if (in.bad())
      throw FileError((path_ == "-" ? std::string("standard input") : shownValue(path_)) + " を読めません (cannot read the file)", errno);
    return false;
  }

 private:
  std::string path_;
  std::ifstream file_;
  long number_ = 0;
};

// The names of a file's every line, by hash, before anything is drawn; false where two lines
// name one file (each such pair reported). Lines that fail are left to the drawing to report.
bool namesAreOwn(const std::string& path, Report& report) {
  std::unordered_map<std::size_t, long> writer;  // the first line to name each place
  Lines lines(path);
  long number = 0;
  std::string text;
  bool own = true;
  while (lines.next(number, text)) {
    std::optional<OutputRequest> request;
    try {
      request = requestOfLine(text);
    } catch (const std::exception&) {
      continue;
    }
    for (const Output& output : request->outputs) {
      const auto [first, added] = writer.emplace(placeOf(output.path), number);
      if (added || first->second == number) continue;
      report.failed(lineNumbered(number), lineNumbered(first->second) + " writes " + shownValue(output.path) + " too");
      own = false;
    }
  }
  return own;
}

// A stopping signal (SIGINT, SIGTERM, SIGHUP) while many pictures are written on many threads:
// every thread holds it back, and one thread waits for it. Then no picture is begun, the ones
// being drawn are cancelled (nothing of them written) and the ones being put in place finish;
// then the signal ends the program as it would have, leaving every file whole.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&stops_);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops_, signal);
    pthread_sigmask(SIG_BLOCK, &stops_, &old_);  // the threads made after this inherit it
    watcher_ = std::thread([this] {
      const timespec tick{0, 50'000'000};
      while (!finished_) {
        const int signal = sigtimedwait(&stops_, nullptr, &tick);
        if (signal <= 0) continue;
        stopping_ = true;
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return busy_ == 0; });
        ::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(signal);
      }
    });
  }
  ~StopSignals() {
    finished_ = true;
    watcher_.join();
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool stopping() const { return stopping_; }
  // A picture begun, unless a signal came; each begun one ends with ended().
  bool begin() {
    const std::lock_guard lock(mutex_);
    if (stopping_) return false;
    ++busy_;
    return true;
  }
  void ended() {
    const std::lock_guard lock(mutex_);
    --busy_;
    idle_.notify_all();
  }

 private:
  sigset_t stops_, old_;
  std::atomic<bool> stopping_ = false, finished_ = false;
  std::mutex mutex_;
  std::condition_variable idle_;
  int busy_ = 0;
  std::thread watcher_;
};

// The drawing threads, each with a face of its own opened once, taking from a bounded queue.
class Workers {
 public:
  Workers(int jobs, Report& report) : queue_(static_cast<std::size_t>(jobs) * 2) {
    for (int t = 0; t < jobs; ++t)
      threads_.emplace_back([this, &report, jobs] {
        const SideBySide alongside(jobs);
        TextPainter text;
        OutputEvents events;
        events.progress = [this](const Output*, long long, long long) { return !signals_.stopping(); };
        while (std::optional<Job> job = queue_.pop()) {
          if (!signals_.begin()) continue;
          try {
            if (writeOutputs(job->request, events, text)) report.drawn();
          } catch (const std::exception& e) {
            report.failed(job->what, e);
          }
          signals_.ended();
        }
      });
  }
  ~Workers() {
    queue_.close();
    for (std::thread& thread : threads_) thread.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  void add(Job job) { queue_.push(std::move(job)); }

 private:
  StopSignals signals_;  // before the threads, which inherit its mask
  BoundedQueue<Job> queue_;  // at most twice the threads waiting, so memory follows the jobs in flight
  std::vector<std::thread> threads_;
};

}  // namespace

int runBatch(const std::string& path, int jobs, const MessageOf& messageOf) {
  Report report(messageOf);
  const bool readTwice = path != "-";
  if (readTwice && !namesAreOwn(path, report)) return 1;
  {
    Workers workers(jobs, report);
    std::unordered_map<std::size_t, long> writer;  // standard input's names, by hash
    Lines lines(path);
    long number = 0;
    std::string text;
    while (lines.next(number, text)) {
      Job job{lineNumbered(number), {}};
      try {
        job.request = requestOfLine(text);
        if (!readTwice)
          for (const Output& output : job.request.outputs) {
            const auto [first, added] = writer.emplace(placeOf(output.path), number);
            if (!added && first->second != number)
              throw UsageError(lineNumbered(first->second) + " writes " + shownValue(output.path) + " too");
          }
      } catch (const std::exception& e) {
        report.failed(job.what, e);
        continue;
      }
      workers.add(std::move(job));
    }
  }
  return report.anyFailed() ? 1 : 0;
}

int runSweep(const RenderOptions& options, int jobs, const MessageOf& messageOf) {
  // Each sweep's field texts, step by step, as the frames of its animation have them.
  std::vector<std::vector<std::string>> values;
  for (Animation sweep : options.sweeps) {
    sweep.frames = *options.steps;
    const FramePlan plan(options.recipe, sweep);
    values.emplace_back();
    for (int step = 0; step < *options.steps; ++step) values.back().push_back(plan.recipe(step).fields[sweep.field]);
  }
  std::size_t pictures = 1;
  for (const auto& steps : values) {
    if (pictures > maxSweepPictures / steps.size())
      throw UsageError("--sweep makes more than " + std::to_string(maxSweepPictures) + " pictures: take fewer --steps");
    pictures *= steps.size();
  }
  // The picture's request: the first sweep changes slowest, the last fastest.
  const auto pictureOf = [&](std::size_t index, std::string& what) {
    OutputRequest request = requestOf(options);
    request.animation.reset();  // a video's, read by --from, is no picture's
    for (std::size_t s = values.size(); s-- > 0;) {
      request.recipe.fields[options.sweeps[s].field] = values[s][index % values[s].size()];
      index /= values[s].size();
    }
    what.clear();
    for (const Animation& sweep : options.sweeps) {
      if (!what.empty()) what += ' ';
      what.append(fieldEntryName(sweep.field)).append(1, '=').append(shownValue(request.recipe.fields[sweep.field]));
    }
    for (Output& output : request.outputs) {
      if (output.path == "-") throw UsageError("a sweep writes many pictures, not standard output");
      output.path = filledName(output.path, request.recipe);
    }
    return request;
  };
  // Every name first, so that two pictures of one name are refused before anything is written.
  {
    std::unordered_map<std::size_t, std::string> writer;
    std::string what;
    for (std::size_t i = 0; i < pictures; ++i)
      for (const Output& output : pictureOf(i, what).outputs)
        if (const auto [first, added] = writer.emplace(placeOf(output.path), what); !added)
          throw UsageError("the sweep's pictures " + first->second + " and " + what + " would both be " +
                           shownValue(output.path) + ": name them from the swept fields (--png spiral-{" +
                           fieldEntryName(options.sweeps.back().field) + "}.png)");
  }
  Report report(messageOf);
  {
    Workers workers(jobs, report);
    for (std::size_t i = 0; i < pictures; ++i) {
      Job job;
      job.request = pictureOf(i, job.what);
      workers.add(std::move(job));
    }
  }
  return report.anyFailed() ? 1 : 0;
}

}  // namespace goldspiral
