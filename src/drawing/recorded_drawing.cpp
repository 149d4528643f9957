// Recording a drawing.
#include "drawing/recorded_drawing.h"

namespace goldspiral {

void recordDrawing(const DrawingParameters& parameters, RecordingCanvas& recorder, const DrawingScale& scale,
                   const CaptionSink& tell) {
  // The reserve covers the operations already held plus this drawing's, since the new ones are
  // appended.
  recorder.reserve(recorder.ops().size() + operationsOf(parameters));
  drawSpiral(
      parameters, recorder,
      [&](const std::string& caption) {
        // The caption is recorded at the point drawSpiral sets it, after the first circle and
        // before the rest.
        recorder.recordCaption(caption);
        if (tell) tell(caption);
      },
      scale);
}

}  // namespace goldspiral
