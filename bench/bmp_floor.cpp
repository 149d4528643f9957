// The floor of the renderer's default run as a whole process: a program linked with only what a
// BMP needs (the drawing, the raster and its visibility pass, the fonts, the BMP encoder and the
// safe writer; no option parser, no other writer, no module loader), drawing the default picture
// and writing it as a BMP as the renderer does: recorded, painted by visibility, the picture
// itself the file's pixels, staged and put in place.
//   bmp_floor PATH
#include <unistd.h>

#include <string>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "drawing/spiral.h"
#include "encode/bmp.h"
#include "files/safe_writer.h"
#include "visibility/visible_painter.h"

using namespace goldspiral;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const DrawingParameters parameters = readParameters(FieldTexts{}, true);
  RecordingCanvas recorder;
  recorder.reserve(operationsOf(parameters));
  drawSpiral(parameters, recorder, [&](const std::string& caption) { recorder.recordCaption(caption); });
  TextPainter text;
  Picture picture(pictureSize, pictureSize);
  paintVisible(recorder.ops(), picture, text);
  const BmpOverPicture bmp(picture);
  writeFilesSafely({FileToWrite{argv[1], bmp.pieces()}});
  return 0;
}
