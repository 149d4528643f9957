// 再生: an animation played in the picture's place, over and over at its pace, until any key or
// click. Its frames are drawn on a thread of their own a few ahead of the timer that shows them,
// so the window stays responsive; the picture underneath, and everything else, stays as it was.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "motion/animation.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

class AnimationPlayer : public QWidget {
 public:
  // Covers `picture` (and follows its size) while it plays; hidden otherwise.
  explicit AnimationPlayer(QWidget* picture);
  ~AnimationPlayer() override;

  // Starts playing frames of `size` pixels a side, shown at the picture's size. Throws the
  // drawing's errors and AnimationError where the animation cannot be made (checked before
  // anything is shown, as a video's writing checks it).
  void play(const Recipe& start, const Animation& animation, int size);
  // The picture underneath shows again.
  void stop();
  bool playing() const { return producer_ != nullptr; }

  // What is on show: its frame number in the animation, and how many frames were shown so far.
  int frameShown() const { return frameShown_; }
  long long framesShown() const { return framesShown_; }
  const QImage& frame() const { return frame_; }

  // The frames at most drawn ahead of the one on show.
  static constexpr int framesAhead = 4;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showNext();

  struct Producer;
  std::unique_ptr<Producer> producer_;
  QTimer timer_;
  QElapsedTimer clock_;
  double nextDueMs_ = 0;
  QImage frame_;
  int frameShown_ = -1;
  long long framesShown_ = 0;
  bool swallowing_ = false;  // the input that stopped the play goes no further
};

}  // namespace goldspiral
