// Glyphs at exact sizes and places: unhinted outlines, kept a size and character at a time, and
// their coverage at each 64th of a pixel.
#include "raster/smooth_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"

namespace goldspiral {
namespace {

// What is kept before it is all dropped and kept again from nothing.
constexpr std::size_t maxOutlines = 1 << 16;
constexpr std::size_t maxCoverageBytes = std::size_t{16} << 20;

// x / 64 rounded down, and up.
std::int64_t floor64(std::int64_t x) { return x >= 0 ? x / 64 : -((-x + 63) / 64); }
std::int64_t ceil64(std::int64_t x) { return -floor64(-x); }

}  // namespace

// A glyph's outline at one size with its pen at the origin, unhinted, and its advance. The
// points are held here, not by FreeType, so that a painter may outlive the library.
struct SmoothGlyphs::Outline {
  std::vector<FT_Vector> points;
  std::vector<unsigned char> tags;
  std::vector<short> contours;
  FT_Outline outline{};
  bool made = false;
  std::int64_t advance64 = 0;
  FT_BBox box{};  // the outline's control box, 64ths of a pixel, y up
};

SmoothGlyphs::~SmoothGlyphs() = default;
void SmoothGlyphs::DropOutline::operator()(Outline* outline) const { delete outline; }

const SmoothGlyphs::Outline* SmoothGlyphs::outline(FontFace& face, std::int64_t ppem64, char32_t code) {
  const std::uint64_t key = static_cast<std::uint64_t>(ppem64) << 21 | code;
  if (const auto hit = outlines_.find(key); hit != outlines_.end()) return hit->second->made ? hit->second.get() : nullptr;
  if (outlines_.size() >= maxOutlines) outlines_.clear();
  std::unique_ptr<Outline, DropOutline> kept(new Outline);
  FT_Face ft = face.face();
  if (face.setExactPixelSize(static_cast<long>(ppem64)) &&
      FT_Load_Glyph(ft, FT_Get_Char_Index(ft, code), FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
      ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    const FT_Outline& source = ft->glyph->outline;
    kept->points.assign(source.points, source.points + source.n_points);
    kept->tags.assign(source.tags, source.tags + source.n_points);
    kept->contours.assign(source.contours, source.contours + source.n_contours);
    kept->outline = source;
    kept->outline.points = kept->points.data();
    kept->outline.tags = reinterpret_cast<char*>(kept->tags.data());
    kept->outline.contours = kept->contours.data();
    kept->outline.flags &= ~FT_OUTLINE_OWNER;
    kept->made = true;
    FT_Outline_Get_CBox(&kept->outline, &kept->box);
    kept->advance64 = (ft->glyph->linearHoriAdvance + 512) >> 10;  // 16.16 to 26.6
  }
  const Outline* found = kept->made ? kept.get() : nullptr;
  outlines_.emplace(key, std::move(kept));
  return found;
}

void SmoothGlyphs::place(FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points, std::int64_t ppem,
                         ExactPlace exact, std::string_view text, int pictureWidth, std::vector<PlacedGlyph>& glyphs) {
  glyphs.clear();
  if (!face.loaded()) return;
  // The em in pixels: points * 96 / 72 at the exact size.
  const double em = points > 0 ? (static_cast<double>(points) + exact.dr) * pixelsPerInch / 72 : static_cast<double>(ppem);
  const auto ppem64 = std::clamp<std::int64_t>(std::llround(em * 64), 1, maxPixelsPerEm * 64);
  const double ascent = static_cast<double>(ppem64) / 64 * face.cellAscent() / face.unitsPerEm();
  std::int64_t pen = std::llround((static_cast<double>(x) + exact.dx) * 64);
  const std::int64_t baseline = std::llround((static_cast<double>(y) + exact.dy + ascent) * 64);
  const std::int64_t row = floor64(baseline);
  const auto fy = static_cast<int>(baseline - row * 64);
  forEachCodePoint(text, [&](char32_t code) {
    const Outline* o = outline(face, ppem64, code);
    if (o == nullptr) return;
    const std::int64_t column = floor64(pen);
    if (column >= pictureWidth) return;
    const auto fx = static_cast<int>(pen - column * 64);
    // The outline moved by (fx, -fy) in FreeType's upward y: scanline s is row y - 1 - s.
    const CoveredBox box{column + floor64(o->box.xMin + fx), row - ceil64(o->box.yMax - fy),
                         column + ceil64(o->box.xMax + fx) - 1, row - 1 - floor64(o->box.yMin - fy)};
    glyphs.push_back({ppem64, code, column, row, fx, fy, box});
    pen += o->advance64;
  });
}

namespace {

struct Collecting {
  std::uint8_t* bytes;
  int left, top, width;
};

void collectSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* c = static_cast<Collecting*>(user);
  std::uint8_t* line = c->bytes + static_cast<std::ptrdiff_t>(-1 - y - c->top) * c->width;
  for (int i = 0; i < count; ++i) std::fill_n(line + spans[i].x - c->left, spans[i].len, spans[i].coverage);
}

struct Straight {
  SmoothGlyphs::Run run;
  void* user;
  std::int64_t x, y;  // the pen's pixel
  std::vector<std::uint8_t>* bytes;
};

void straightSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* s = static_cast<Straight*>(user);
  for (int i = 0; i < count; ++i) {
    if (spans[i].coverage == 0) continue;
    s->bytes->assign(spans[i].len, spans[i].coverage);
    s->run(s->user, static_cast<int>(s->y - 1 - y), static_cast<int>(s->x + spans[i].x), s->bytes->data(), spans[i].len);
  }
}

}  // namespace

const SmoothGlyphs::Coverage& SmoothGlyphs::coverage(FontFace& face, const PlacedGlyph& glyph, const Outline& o) {
  const std::uint64_t key = ((static_cast<std::uint64_t>(glyph.ppem64) * 0x110000u + glyph.code) * 64 +
                             static_cast<std::uint64_t>(glyph.fx)) * 64 + static_cast<std::uint64_t>(glyph.fy);
  if (const auto hit = coverages_.find(key); hit != coverages_.end()) return hit->second;
  if (coverageBytes_ > maxCoverageBytes) coverages_.clear(), coverageBytes_ = 0;
  Coverage c;
  c.left = static_cast<int>(glyph.box.left - glyph.x);
  c.top = static_cast<int>(glyph.box.top - glyph.y);
  c.width = static_cast<int>(glyph.box.width());
  c.rows = static_cast<int>(glyph.box.height());
  c.bytes.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.rows), 0);
  if (!c.bytes.empty()) {
    FT_Outline& outline = const_cast<Outline&>(o).outline;
    FT_Outline_Translate(&outline, glyph.fx, -glyph.fy);
    Collecting collecting{c.bytes.data(), c.left, c.top, c.width};
    FT_Raster_Params params{};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.gray_spans = collectSpans;
    params.user = &collecting;
    FT_Outline_Render(face.library(), &outline, &params);
    FT_Outline_Translate(&outline, -glyph.fx, glyph.fy);
  }
  coverageBytes_ += c.bytes.size() + 64;
  return coverages_.emplace(key, std::move(c)).first->second;
}

void SmoothGlyphs::render(FontFace& face, const PlacedGlyph& glyph, const LoopRange& clip, Run run, void* user) {
  const LoopRange shows = clip.intersected(LoopRange{static_cast<int>(std::clamp<std::int64_t>(glyph.box.left, -1, clip.right + 1)),
                                                     static_cast<int>(std::clamp<std::int64_t>(glyph.box.top, -1, clip.bottom + 1)),
                                                     static_cast<int>(std::clamp<std::int64_t>(glyph.box.right, -1, clip.right + 1)),
                                                     static_cast<int>(std::clamp<std::int64_t>(glyph.box.bottom, -1, clip.bottom + 1))});
  if (shows.empty()) return;
  const Outline* o = outline(face, glyph.ppem64, glyph.code);
  if (o == nullptr) return;
  if (glyph.ppem64 <= std::int64_t{cacheMaxPpem_} * 64) {
    const Coverage& c = coverage(face, glyph, *o);
    for (int y = shows.top; y <= shows.bottom; ++y) {
      const std::uint8_t* line = c.bytes.data() + static_cast<std::ptrdiff_t>(y - glyph.y - c.top) * c.width;
      const std::int64_t first = glyph.x + c.left;  // the picture column of line[0]
      run(user, y, shows.left, line + (shows.left - first), shows.width());
    }
    return;
  }
  // Rendered straight: only the rows and columns of the clip, relative to the pen's pixel, so
  // that the rasteriser only sees coordinates near the glyph.
  FT_Outline& outline = const_cast<Outline*>(o)->outline;
  FT_Outline_Translate(&outline, glyph.fx, -glyph.fy);
  Straight straight{run, user, glyph.x, glyph.y, &spanBytes_};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = straightSpans;
  params.user = &straight;
  params.clip_box = {static_cast<FT_Pos>(shows.left - glyph.x), static_cast<FT_Pos>(glyph.y - 1 - shows.bottom),
                     static_cast<FT_Pos>(shows.right + 1 - glyph.x), static_cast<FT_Pos>(glyph.y - shows.top)};
  FT_Outline_Render(face.library(), &outline, &params);
  FT_Outline_Translate(&outline, -glyph.fx, glyph.fy);
}

}  // namespace goldspiral
