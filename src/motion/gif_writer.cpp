// The GIF's blocks, written as the frames come: the header with room for the file's palette
// (filled in at the end, when its colours are known), the loop, then for each image its control
// block (whose delay is filled in once the next different frame comes), its place, its palette
// where it has its own, and its compressed pixels.
#include "motion/gif_writer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "errors/file_errors.h"
#include "motion/gif_lzw.h"
#include "motion/gif_palette.h"

namespace goldspiral {
namespace {

constexpr std::size_t flushAt = std::size_t{1} << 20;
constexpr std::int64_t longestDelay = 65535;  // a delay is 16 bits
constexpr std::int64_t globalPaletteAt = 13;  // right after the screen's descriptor
constexpr int disposeNone = 1 << 2;           // each image stays as the next is drawn over it
constexpr int disposeBackground = 2 << 2;     // each image's rectangle is cleared after its time
constexpr int disposalBits = 7 << 2;
constexpr int hasTransparency = 1;
constexpr std::int64_t delayInImage = 4;       // where an image's delay is in its bytes

// When frame n is first shown, in the hundredths of a second a GIF counts: rounded to the
// nearest, so that every run of frames lasts its own time within half a hundredth.
std::int64_t centisecondsAt(std::int64_t frame, int fps) { return (200 * frame + fps) / (2 * fps); }

// The bits that index 0 … largest take.
int bitsFor(int largest) {
  int bits = 1;
  while ((1 << bits) <= largest) ++bits;
  return bits;
}

bool differs(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xFFFFFFu) != 0; }

// A frame without a background: a pixel less than half covered shows no background (a GIF's
// pixel is transparent or not); the others show their colour.
bool painted(std::uint32_t pixel) { return pixel >> 24 >= 0x80; }
constexpr std::uint32_t unpainted = 0x1000000u;  // no colour 0xRRGGBB
std::uint32_t shownKey(std::uint32_t pixel) { return painted(pixel) ? pixel & 0xFFFFFFu : unpainted; }

// Pixels to be written, and the rectangle around them (inclusive).
struct Region {
  int left = 0x7FFFFFFF, top = 0x7FFFFFFF, right = -1, bottom = -1;
  std::uint64_t count = 0;
  void take(int y, int first, int last, std::uint64_t pixels) {
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    count += pixels;
  }
  std::uint64_t area() const {
    return count == 0 ? 0 : static_cast<std::uint64_t>(right - left + 1) * static_cast<std::uint64_t>(bottom - top + 1);
  }
};

std::vector<std::uint32_t> sorted(std::vector<std::uint32_t> colours) {
  std::sort(colours.begin(), colours.end());
  return colours;
}

}  // namespace

struct GifWriter::Image {
  enum class Pixels {
    Changed,     // the pixels that changed
    Correcting,  // those and the pixels still showing another colour
    Whole,       // every pixel of the rectangle
    Painted,     // every pixel with a colour, over a cleared screen
  };
  Pixels pixels = Pixels::Changed;
  Region box;
  bool holes = false;              // the rest of the rectangle is left transparent
  std::optional<Palette> nearest;  // where the colours are cut down: their entries
  std::vector<std::uint32_t> colours;  // the colours it writes
};

// Where an image's colours are looked up: the file's palette, or a table of the image's own.
struct GifWriter::ImagePalette {
  bool global = true;
  std::vector<std::uint32_t> table;  // its own: the colours, 0xRRGGBB
  std::vector<std::uint32_t> added;  // the file's: the colours it adds to it
  std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
  int transparent = 0;  // the index of the holes
  int largest = 0;      // the largest index it uses
};

GifWriter::GifWriter(int size, int fps, int file, bool withoutBackground)
    : size_(size), fps_(fps), fd_(file), clears_(withoutBackground) {
  // GIF89a, the screen (a palette of 256 entries, eight bits a primary), the palette's room.
  pending_.reserve(globalPaletteAt + 3 * 256 + 19);
  put({'G', 'I', 'F', '8', '9', 'a'});
  putWord(size);
  putWord(size);
  put({0xF7, 0, 0});
  pending_.resize(pending_.size() + 3 * 256, 0);
  // Shown over and over.
  put({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
}

void GifWriter::putWord(int value) { put({static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)}); }

void GifWriter::flush() {
  writeBytes(written_, pending_.data(), pending_.size());
  written_ += static_cast<std::int64_t>(pending_.size());
  pending_.clear();
}

void GifWriter::writeAt(std::int64_t at, const std::uint8_t* bytes, std::size_t count) {
  if (at >= written_) std::copy(bytes, bytes + count, pending_.begin() + (at - written_));
  else writeBytes(at, bytes, count);
}

// The file is written at its places, never at the descriptor's own: it is the caller's.
void GifWriter::writeBytes(std::int64_t at, const std::uint8_t* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = pwrite(fd_, bytes + done, count - done, static_cast<off_t>(at) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileWriteError(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
}

void GifWriter::endShown(std::int64_t end) {
  std::int64_t delay = centisecondsAt(end, fps_) - centisecondsAt(shownSince_, fps_);
  const int first = static_cast<int>(std::min(delay, longestDelay));
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(first >> 8)};
  writeAt(delayAt_, bytes, 2);
  // Longer than a delay holds: one transparent pixel for each further stretch. Over a cleared
  // screen the image stays through them instead, and the last, a transparent screen, clears it.
  if (delay > longestDelay && clears_) {
    const std::uint8_t kept = static_cast<std::uint8_t>((shownFlags_ & ~disposalBits) | disposeNone);
    writeAt(delayAt_ - 1, &kept, 1);
  }
  for (delay -= longestDelay; delay > 0; delay -= longestDelay) {
    const bool clearing = clears_ && delay <= longestDelay;
    put({0x21, 0xF9, 4, static_cast<std::uint8_t>((clearing ? disposeBackground : disposeNone) | hasTransparency)});
    putWord(static_cast<int>(std::min(delay, longestDelay)));
    const int side = clearing ? size_ : 1;
    put({0, 0, 0x2C, 0, 0, 0, 0});
    putWord(side);
    putWord(side);
    put({0});
    GifLzw lzw(2, pending_);
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(side), 0);
    for (int y = 0; y < side; ++y) lzw.add(row.data(), row.size());
    lzw.finish();
  }
  delayAt_ = -1;
}

void GifWriter::add(const Picture& frame) {
  if (clears_) return addOverClearedScreen(frame);
  const bool first = last_.empty();
  if (first) last_.assign(static_cast<std::size_t>(size_) * size_, 0);

  // The pixels that changed and their colours; those and the pixels still showing another
  // colour, and the colours of the latter.
  Region changed, correcting;
  ColourCounts changedColours;
  std::unordered_set<std::uint32_t> staleColours;
  for (int y = 0; y < size_; ++y) {
    const std::uint32_t* row = frame.row(y);
    const std::size_t at = static_cast<std::size_t>(y) * size_;
    const std::uint32_t* old = last_.data() + at;
    const bool stale = !stale_.empty() && staleInRow_[static_cast<std::size_t>(y)] > 0;
    if (!first && !stale && std::memcmp(row, old, static_cast<std::size_t>(size_) * 4) == 0) continue;
    int changedLeft = -1, changedRight = -1, left = -1, right = -1;
    std::uint64_t changedHere = 0, here = 0;
    std::uint32_t lastColour = 0;
    std::uint64_t* count = nullptr;
    for (int x = 0; x < size_; ++x) {
      const bool isChanged = first || differs(row[x], old[x]);
      const bool isStale = stale && stale_[at + static_cast<std::size_t>(x)] != 0;
      if (!isChanged && !isStale) continue;
      if (left < 0) left = x;
      right = x;
      ++here;
      const std::uint32_t colour = row[x] & 0xFFFFFFu;
      if (!isChanged) {
        staleColours.insert(colour);
        continue;
      }
      if (changedLeft < 0) changedLeft = x;
      changedRight = x;
      ++changedHere;
      if (count == nullptr || colour != lastColour) {
        count = &changedColours[colour];  // an element's address outlives the map's rehashing
        lastColour = colour;
      }
      ++*count;
    }
    if (changedHere > 0) changed.take(y, changedLeft, changedRight, changedHere);
    if (here > 0) correcting.take(y, left, right, here);
  }
  if (changed.count == 0) {
    ++frames_;  // the image shown stays for this frame's time too
    return;
  }
  if (delayAt_ >= 0) endShown(frames_);

  std::vector<std::uint32_t> changedList;
  for (const auto& entry : changedColours) changedList.push_back(entry.first);
  std::vector<std::uint32_t> correctingList = changedList;
  for (const std::uint32_t colour : staleColours)
    if (changedColours.count(colour) == 0) correctingList.push_back(colour);

  // The pixels shown exactly where their colours leave an index for the holes, or the whole
  // rectangle where its own colours fit.
  Image image;
  const auto exactly = [&](Image::Pixels pixels, const Region& region, const std::vector<std::uint32_t>& colours) {
    image.pixels = pixels;
    image.box = region;
    image.holes = region.count < region.area();
    if (colours.size() <= (image.holes ? 255u : 256u)) {
      image.colours = sorted(colours);
      return true;
    }
    if (!image.holes) return false;
    std::unordered_set<std::uint32_t> all;
    for (int y = region.top; y <= region.bottom && all.size() <= 256; ++y) {
      const std::uint32_t* row = frame.row(y);
      for (int x = region.left; x <= region.right && all.size() <= 256; ++x)
        if (x == region.left || row[x] != row[x - 1]) all.insert(row[x] & 0xFFFFFFu);
    }
    if (all.size() > 256) return false;
    image.pixels = Image::Pixels::Whole;
    image.holes = false;
    image.colours = sorted(std::vector<std::uint32_t>(all.begin(), all.end()));
    return true;
  };
  if (!exactly(Image::Pixels::Correcting, correcting, correctingList) &&
      (staleColours.empty() || !exactly(Image::Pixels::Changed, changed, changedList))) {
    image.pixels = Image::Pixels::Changed;
    image.box = changed;
    image.holes = changed.count < changed.area();
    image.nearest.emplace(changedColours, image.holes ? 255 : 256);
    image.colours = image.nearest->entries();
    if (stale_.empty()) {
      stale_.assign(last_.size(), 0);
      staleInRow_.assign(static_cast<std::size_t>(size_), 0);
    }
  }
  write(image, frame, first);
}

void GifWriter::addOverClearedScreen(const Picture& frame) {
  const bool first = last_.empty();
  if (first) last_.assign(static_cast<std::size_t>(size_) * size_, unpainted);
  bool same = !first;
  Region box;
  ColourCounts colours;
  for (int y = 0; y < size_; ++y) {
    const std::uint32_t* row = frame.row(y);
    std::uint32_t* old = last_.data() + static_cast<std::size_t>(y) * size_;
    int left = -1, right = -1;
    std::uint64_t here = 0;
    std::uint32_t lastKey = unpainted;
    std::uint64_t* count = nullptr;
    for (int x = 0; x < size_; ++x) {
      const std::uint32_t key = shownKey(row[x]);
      if (key != old[x]) {
        same = false;
        old[x] = key;
      }
      if (key == unpainted) continue;
      if (left < 0) left = x;
      right = x;
      ++here;
      if (count == nullptr || key != lastKey) {
        count = &colours[key];
        lastKey = key;
      }
      ++*count;
    }
    if (here > 0) box.take(y, left, right, here);
  }
  if (same) {
    ++frames_;  // the image shown stays for this frame's time too
    return;
  }
  if (delayAt_ >= 0) endShown(frames_);

  Image image;
  image.pixels = Image::Pixels::Painted;
  image.box = box;
  // The first image covers the screen, so that no reader shows a background of its own around
  // it; a frame that paints nothing is one transparent pixel.
  if (first || box.count == 0) {
    image.box.left = image.box.top = 0;
    image.box.right = image.box.bottom = first ? size_ - 1 : 0;
  }
  // Every image names a transparent index, holes or none: a reader clears a disposed image's
  // rectangle to that index, and without one to the screen's background colour (FFmpeg's does).
  image.holes = true;
  const std::size_t most = 255;
  if (colours.size() <= most) {
    std::vector<std::uint32_t> list;
    for (const auto& entry : colours) list.push_back(entry.first);
    image.colours = sorted(list);
  } else {
    image.nearest.emplace(colours, most);
    image.colours = image.nearest->entries();
  }
  write(image, frame, first);
}

void GifWriter::write(const Image& image, const Picture& frame, bool first) {
  // In the file's palette while the colours fit in it.
  const std::optional<ImagePalette> global = globalPalette(image);
  if (global) {
    for (const std::uint32_t colour : global->added) {
      globalIndex_.emplace(colour, static_cast<std::uint8_t>(global_.size()));
      global_.push_back(colour);
    }
  }
  delayAt_ = written_ + static_cast<std::int64_t>(pending_.size()) + delayInImage;
  writeImage(image, global ? *global : ownPalette(image), frame, first);
  shownSince_ = frames_++;
  if (pending_.size() >= flushAt) flush();
}

std::optional<GifWriter::ImagePalette> GifWriter::globalPalette(const Image& image) const {
  ImagePalette palette;
  palette.indexOf = globalIndex_;
  std::array<bool, 256> used{};
  for (const std::uint32_t colour : image.colours) {
    auto [at, inserted] = palette.indexOf.try_emplace(colour, static_cast<std::uint8_t>(global_.size() + palette.added.size()));
    if (inserted) {
      if (global_.size() + palette.added.size() == 256) return std::nullopt;
      palette.added.push_back(colour);
    }
    used[at->second] = true;
    palette.largest = std::max<int>(palette.largest, at->second);
  }
  if (image.holes) {
    // The first index no written pixel takes: at most 255 colours leave one.
    palette.transparent = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
    palette.largest = std::max(palette.largest, palette.transparent);
  }
  return palette;
}

GifWriter::ImagePalette GifWriter::ownPalette(const Image& image) {
  ImagePalette palette;
  palette.global = false;
  palette.table = image.colours;
  for (std::size_t i = 0; i < palette.table.size(); ++i)
    palette.indexOf.try_emplace(palette.table[i], static_cast<std::uint8_t>(i));
  palette.largest = static_cast<int>(palette.table.size()) - 1;
  if (image.holes) palette.transparent = ++palette.largest;
  return palette;
}

void GifWriter::writeImage(const Image& image, const ImagePalette& palette, const Picture& frame, bool first) {
  const Region& box = image.box;
  const int width = box.right - box.left + 1;
  const int tableBits = bitsFor(palette.largest);
  shownFlags_ = static_cast<std::uint8_t>((clears_ ? disposeBackground : disposeNone) | (image.holes ? hasTransparency : 0));
  put({0x21, 0xF9, 4, shownFlags_});
  putWord(0);  // the delay, at delayInImage
  put({static_cast<std::uint8_t>(image.holes ? palette.transparent : 0), 0, 0x2C});
  putWord(box.left);
  putWord(box.top);
  putWord(width);
  putWord(box.bottom - box.top + 1);
  if (palette.global) {
    put({0});
  } else {
    put({static_cast<std::uint8_t>(0x80 | (tableBits - 1))});
    for (int i = 0; i < 1 << tableBits; ++i) {
      const std::uint32_t colour = i < static_cast<int>(palette.table.size()) ? palette.table[static_cast<std::size_t>(i)] : 0;
      put({static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
    }
  }
  const bool tracked = !stale_.empty();
  GifLzw lzw(std::max(2, tableBits), pending_);
  indexes_.resize(static_cast<std::size_t>(width));
  for (int y = box.top; y <= box.bottom; ++y) {
    const std::uint32_t* row = frame.row(y);
    const std::size_t at = static_cast<std::size_t>(y) * size_;
    std::uint32_t* old = last_.data() + at;
    // Looked up once for each run of one colour.
    std::uint32_t lastOwn = 0, colour = 0;
    std::uint8_t lastIndex = 0;
    bool looked = false;
    for (int x = box.left; x <= box.right; ++x) {
      std::uint8_t& index = indexes_[static_cast<std::size_t>(x - box.left)];
      const bool isChanged = first || differs(row[x], old[x]);
      const bool isStale = tracked && stale_[at + static_cast<std::size_t>(x)] != 0;
      const bool written = image.pixels == Image::Pixels::Painted ? painted(row[x])
                           : image.pixels == Image::Pixels::Whole || isChanged ||
                               (image.pixels == Image::Pixels::Correcting && isStale);
      if (!written) {
        index = static_cast<std::uint8_t>(palette.transparent);
        continue;
      }
      const std::uint32_t own = row[x] & 0xFFFFFFu;
      if (!looked || own != lastOwn) {
        lastOwn = own;
        colour = image.nearest ? image.nearest->entries()[image.nearest->indexOf(own)] : own;
        lastIndex = palette.indexOf.at(colour);
        looked = true;
      }
      index = lastIndex;
      if (tracked && isStale != (colour != own)) {
        stale_[at + static_cast<std::size_t>(x)] = colour != own;
        staleInRow_[static_cast<std::size_t>(y)] += colour != own ? 1 : -1;
      }
    }
    lzw.add(indexes_.data(), indexes_.size());
    if (!clears_) std::copy(row + box.left, row + box.right + 1, old + box.left);
    if (pending_.size() >= flushAt) flush();
  }
  lzw.finish();
}

void GifWriter::finish() {
  if (delayAt_ >= 0) endShown(frames_);
  put({0x3B});
  flush();
  std::vector<std::uint8_t> table(3 * 256, 0);
  for (std::size_t i = 0; i < global_.size(); ++i) {
    table[3 * i] = static_cast<std::uint8_t>(global_[i] >> 16);
    table[3 * i + 1] = static_cast<std::uint8_t>(global_[i] >> 8);
    table[3 * i + 2] = static_cast<std::uint8_t>(global_[i]);
  }
  writeAt(globalPaletteAt, table.data(), table.size());
}

}  // namespace goldspiral
