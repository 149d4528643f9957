// The table of output kinds.
#include "output/output_kinds.h"

#include "drawing/output_limits.h"
#include "encode/banded_output.h"
#include "output/output_writers.h"

namespace goldspiral {

// The pictures are painted in bands once a whole one would not fit in memory; the documents are
// drawn from the record, which is small at any size. A video holds each frame whole while it is
// made and encoded.
constexpr std::array<OutputKindInfo, outputKindCount> outputKinds{{
    {OutputKind::Bmp, "BMP", ".bmp", OutputSource::Picture, maxBmpSize, false, bandedFromSize, {}, &bmpWriter},
    {OutputKind::Png, "PNG", ".png", OutputSource::Picture, maxPictureSize, false, bandedFromSize, {}, &pngWriter},
    {OutputKind::Svg, "SVG", ".svg", OutputSource::Record, maxPictureSize, false, 0, {}, &svgWriter},
    {OutputKind::Pdf, "PDF", ".pdf", OutputSource::Record, maxPictureSize, false, 0, {}, &pdfWriter},
    {OutputKind::Dxf, "DXF", ".dxf", OutputSource::Record, maxPictureSize, false, 0, {}, &dxfWriter},
    {OutputKind::WebM, "WebM", extensionOf(VideoFormat::WebM), OutputSource::Animation, maxVideoSize,
     needsEvenSize(VideoFormat::WebM), 0, VideoFormat::WebM, &videoWriter},
    {OutputKind::Mp4, "MP4", extensionOf(VideoFormat::Mp4), OutputSource::Animation, maxVideoSize,
     needsEvenSize(VideoFormat::Mp4), 0, VideoFormat::Mp4, &videoWriter},
    {OutputKind::Gif, "GIF", extensionOf(VideoFormat::Gif), OutputSource::Animation, maxVideoSize,
     needsEvenSize(VideoFormat::Gif), 0, VideoFormat::Gif, &videoWriter},
    {OutputKind::AnimatedPng, "animated PNG", extensionOf(VideoFormat::Apng), OutputSource::Animation, maxVideoSize,
     needsEvenSize(VideoFormat::Apng), 0, VideoFormat::Apng, &videoWriter},
}};

// Every row sits at its own kind's place, so infoOf needs no search.
static_assert([] {
  for (std::size_t i = 0; i < outputKindCount; ++i)
    if (static_cast<std::size_t>(outputKinds[i].kind) != i) return false;
  return true;
}());

OutputKind outputKindOf(VideoFormat format) {
  for (const OutputKindInfo& info : outputKinds)
    if (info.source == OutputSource::Animation && info.video == format) return info.kind;
  return OutputKind::WebM;  // every encoding has its row
}

std::optional<OutputKind> videoKindOf(const std::string& path) {
  if (const std::optional<VideoFormat> format = videoFormatOf(path)) return outputKindOf(*format);
  return std::nullopt;
}

}  // namespace goldspiral
