// The animation dialog of ファイル → アニメーションを書き出す…: what moves (the count growing, one
// field swept, every field tweened to a saved recipe), how many frames at what pace, the size,
// and the video file; 再生 to watch it first, 書き出す to write it.
#pragma once

#include <QSettings>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "drawing/fields.h"
#include "drawing/picture_geometry.h"
#include "motion/animation.h"
#include "motion/video_format.h"

namespace goldspiral {

class AnimationDialog {
 public:
  enum class Action { Play, Write };
  struct Choice {
    Action action = Action::Write;
    Animation::Kind kind = Animation::Kind::Growth;
    Field field = Field::Ratio;  // a sweep's
    std::int32_t from = 90000, to = 99000;
    QString targetPath;  // a tween's: a picture goldspiral wrote
    int frames = Animation{}.frames;  // 0: as the renderer counts them without --frames
    int fps = Animation{}.fps;
    int holdMilliseconds = Animation{}.holdMilliseconds;
    int size = pictureSize;
    VideoFormat format = VideoFormat::WebM;
    QString path;  // the video; its extension gives the format
    bool operator==(const Choice&) const = default;
  };
  virtual ~AnimationDialog() = default;

  // Shows the dialog, modal over parent, with the last choices. A name without a video's
  // extension gets the chosen format's; a name with one gives its format. Nothing on cancel.
  std::optional<Choice> execute(QWidget* parent);

  const Choice& last() const { return last_; }
  void setLast(const Choice& choice) { last_ = choice; }
  // The last choices kept between runs.
  void store(QSettings& settings) const;
  void restore(const QSettings& settings);

 protected:
  // Asks the user, starting from `last`. Tests answer here instead. The real dialog asks before
  // replacing the file a name comes to.
  virtual std::optional<Choice> ask(QWidget* parent, const Choice& last);

 private:
  Choice last_;
};

// The file and format a typed name and a chosen format come to, as the export decides them.
AnimationDialog::Choice videoTarget(AnimationDialog::Choice choice);
// The extension each format is written with (".webm" …).
QString videoExtension(VideoFormat format);

// The animation the choice describes; a tween's target is read as 開く… reads a file (throws
// its errors). Frames, pace and hold as chosen.
Animation animationOf(const AnimationDialog::Choice& choice);

}  // namespace goldspiral
