// Band by band into the encoders.
#include "encode/banded_output.h"

#include <algorithm>

#include "encode/bmp.h"
#include "raster/band_memory.h"
#include "encode/png_stream.h"
#include "visibility/visible_painter.h"

namespace goldspiral {

int bandRowsFor(int size) {
  constexpr long long bandBytes = 32ll << 20;
  // The number of rows whose 4-byte pixels fill 32 MiB, rounded down to a multiple of bandRows.
  // For size 5000 that is 33554432 / 20000 = 1677 rows before rounding.
  const long long rows = bandBytes / (4ll * size) / BandPainter::bandRows * BandPainter::bandRows;
  // The clamp keeps at least bandRows rows for huge sides and at most the picture's own height.
  return static_cast<int>(std::clamp<long long>(rows, BandPainter::bandRows, size));
}

bool writeBandedPng(const PaintOps& ops, int size, int dpi, const Recipe& recipe, TextPainter& text, StreamedFile& file,
                    const BandProgress& progress) {
  BandPainter painter(ops, text, recipe.style.edges);
  PngStream png(size, size, dpi, &recipe, [&](std::span<const std::uint8_t> bytes) { file.write(bytes); });
  const int rows = bandRowsFor(size);
  // One band buffer, handed back by band() for each top in turn.
  BandMemory memory(ops, size, rows);
  for (int top = 0; top < size; top += rows) {
    // The last band is cut to the rows left, size - top.
    Picture& band = memory.band(top, std::min(rows, size - top));
    painter.paint(band);
    png.writeRows(band, top, band.rows);
    // A false from progress returns before finish, so the PNG is left without its end.
    if (progress && !progress(top + band.rows, size)) return false;
  }
  png.finish();
  return true;
}

bool writeBandedBmp(const PaintOps& ops, int size, Edges edges, TextPainter& text, StreamedFile& file,
                    const BandProgress& progress) {
  BandPainter painter(ops, text, edges);
  const auto header = bmpHeader(size, size);
  file.write(header);
  const int rows = bandRowsFor(size);
  // For size 5000 and 1672 rows, (4999 / 1672) * 1672 = 3344, so the lowest band covers rows 3344
  // to 4999.
  const int last = (size - 1) / rows * rows;  // the top of the lowest band
  long long written = 0;
  BandMemory memory(ops, size, rows);
  for (int top = last; top >= 0; top -= rows) {
    Picture& band = memory.band(top, std::min(rows, size - top));
    painter.paint(band);
    // A pixel 0xFFRRGGBB less its top byte is the file's blue, green, red, 0.
    for (std::uint32_t& pixel : band.pixels) pixel &= 0x00FFFFFFu;
    // Within each band, the rows go bottom row first, continuing the file's bottom-up order.
    for (int y = top + band.rows - 1; y >= top; --y)
      file.write({reinterpret_cast<const std::uint8_t*>(band.row(y)), static_cast<std::size_t>(size) * 4});
    written += band.rows;
    // Progress receives the running count of rows written, since the bands are counted from the
    // bottom.
    if (progress && !progress(written, size)) return false;
  }
  return true;
}

}  // namespace goldspiral
