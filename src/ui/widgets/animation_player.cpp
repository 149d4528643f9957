// The player: a drawing thread filling a short queue of frames, a timer taking them at the
// animation's pace, and the program's keys and clicks watched while it plays.
#include "ui/widgets/animation_player.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <atomic>
#include <algorithm>
#include <optional>
#include <exception>
#include <string>
#include <thread>

#include "drawing/parameters.h"
#include "motion/animation_writer.h"
#include "motion/frame_queue.h"
#include "ui/dialogs/error_box.h"
#include "ui/widgets/picture_view.h"

namespace goldspiral {

struct PlayedFrame {
  int index;
  QImage image;
};

// Draws the frames in order, round and round, as long as the queue takes them.
struct AnimationPlayer::Producer {
  Producer(const Recipe& start, const Animation& animation, int size)
      : plan(start, animation), fps(animation.fps), size(size), queue(framesAhead) {}
  ~Producer() {
    queue.close();
    if (thread.joinable()) thread.join();
  }

  void start() {
    thread = std::thread([this] {
      try {
        for (;;) {
          FrameSource source(plan, size);
          for (int frame = 0; frame < plan.frames(); ++frame) {
            const Picture& picture = source.paint(frame);
            // A copy: the source paints the next frame over the same picture.
            if (!queue.push({frame, imageOf(picture).copy()})) return;
          }
        }
      } catch (const std::exception& e) {
        failure = e.what();
        failed.store(true, std::memory_order_release);
      }
    });
  }

  const FramePlan plan;
  const int fps;
  const int size;
  BoundedQueue<PlayedFrame> queue;
  std::thread thread;
  std::atomic<bool> failed{false};
  std::string failure;  // set before failed
};

AnimationPlayer::AnimationPlayer(QWidget* picture) : QWidget(picture) {
  setObjectName("AnimationPlayer1");
  setAccessibleName(QString::fromUtf8("再生中のアニメーション (キーかクリックで止まります)"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
  picture->installEventFilter(this);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &AnimationPlayer::showNext);
}

AnimationPlayer::~AnimationPlayer() {
  timer_.stop();
  producer_.reset();
  qApp->removeEventFilter(this);
}

void AnimationPlayer::play(const Recipe& start, const Animation& animation, int size) {
  stop();
  auto producer = std::make_unique<Producer>(start, animation, size);
  // The first and last frames' fields read, or nothing plays: as a video's writing checks them.
  const FramePlan& plan = producer->plan;
  const Recipe first = plan.recipe(0), last = plan.recipe(plan.frames() - 1);
  readParameters(first.fields, first.numbered);
  readParameters(last.fields, last.numbered);
  producer_ = std::move(producer);
  producer_->start();
  frameShown_ = -1;
  framesShown_ = 0;
  swallowing_ = false;
  qApp->installEventFilter(this);
  clock_.start();
  nextDueMs_ = 0;
  timer_.start(0);
}

void AnimationPlayer::stop() {
  timer_.stop();
  if (!producer_) return;
  producer_.reset();
  hide();
  frame_ = QImage();
  // The key or click that stopped the play is swallowed whole (a shortcut's override, then its
  // press), and the watch ends once that input has been dealt with.
  swallowing_ = true;
  QTimer::singleShot(0, this, [this] {
    swallowing_ = false;
    if (!producer_) qApp->removeEventFilter(this);
  });
}

void AnimationPlayer::showNext() {
  if (!producer_) return;
  std::optional<PlayedFrame> next = producer_->queue.tryPop();
  if (!next) {
    if (producer_->failed.load(std::memory_order_acquire)) {
      const std::string failure = producer_->failure;
      stop();
      showErrorBox(window(), failure);
      return;
    }
    timer_.start(5);  // the drawing is behind: the frame on show stays a little longer
    return;
  }
  frame_ = std::move(next->image);
  frameShown_ = next->index;
  ++framesShown_;
  if (!isVisible()) {
    setGeometry(parentWidget()->rect());
    raise();
    show();
  }
  update();
  // The next frame is due one frame's time after this one was (the last one's held frames too).
  const FramePlan& plan = producer_->plan;
  const double oneFrame = 1000.0 / producer_->fps;
  const bool lastFrame = frameShown_ == plan.frames() - 1;
  nextDueMs_ = std::max(nextDueMs_, double(clock_.elapsed())) + oneFrame * (lastFrame ? 1 + plan.heldFrames() : 1);
  timer_.start(std::max(0, static_cast<int>(nextDueMs_ - double(clock_.elapsed()))));
}

void AnimationPlayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (size() != frame_.size()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (frame_.isNull()) painter.fillRect(rect(), palette().window());
  else painter.drawImage(rect(), frame_);
}

bool AnimationPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  if (!playing() && !swallowing_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taken as the widget's own key, so that no shortcut runs; its press stops the play.
      event->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      stop();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace goldspiral
