// Each band is deflated on its own, all but the last ended by a sync flush so that the next
// begins on a byte; the checksum of the whole is the bands' checksums combined. A band loses
// only the matches that would reach back into the one before it.
#include "encode/parallel_png.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "encode/png.h"

namespace goldspiral {
namespace {

constexpr int bandRows = 64;
constexpr std::size_t pixelBytes = 3;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char type[5], const std::uint8_t* data, std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A byte's distance from 0 taken as signed, the measure libpng's choice of filter sums.
inline int signedSize(int v) {
  const int b = v & 0xFF;
  return std::min(b, 256 - b);
}

// The prediction of each filter from the bytes left of (a), above (b) and above-left of (c) one.
template <int filter>
int predicted(int a, int b, int c) {
  if constexpr (filter == 0) return 0;
  else if constexpr (filter == 1) return a;
  else if constexpr (filter == 2) return b;
  else if constexpr (filter == 3) return (a + b) >> 1;
  else return paeth(a, b, c);
}

template <int filter>
void writeFiltered(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
  for (std::size_t i = 0; i < length; ++i) {
    const int a = i >= pixelBytes ? row[i - pixelBytes] : 0, c = i >= pixelBytes ? above[i - pixelBytes] : 0;
    out[i] = static_cast<std::uint8_t>(row[i] - predicted<filter>(a, above[i], c));
  }
}

// One row filtered as libpng chooses by default: of the five filters, the one whose bytes, taken
// as signed, sum to the least (the first of equals); `out` gets the filter's byte and the row. A
// first row is filtered against a row of zeros above it, as the format has it.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
  std::uint64_t sums[5] = {};
  // The first pixel has nothing at its left; the rest of the row is one loop without a test.
  for (std::size_t i = 0; i < pixelBytes; ++i) {
    const int x = row[i], b = above[i];
    sums[0] += signedSize(x);
    sums[1] += signedSize(x);
    sums[2] += signedSize(x - b);
    sums[3] += signedSize(x - (b >> 1));
    sums[4] += signedSize(x - paeth(0, b, 0));
  }
  std::uint32_t none = 0, sub = 0, up = 0, average = 0, byPaeth = 0;
  for (std::size_t i = pixelBytes; i < length; ++i) {
    const int x = row[i], a = row[i - pixelBytes], b = above[i], c = above[i - pixelBytes];
    none += static_cast<std::uint32_t>(signedSize(x));
    sub += static_cast<std::uint32_t>(signedSize(x - a));
    up += static_cast<std::uint32_t>(signedSize(x - b));
    average += static_cast<std::uint32_t>(signedSize(x - ((a + b) >> 1)));
    byPaeth += static_cast<std::uint32_t>(signedSize(x - paeth(a, b, c)));
  }
  sums[0] += none;
  sums[1] += sub;
  sums[2] += up;
  sums[3] += average;
  sums[4] += byPaeth;
  const int filter = static_cast<int>(std::min_element(sums, sums + 5) - sums);
  out[0] = static_cast<std::uint8_t>(filter);
  switch (filter) {
    case 0: writeFiltered<0>(row, above, length, out + 1); break;
    case 1: writeFiltered<1>(row, above, length, out + 1); break;
    case 2: writeFiltered<2>(row, above, length, out + 1); break;
    case 3: writeFiltered<3>(row, above, length, out + 1); break;
    default: writeFiltered<4>(row, above, length, out + 1); break;
  }
}

// What one thread works in, kept from band to band.
struct Scratch {
  std::vector<std::uint8_t> rgb, filtered, deflated;
};

// Rows first … first + count - 1 filtered and deflated; `last` ends the stream.
std::vector<std::uint8_t> deflatedBand(const Picture& picture, int first, int count, bool last, uLong& adler, Scratch& scratch) {
  const std::size_t length = static_cast<std::size_t>(picture.width) * pixelBytes;
  scratch.rgb.resize((count + 1) * length);
  if (first == 0) std::fill_n(scratch.rgb.begin(), length, 0);  // above the picture's first row, a row of zeros
  scratch.filtered.resize(count * (length + 1));
  // The row above the band, then the band's, as the file's bytes.
  for (int r = first > 0 ? -1 : 0; r < count; ++r)
    pngRowOf(picture.row(first + r), picture.width, false, scratch.rgb.data() + (r + 1) * length);
  for (int r = 0; r < count; ++r)
    filterRow(scratch.rgb.data() + (r + 1) * length, scratch.rgb.data() + r * length, length,
              scratch.filtered.data() + r * (length + 1));
  adler = adler32(adler32(0, nullptr, 0), scratch.filtered.data(), static_cast<uInt>(scratch.filtered.size()));

  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  scratch.deflated.resize(deflateBound(&z, scratch.filtered.size()) + 16);
  z.next_in = scratch.filtered.data();
  z.avail_in = static_cast<uInt>(scratch.filtered.size());
  z.next_out = scratch.deflated.data();
  z.avail_out = static_cast<uInt>(scratch.deflated.size());
  const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const std::size_t made = scratch.deflated.size() - z.avail_out;
  deflateEnd(&z);
  if (status != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0) throw PngError("deflate failed");
  return {scratch.deflated.begin(), scratch.deflated.begin() + static_cast<std::ptrdiff_t>(made)};
}

}  // namespace

std::vector<std::uint8_t> encodePngOnThreads(const Picture& picture, const std::string& keyword, const std::string& text,
                                             int dpi, int threads) {
  const int bands = (picture.height + bandRows - 1) / bandRows;
  std::vector<std::vector<std::uint8_t>> deflated(bands);
  std::vector<uLong> checksums(bands);
  std::atomic<int> next = 0;
  std::exception_ptr failure;
  std::mutex failing;
  const auto work = [&] {
    Scratch scratch;
    for (int band; (band = next++) < bands;) {
      try {
        const int first = band * bandRows;
        deflated[band] = deflatedBand(picture, first, std::min(bandRows, picture.height - first), band + 1 == bands,
                                      checksums[band], scratch);
      } catch (...) {
        const std::lock_guard lock(failing);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < std::clamp(threads, 1, bands); ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(picture.width));
  put32(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, not interlaced
  chunk(out, "IHDR", header.data(), header.size());
  const std::uint8_t perceptual = 0;
  chunk(out, "sRGB", &perceptual, 1);
  std::vector<std::uint8_t> physical;
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  put32(physical, perMetre);
  put32(physical, perMetre);
  physical.push_back(1);  // metres
  chunk(out, "pHYs", physical.data(), physical.size());

  std::vector<std::uint8_t> textChunk(keyword.begin(), keyword.end());
  textChunk.insert(textChunk.end(), {0, 0});  // the keyword's end, deflate
  uLongf packed = compressBound(static_cast<uLong>(text.size()));
  const std::size_t at = textChunk.size();
  textChunk.resize(at + packed);
  if (compress(textChunk.data() + at, &packed, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())) != Z_OK)
    throw PngError("the text cannot be compressed");
  textChunk.resize(at + packed);
  chunk(out, "zTXt", textChunk.data(), textChunk.size());

  // The zlib stream: its header, the bands, the checksum of every filtered row.
  uLong adler = adler32(0, nullptr, 0);
  const std::size_t bandBytes = static_cast<std::size_t>(picture.width) * pixelBytes + 1;
  for (int band = 0; band < bands; ++band) {
    const std::size_t rows = std::min(bandRows, picture.height - band * bandRows);
    adler = adler32_combine(adler, checksums[band], static_cast<z_off_t>(rows * bandBytes));
  }
  deflated.front().insert(deflated.front().begin(), {0x78, 0x9C});
  for (const int shift : {24, 16, 8, 0}) deflated.back().push_back(static_cast<std::uint8_t>(adler >> shift));
  for (const std::vector<std::uint8_t>& band : deflated) chunk(out, "IDAT", band.data(), band.size());
  chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace goldspiral
