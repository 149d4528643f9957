// How each kind's file is made from what the pipeline has drawn, over the encoders and the video
// writer. A kind's writer fills in the ways its source uses; the pipeline calls those.
#pragma once

#include <memory>
#include <string>

#include "canvas/paint_op.h"
#include "encode/banded_output.h"
#include "files/bytes.h"
#include "files/streamed_file.h"
#include "fonts/text_layout.h"
#include "motion/animation_writer.h"
#include "motion/video_format.h"
#include "output/output_request.h"
#include "raster/picture.h"
#include "raster/text_painter.h"

namespace goldspiral {

// A file's bytes, in pieces, and what holds them.
struct FileBytes {
  Pieces pieces;
  std::shared_ptr<const void> holder;
};

struct OutputWriter {
  // The file of a picture held whole. A writer that spends the picture (writes its file over the
  // picture's own memory) is called after every other use of it.
  FileBytes (*picture)(Picture& picture, const OutputRequest& request) = nullptr;
  bool spendsPicture = false;
  // The picture painted band by band into its file; false when progress stopped it.
  bool (*bands)(const PaintOps& ops, const OutputRequest& request, TextPainter& text, StreamedFile& file,
                const BandProgress& progress) = nullptr;
  // The document of the recorded 800-pixel figure.
  FileBytes (*document)(const PaintOps& figure, const OutputRequest& request, TextLayout& text) = nullptr;
  // The video of the request's animation, put in place whole; false when progress stopped it.
  bool (*video)(const OutputRequest& request, VideoFormat format, const std::string& path,
                const FrameProgress& progress) = nullptr;
};

extern const OutputWriter bmpWriter, pngWriter, svgWriter, pdfWriter, dxfWriter, videoWriter;

}  // namespace goldspiral
