// The frame source, and the two threads of a video's making.
#include "motion/animation_writer.h"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <thread>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/recorded_drawing.h"
#include "motion/frame_queue.h"
#include "motion/video_encoder.h"
#include "motion/video_format.h"
#include "motion/video_recipe.h"
#include "recipe/animation_text.h"
#include "raster/picture.h"
#include "raster/raster_canvas.h"
#include "files/streamed_file.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

bool sameOp(const PaintOp& a, const PaintOp& b) {
  return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.colour == b.colour &&
         a.size == b.size && a.text == b.text && a.pen == b.pen && a.penColour == b.penColour && a.brush == b.brush &&
         a.brushColour == b.brushColour && a.exact == b.exact;
}

// The scratch file's bytes into the target, with the animation's text where the format keeps it
// in the file's bytes.
void deliver(const FileDescriptor& scratch, VideoFormat format, const std::string& text, StreamedFile& target) {
  std::vector<std::uint8_t> buffer(1 << 20);
  const std::vector<std::uint8_t> block = metadataBlock(format, text);
  bool first = true;
  for (off_t at = 0;;) {
    const ssize_t got = pread(scratch.get(), buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileWriteError(errno);
    if (got == 0) break;
    at += got;
    std::span<const std::uint8_t> bytes(buffer.data(), static_cast<std::size_t>(got));
    if (first && !block.empty()) {
      const auto place = metadataPlace(format, bytes);
      if (!place) throw VideoError("the encoder wrote a file of another kind");
      target.write(bytes.first(*place));
      target.write(block);
      bytes = bytes.subspan(*place);
    }
    first = false;
    target.write(bytes);
  }
}

}  // namespace

struct FrameSource::State {
  State(const FramePlan& plan, int size) : plan(plan), scale(size), picture(size, size) {}
  const FramePlan& plan;
  DrawingScale scale;
  TextPainter text;
  Picture picture;
  PaintOps last;  // the operations the picture holds
  bool painted = false;
};

FrameSource::FrameSource(const FramePlan& plan, int size)
    : state_(std::make_unique<State>(plan, size)) {}

FrameSource::~FrameSource() = default;

const Picture& FrameSource::paint(int frame) {
  State& s = *state_;
  const Recipe recipe = s.plan.recipe(frame);
  DrawingParameters parameters = readParameters(recipe.fields, recipe.numbered);
  parameters.style = recipe.style;
  RecordingCanvas recorder;
  recordDrawing(parameters, recorder, s.scale);
  const PaintOps& ops = recorder.ops();
  bool continues = s.painted && ops.size() >= s.last.size();
  for (std::size_t i = 0; continues && i < s.last.size(); ++i) continues = sameOp(ops[i], s.last[i]);
  if (continues) {
    // Painting the new operations over the picture of the old is painting them all in order.
    const PaintOps added(ops.begin() + static_cast<std::ptrdiff_t>(s.last.size()), ops.end());
    paintVisible(added, s.picture, s.text, recipe.style.edges);
  } else {
    std::fill(s.picture.pixels.begin(), s.picture.pixels.end(), blankPixelOf(ops, s.picture.width, s.picture.height));
    paintVisible(ops, s.picture, s.text, recipe.style.edges);
  }
  s.last = ops;
  s.painted = true;
  return s.picture;
}

namespace {

bool makeVideo(const Recipe& start, const Animation& animation, int size, VideoFormat format, const std::string& path,
               const FrameProgress& progress) {
  const FramePlan plan(start, animation);
  // The first and last frames' fields are read before anything is made: a bad one fails at once.
  const Recipe first = plan.recipe(0), last = plan.recipe(plan.frames() - 1);
  readParameters(first.fields, first.numbered);
  readParameters(last.fields, last.numbered);

  const std::string text = animationText(start, animation);
  StreamedFile target(path);
  // The muxers go back over what they wrote, so the video is made whole in a file without a
  // name beside the target, then copied into the staged file.
  const FileDescriptor scratch = target.scratchFile();
  VideoEncoder encoder(format, size, animation.fps, text, scratch.get(), start.style.background == Backgrounds::None);

  // Pictures go round: drawn into a spare one, queued, encoded, handed back.
  const int inFlight = framesInFlight(static_cast<std::size_t>(size) * size * sizeof(std::uint32_t));
  BoundedQueue<Picture> ready(inFlight), spare(inFlight);
  for (int i = 0; i < inFlight; ++i) spare.push(Picture(size, size));
  std::exception_ptr drawingFailed;
  std::thread drawer([&] {
    try {
      FrameSource source(plan, size);
      for (int frame = 0; frame < plan.frames(); ++frame) {
        std::optional<Picture> picture = spare.pop();
        if (!picture) break;
        picture->pixels = source.paint(frame).pixels;
        if (!ready.push(std::move(*picture))) break;
      }
    } catch (...) {
      drawingFailed = std::current_exception();
    }
    ready.close();
  });
  const auto stop = [&] {
    spare.close();
    ready.close();
    drawer.join();
  };
  int done = 0;
  bool cancelled = false;
  try {
    while (std::optional<Picture> picture = ready.pop()) {
      encoder.add(*picture);
      ++done;
      if (done == plan.frames())
        for (int held = 0; held < plan.heldFrames(); ++held) encoder.add(*picture);
      if (progress && !progress(done, plan.frames())) {
        cancelled = true;
        break;
      }
      spare.push(std::move(*picture));
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
  if (drawingFailed) std::rethrow_exception(drawingFailed);
  if (cancelled) return false;
  encoder.finish();
  deliver(scratch, format, text, target);
  target.commit();
  return true;
}

}  // namespace

bool writeVideo(const Recipe& start, const Animation& animation, int size, VideoFormat format, const std::string& path,
                const FrameProgress& progress) {
  try {
    return makeVideo(start, animation, size, format, path, progress);
  } catch (const FileWriteError& e) {
    // The encoder writes an unnamed file beside the target: what it could not write, the
    // target could not hold.
    if (!e.file().empty()) throw;
    throw FileWriteError(e.error(), path);
  }
}

}  // namespace goldspiral
