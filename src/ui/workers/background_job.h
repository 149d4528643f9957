// Long work off the interface thread: the job runs on a worker while a progress dialog with a
// cancel button shows how far it has come, and the window goes on repainting. An error the job
// raises comes back to the interface thread, to be shown as any command's.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace goldspiral {

// The job tells how far it has come (done of total, in any unit); the answer is false once the
// user has cancelled, and the job should then stop, leaving nothing behind.
using JobProgress = std::function<bool(long long done, long long total)>;

// A job returns false when it stopped at a cancel; true when it ran to its end.
using BackgroundJob = std::function<bool(const JobProgress& progress)>;

// Runs the job on a worker thread and returns when it has ended. The progress dialog, titled
// `title` and modal over the whole program, comes up only when the job outlasts a short pause,
// so that quick jobs do not flash it; until then the window repaints but takes no input. Returns
// the job's answer; an exception the job threw is thrown again here.
bool runInBackground(QWidget* parent, const QString& title, const BackgroundJob& job);

}  // namespace goldspiral
