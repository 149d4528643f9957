// An animated GIF written frame by frame. Each frame is written only where it differs from the
// frame before, as one rectangle whose unchanged pixels are transparent, in the file's one
// palette while the colours fit in its 256 entries and in a small palette of the rectangle's
// own after; a frame the same as the one before is no new image, the image before being shown
// for both frames' time.
//
// What a frame shows: its own colours exactly where the pixels it changes have at most 255 of
// them (256 where they fill their rectangle, or the rectangle has no more), so every frame of at
// most 256 colours is exact. Where they have more, those pixels take the nearest of 255 (or 256)
// colours made for them by median cut, and keep what they show until they change again or a
// later change leaves room to make them exact with it.
//
// Frames without a background (their pixels' alpha below half is no background) are written
// otherwise: each image over a cleared screen, every one disposed to the background after its
// time, so that the transparent index means only "no background" and no pixel shows a colour
// of a frame before. Each image holds every painted pixel of its frame, inside the rectangle
// around them, its colours exact or cut as above; a frame the same as the one before is still
// no new image.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "raster/picture.h"

namespace goldspiral {

class GifWriter {
 public:
  // Writes into file, a descriptor of the caller's (open for writing, empty) that it goes back in
  // to fill in what it learns later; the caller closes it. Without a background, the frames'
  // unpainted pixels are transparent.
  GifWriter(int size, int fps, int file, bool withoutBackground = false);
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // The next frame, size x size; throws FileWriteError when the file takes no more.
  void add(const Picture& frame);
  // Ends the last image's time and completes the file.
  void finish();

 private:
  struct Image;
  struct ImagePalette;
  // The image in the file's palette with its colours added, where they fit.
  std::optional<ImagePalette> globalPalette(const Image& image) const;
  static ImagePalette ownPalette(const Image& image);
  // A frame without a background, as an image of its painted pixels over a cleared screen.
  void addOverClearedScreen(const Picture& frame);
  // The image written, in the file's palette where its colours fit there.
  void write(const Image& image, const Picture& frame, bool first);
  // Its pixels become the ones shown.
  void writeImage(const Image& image, const ImagePalette& palette, const Picture& frame, bool first);
  // The image shown last is shown until frame `end`.
  void endShown(std::int64_t end);
  void put(std::initializer_list<std::uint8_t> bytes) { pending_.insert(pending_.end(), bytes); }
  void putWord(int value);
  void flush();
  void writeBytes(std::int64_t at, const std::uint8_t* bytes, std::size_t count);
  void writeAt(std::int64_t at, const std::uint8_t* bytes, std::size_t count);

  int size_;
  int fps_;
  int fd_ = -1;
  bool clears_ = false;  // every image is disposed to the background (frames without one)
  // The frame before, as it was given (without a background: as shownKey has it); empty before
  // the first.
  std::vector<std::uint32_t> last_;
  // Which pixels show a colour other than their own, and how many in each row; empty until one does.
  std::vector<std::uint8_t> stale_;
  std::vector<int> staleInRow_;
  // The file's palette: its colours (0xRRGGBB) in the order they were taken in.
  std::vector<std::uint32_t> global_;
  std::unordered_map<std::uint32_t, std::uint8_t> globalIndex_;
  std::int64_t frames_ = 0;      // frames added
  std::int64_t shownSince_ = 0;  // the frame the last image was first shown at
  std::int64_t delayAt_ = -1;    // where in the file the last image's delay is; none before it
  std::uint8_t shownFlags_ = 0;  // the last image's disposal and transparency, before its delay
  std::int64_t written_ = 0;     // bytes in the file
  std::vector<std::uint8_t> pending_;  // bytes after them, not yet written
  std::vector<std::uint8_t> indexes_;
};

}  // namespace goldspiral
