// Encoding rows as they come with libpng. As in encodePng, no exception crosses libpng's C
// frames: the sink's failure is kept and libpng stopped by its error, and the frames that
// hold the jump point keep only plain data.
#include "encode/png_stream.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "encode/png.h"
#include "recipe/png_recipe_texts.h"

namespace goldspiral {

// Held behind one pointer so that libpng's error and I/O pointers can reach it from its C
// callbacks, and so that the constructor can free it itself when it fails.
struct PngStream::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_byte> row;
  bool alpha = false;  // RGBA rows, for a style without a background
  std::vector<std::uint8_t> out;  // bytes made and not yet handed on
  Sink sink;
  // A failure cannot be thrown through libpng, so it waits here until the call that made libpng
  // fail has returned.
  std::exception_ptr failure;     // the sink's, rethrown once libpng has let go
  char error[256] = "";
};

namespace {

// 1 << 20 = 1048576 bytes: every handoff from append is at least this long, and only the last one,
// from flush, can be shorter.
constexpr std::size_t flushBytes = std::size_t{1} << 20;

void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngStream::State*>(png_get_error_ptr(png));
  std::strncpy(state->error, message != nullptr ? message : "", sizeof state->error - 1);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Errors from both the insert and the sink are caught and kept in failure; png_error then jumps
// back to whichever of writeHeader, writeRow or writeEnd set the jump point.
void append(png_structp png, png_bytep data, png_size_t size) {
  auto* state = static_cast<PngStream::State*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    state->out.insert(state->out.end(), data, data + size);
    if (state->out.size() >= flushBytes) {
      state->sink(state->out);
      state->out.clear();
    }
  } catch (...) {
    state->failure = std::current_exception();
    appended = false;
  }
  if (!appended) png_error(png, "the file could not be written");
}

// Each libpng step sets its own jump point in its own plain frame, because the jump can only
// return to a frame that is still running.
bool writeHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_uint_32 perMetre,
                 png_textp texts, int textCount, bool alpha, void* io) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, io, append, nullptr);
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  if (textCount > 0) png_set_text(png, info, texts, textCount);
  png_write_info(png, info);
  return true;
}

// Its jump point belongs to a single row; writeRows checks the result after every row.
bool writeRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_write_row(png, row);
  return true;
}

bool writeEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_write_end(png, nullptr);
  return true;
}

}  // namespace


// If the constructor throws, the destructor never runs, so each failing path here destroys
// libpng's structures and deletes state_ itself.
PngStream::PngStream(int width, int height, int dpi, const Recipe* recipe, Sink sink) : state_(new State) {
  state_->sink = std::move(sink);
  state_->alpha = pngHasAlpha(recipe);
  state_->row.resize(static_cast<std::size_t>(width) * (state_->alpha ? 4 : 3));
  PngRecipeTexts texts(recipe);
  state_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state_, onError, onWarning);
  state_->info = state_->png != nullptr ? png_create_info_struct(state_->png) : nullptr;
  if (state_->info == nullptr) {
    png_destroy_write_struct(&state_->png, nullptr);
    delete state_;
    throw PngError("out of memory");
  }
  const png_uint_32 perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  if (!writeHeader(state_->png, state_->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                   perMetre, texts.texts(), texts.count(), state_->alpha, state_)) {
    // The failure and the message are copied out first, because both live in state_, which is
    // deleted before they are thrown.
    const std::exception_ptr failure = state_->failure;
    const std::string error = state_->error;
    png_destroy_write_struct(&state_->png, &state_->info);
    delete state_;
    if (failure) std::rethrow_exception(failure);
    throw PngError(error);
  }
}

PngStream::~PngStream() {
  png_destroy_write_struct(&state_->png, &state_->info);
  delete state_;
}

// Writes rows first through first + count - 1 of band, each converted by pngRowOf into the one
// reused row buffer.
void PngStream::writeRows(const Picture& band, int first, int count) {
  png_byte* row = state_->row.data();
  const int width = band.width;
  for (int y = first; y < first + count; ++y) {
    pngRowOf(band.row(y), width, state_->alpha, row);
    if (!writeRow(state_->png, row)) {
      if (state_->failure) std::rethrow_exception(state_->failure);
      throw PngError(state_->error);
    }
  }
}

// The last bytes, shorter than flushBytes, reach the sink only through the flush after
// png_write_end.
void PngStream::finish() {
  if (!writeEnd(state_->png)) {
    if (state_->failure) std::rethrow_exception(state_->failure);
    throw PngError(state_->error);
  }
  flush();
}

// When nothing is waiting, the sink is not called at all.
void PngStream::flush() {
  if (state_->out.empty()) return;
  state_->sink(state_->out);
  state_->out.clear();
}

}  // namespace goldspiral
