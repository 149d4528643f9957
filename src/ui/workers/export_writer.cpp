// The window's exports as requests to the output pipeline.
#include "ui/workers/export_writer.h"

#include "output/output_pipeline.h"

namespace goldspiral {
namespace {

OutputEvents withProgress(const JobProgress& progress) {
  OutputEvents events;
  // The lambda holds progress by reference, so the events live only as long as the caller's
  // JobProgress, which lasts through each writeOutputs call; which output reports is ignored.
  events.progress = [&progress](const Output*, long long done, long long total) { return progress(done, total); };
  return events;
}

}  // namespace

bool writeExport(const ExportRequest& request, const JobProgress& progress) {
  OutputRequest output;
  output.recipe = request.recipe;
  output.size = request.size;
  output.dpi = request.dpi;
  // One output only, its kind mapped from the dialog's type.
  output.outputs = {{outputKindOf(request.type), request.path}};
  return writeOutputs(output, withProgress(progress));
}

bool writeAnimation(const Recipe& start, const Animation& animation, int size, const std::string& path,
                    const JobProgress& progress) {
  // The extension alone picks the video kind; a name with none of them throws before writeOutputs
  // is called.
  const std::optional<OutputKind> kind = videoKindOf(path);
  if (!kind) throw OutputError(path + ": 動画の名前は .webm, .mp4, .gif, .png のどれかで終わります");
  OutputRequest video;
  video.recipe = start;
  video.size = size;
  video.outputs = {{*kind, path}};
  video.animation = animation;
  return writeOutputs(video, withProgress(progress));
}

}  // namespace goldspiral
