// Glyphs at exact sizes and places: unhinted outlines, kept a size and character at a time, and
// their coverage at each 64th of a pixel.
#include "raster/smooth_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/utf8.h"
#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"

namespace goldspiral {
namespace {

// What is kept before it is all dropped and kept again from nothing.
constexpr std::size_t maxOutlines = 1 << 16;
// This is checked only before a new coverage is rendered, so the total may pass it by one glyph's
// bytes before every coverage is dropped.
constexpr std::size_t maxCoverageBytes = std::size_t{16} << 20;

// x / 64 rounded down, and up.
std::int64_t floor64(std::int64_t x) { return x >= 0 ? x / 64 : -((-x + 63) / 64); }
// ceil(x / 64) as -floor(-x / 64). x = 65 gives -floor64(-65) = 2, and x = -65 gives -floor64(65)
// = -1.
std::int64_t ceil64(std::int64_t x) { return -floor64(-x); }

}  // namespace

// A glyph's outline at one size with its pen at the origin, unhinted, and its advance. The
// points are held here, not by FreeType, so that a painter may outlive the library.
struct SmoothOutline {
  // outline's points, tags and contours pointers are set into these vectors, so the vectors must
  // not be resized once it is made.
  std::vector<FT_Vector> points;
  std::vector<unsigned char> tags;
  std::vector<short> contours;
  FT_Outline outline{};
  // False where the size could not be set, the glyph failed to load, or it was not an outline.
  // Such an entry is still kept, so the character is not loaded again.
  bool made = false;
  std::int64_t advance64 = 0;
  FT_BBox box{};  // the outline's control box, 64ths of a pixel, y up

  // Its coverage at each place met (fx * 64 + fy), relative to the pen's pixel and trimmed to
  // the rows and columns it covers, found by open addressing: each slot is 0 where empty, else
  // (place + 1) << 16 | the coverage's index.
  struct Coverage {
    // left and top are relative to the pen's pixel; width by rows bytes follow row by row.
    int left, top, width, rows;
    std::vector<std::uint8_t> bytes;  // and 64 zeros after them
  };
  std::vector<Coverage> coverages;
  std::vector<std::uint32_t> slots;
  // slots holds 2^slotBits entries once anything is kept, at least 16; slotBits is 0 while slots
  // is empty.
  int slotBits = 0;

  // The place is multiplied by an odd constant, and its top slotBits bits give the first slot. It
  // is called only once slots exist, so slotBits is at least 4 there.
  std::uint32_t slotOf(unsigned place) const { return (place * 0x9E3779B1u) >> (32 - slotBits); }
  const Coverage* find(unsigned place) const {
    if (slots.empty()) return nullptr;
    const std::uint32_t mask = (std::uint32_t{1} << slotBits) - 1;
    // Linear probing that wraps through mask. It always meets an empty slot, because keep never
    // lets the table pass half full.
    for (std::uint32_t i = slotOf(place);; i = (i + 1) & mask) {
      const std::uint32_t slot = slots[i];
      if (slot == 0) return nullptr;
      // Places are stored plus one so that place 0 is told apart from an empty slot. With fx and
      // fy each 0 … 63, place + 1 is at most 4096 and fits the high 16 bits.
      if (slot >> 16 == place + 1) return &coverages[slot & 0xFFFFu];
    }
  }
  void keep(unsigned place, Coverage coverage) {
    // The table grows before it would pass half full. The first coverage makes 16 slots. With 8
    // coverages in 16 slots, (8 + 1) * 2 = 18 > 16, so the ninth doubles it to 32.
    if ((coverages.size() + 1) * 2 > slots.size()) {  // at most half full
      slotBits = std::max(slotBits + 1, 4);
      slots.assign(std::size_t{1} << slotBits, 0);
      // assign cleared every slot, so each kept coverage is put again from the place recorded for
      // it in unplaced_, under the same index.
      for (std::size_t k = 0; k < coverages.size(); ++k) put(unplaced_[k], static_cast<std::uint32_t>(k));
    }
    unplaced_.push_back(place);
    coverages.push_back(std::move(coverage));
    put(place, static_cast<std::uint32_t>(coverages.size() - 1));
  }
  // The coverages and the table are freed, but the outline itself is kept.
  void drop() {
    coverages = {}, slots = {}, unplaced_ = {};
    slotBits = 0;
  }

 private:
  // This assumes a free slot exists, which keep's growth ensures.
  void put(unsigned place, std::uint32_t index) {
    const std::uint32_t mask = (std::uint32_t{1} << slotBits) - 1;
    std::uint32_t i = slotOf(place);
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = (place + 1) << 16 | index;
  }
  std::vector<unsigned> unplaced_;  // each coverage's place, to fill a larger table
};

SmoothGlyphs::~SmoothGlyphs() = default;
void SmoothGlyphs::DropOutline::operator()(Outline* outline) const { delete outline; }

SmoothOutline* SmoothGlyphs::outline(FontFace& face, std::int64_t ppem64, char32_t code) {
  // ppem64 sits above 21 low bits that hold the code point, so each size and character has its own
  // key.
  const std::uint64_t key = static_cast<std::uint64_t>(ppem64) << 21 | code;
  if (const auto hit = outlines_.find(key); hit != outlines_.end()) return hit->second.get();
  std::unique_ptr<Outline, DropOutline> kept(new Outline);
  FT_Face ft = face.face();
  // Loaded unhinted and without bitmaps. A failure leaves the entry with made false.
  if (face.setExactPixelSize(static_cast<long>(ppem64)) &&
      FT_Load_Glyph(ft, FT_Get_Char_Index(ft, code), FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
      ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    const FT_Outline& source = ft->glyph->outline;
    kept->points.assign(source.points, source.points + source.n_points);
    kept->tags.assign(source.tags, source.tags + source.n_points);
    kept->contours.assign(source.contours, source.contours + source.n_contours);
    // The outline's arrays are pointed at the copies, and the owner flag is cleared, because the
    // vectors hold that memory.
    kept->outline = source;
    kept->outline.points = kept->points.data();
    kept->outline.tags = reinterpret_cast<char*>(kept->tags.data());
    kept->outline.contours = kept->contours.data();
    kept->outline.flags &= ~FT_OUTLINE_OWNER;
    kept->made = true;
    FT_Outline_Get_CBox(&kept->outline, &kept->box);
    // Rounded to nearest: an advance of 10.5 pixels is 688128 in 16.16, and (688128 + 512) >> 10 =
    // 672 = 10.5 * 64.
    kept->advance64 = (ft->glyph->linearHoriAdvance + 512) >> 10;  // 16.16 to 26.6
  }
  return outlines_.emplace(key, std::move(kept)).first->second.get();
}

// The last arguments and their result are cached, so a text bounded and then placed at the same
// place works them out once. The em is clamped to 1 … maxPixelsPerEm pixels in 64ths. The
// baseline, in 64ths, splits into its pixel row and a fraction fy of 0 … 63; a baseline of 1000
// gives row 15 and fy 40.
SmoothGlyphs::Start SmoothGlyphs::start(const FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points,
                                        std::int64_t ppem, ExactPlace exact) const {
  const StartOf of{x, y, points, ppem, exact, &face};
  if (of == lastStartOf_) return lastStart_;
  lastStartOf_ = of;
  // The em in pixels: points * 96 / 72 at the exact size.
  const double em = points > 0 ? (static_cast<double>(points) + exact.dr) * pixelsPerInch / 72 : static_cast<double>(ppem);
  const auto ppem64 = std::clamp<std::int64_t>(std::llround(em * 64), 1, maxPixelsPerEm * 64);
  const double ascent = static_cast<double>(ppem64) / 64 * face.cellAscent() / face.unitsPerEm();
  const std::int64_t pen = std::llround((static_cast<double>(x) + exact.dx) * 64);
  const std::int64_t baseline = std::llround((static_cast<double>(y) + exact.dy + ascent) * 64);
  const std::int64_t row = floor64(baseline);
  lastStart_ = {ppem64, pen, row, static_cast<int>(baseline - row * 64)};
  return lastStart_;
}

std::optional<CoveredBox> SmoothGlyphs::bounds(const FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points,
                                               std::int64_t ppem, ExactPlace exact, std::string_view text) const {
  // Answers only from what place has already seen. Otherwise the caller must place the text to
  // learn its box.
  if (!face.loaded() || knownPpem64_ < 0) return std::nullopt;
  const Start s = start(face, x, y, points, ppem, exact);
  // A different size invalidates known_, which holds the glyphs of knownPpem64_ only.
  if (s.ppem64 != knownPpem64_) return std::nullopt;
  bool known = true;
  std::int64_t count = 0;
  forEachCodePoint(text, [&](char32_t code) {
    known = known && code < known_.size() && known_[code] != nullptr;
    ++count;
  });
  if (!known) return std::nullopt;
  if (!knownBounds_) return CoveredBox::nothing();  // none of them has an outline
  // The k-th glyph's pen lies within k least and k greatest advances of the first; each glyph's
  // box is found from its pen as place finds it.
  const KnownBounds& b = *knownBounds_;
  // The advances are taken with 0 so that a text that moves only right still has its first pen at
  // the left. With 3 glyphs, pen 640, least advance 400 and most advance 700, the pens lie within
  // 640 … 2040.
  const std::int64_t steps = std::max<std::int64_t>(count - 1, 0);
  const std::int64_t leftmost = s.pen + steps * std::min<std::int64_t>(b.leastAdvance, 0);
  const std::int64_t rightmost = s.pen + steps * std::max<std::int64_t>(b.mostAdvance, 0);
  return CoveredBox{floor64(leftmost + b.xMin), s.row - ceil64(b.yMax - s.fy), ceil64(rightmost + b.xMax) - 1,
                    s.row - 1 - floor64(b.yMin - s.fy)};
}

// Fills glyphs with each code point's outline, pixel and box. A glyph without an outline, or whose
// column is at or past the picture's right edge, is not placed and does not move the pen.
void SmoothGlyphs::place(FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points, std::int64_t ppem,
                         ExactPlace exact, std::string_view text, int pictureWidth, std::vector<PlacedGlyph>& glyphs) {
  glyphs.clear();
  if (!face.loaded()) return;
  // Outlines are dropped only here, before any is handed out for this text.
  if (outlines_.size() + text.size() > maxOutlines) {
    outlines_.clear();
    coverageBytes_ = 0;
    knownPpem64_ = -1;
  }
  const Start s = start(face, x, y, points, ppem, exact);
  if (s.ppem64 != knownPpem64_) known_.fill(nullptr), knownBounds_.reset(), knownPpem64_ = s.ppem64;
  std::int64_t pen = s.pen;
  forEachCodePoint(text, [&](char32_t code) {
    Outline* o = code < known_.size() ? known_[code] : nullptr;
    if (o == nullptr) {
      o = outline(face, s.ppem64, code);
      if (code < known_.size()) {
        known_[code] = o;
        if (o->made) {
          const KnownBounds add{o->box.xMin, o->box.yMin, o->box.xMax, o->box.yMax, o->advance64, o->advance64};
          // The first outline found at this size starts the bounds; each one after widens them.
          const KnownBounds& k = knownBounds_.value_or(add);
          knownBounds_ = KnownBounds{std::min(k.xMin, add.xMin), std::min(k.yMin, add.yMin), std::max(k.xMax, add.xMax),
                                     std::max(k.yMax, add.yMax), std::min(k.leastAdvance, add.leastAdvance),
                                     std::max(k.mostAdvance, add.mostAdvance)};
        }
      }
    }
    if (!o->made) return;
    const std::int64_t column = floor64(pen);
    if (column >= pictureWidth) return;
    // fx, 0 … 63, is the pen's 64ths within its column.
    const auto fx = static_cast<int>(pen - column * 64);
    // The outline moved by (fx, -fy) in FreeType's upward y: scanline s is row y - 1 - s.
    const CoveredBox box{column + floor64(o->box.xMin + fx), s.row - ceil64(o->box.yMax - s.fy),
                         column + ceil64(o->box.xMax + fx) - 1, s.row - 1 - floor64(o->box.yMin - s.fy)};
    // The glyph holds the outline by pointer, valid until a later place clears outlines_.
    glyphs.push_back({s.ppem64, code, column, s.row, fx, s.fy, box, o});
    pen += o->advance64;
  });
}

namespace {

struct Collecting {
  std::uint8_t* bytes;
  int left, top, width;
};

// FreeType's scanline y counts upward from the pen's row, so it lies in pixel row -1 - y relative
// to it. With top -10, scanline 5 is buffer row -1 - 5 + 10 = 4.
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

// Zero-coverage spans are skipped. Each span's bytes are written into the one shared vector and
// handed to run at once, so run must use them before it returns: the next span writes over them.
void straightSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* s = static_cast<Straight*>(user);
  for (int i = 0; i < count; ++i) {
    if (spans[i].coverage == 0) continue;
    s->bytes->assign(spans[i].len, spans[i].coverage);
    s->run(s->user, static_cast<int>(s->y - 1 - y), static_cast<int>(s->x + spans[i].x), s->bytes->data(), spans[i].len);
  }
}

}  // namespace

// Every outline keeps its points; only their coverages go.
void SmoothGlyphs::dropCoverages() {
  for (auto& [key, outline] : outlines_) outline->drop();
  coverageBytes_ = 0;
}

const GlyphCoverage* SmoothGlyphs::cached(FontFace& face, const PlacedGlyph& glyph) {
  // Above cacheMaxPpem_, null tells render to rasterise the glyph straight.
  if (glyph.ppem64 > std::int64_t{cacheMaxPpem_} * 64) return nullptr;
  Outline& o = *glyph.outline;
  // Unique for each fx and fy in 0 … 63.
  const auto place = static_cast<unsigned>(glyph.fx * 64 + glyph.fy);
  const Outline::Coverage* c = o.find(place);
  if (c == nullptr) {
    if (coverageBytes_ > maxCoverageBytes) dropCoverages();
    // Rendered across the glyph's box, then trimmed to the rows and columns it covers.
    const auto left = static_cast<int>(glyph.box.left - glyph.x), top = static_cast<int>(glyph.box.top - glyph.y);
    const auto width = static_cast<int>(glyph.box.width()), rows = static_cast<int>(glyph.box.height());
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
    if (!whole.empty()) {
      // The shared outline is moved to this placement's fraction (y up, so -fy) and moved back
      // afterwards, leaving it at the origin for the next use.
      FT_Outline_Translate(&o.outline, glyph.fx, -glyph.fy);
      Collecting collecting{whole.data(), left, top, width};
      FT_Raster_Params params{};
      params.source = &o.outline;
      params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
      params.gray_spans = collectSpans;
      params.user = &collecting;
      FT_Outline_Render(face.library(), &o.outline, &params);
      FT_Outline_Translate(&o.outline, -glyph.fx, glyph.fy);
    }
    // These starts give a blank render a width and rows of 0.
    int firstRow = rows, lastRow = -1, firstColumn = width, lastColumn = -1;
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* line = whole.data() + static_cast<std::ptrdiff_t>(r) * width;
      const auto inked = [](std::uint8_t v) { return v != 0; };
      const std::uint8_t* first = std::find_if(line, line + width, inked);
      if (first == line + width) continue;
      const auto last = std::find_if(std::make_reverse_iterator(line + width), std::make_reverse_iterator(line), inked);
      firstRow = std::min(firstRow, r), lastRow = r;
      firstColumn = std::min(firstColumn, static_cast<int>(first - line));
      lastColumn = std::max(lastColumn, static_cast<int>(&*last - line));
    }
    Outline::Coverage trimmed{left + firstColumn, top + firstRow, std::max(lastColumn - firstColumn + 1, 0),
                              std::max(lastRow - firstRow + 1, 0), {}};
    trimmed.bytes.assign(static_cast<std::size_t>(trimmed.width) * static_cast<std::size_t>(trimmed.rows) + 64, 0);
    for (int r = 0; r < trimmed.rows; ++r)
      std::copy_n(whole.data() + static_cast<std::ptrdiff_t>(firstRow + r) * width + firstColumn, trimmed.width,
                  trimmed.bytes.data() + static_cast<std::ptrdiff_t>(r) * trimmed.width);
    coverageBytes_ += trimmed.bytes.size() + 64;
    o.keep(place, std::move(trimmed));
    // Found again, because keep may have moved the coverages vector.
    c = o.find(place);
  }
  // In picture coordinates. The one shown_ member is reused, so the pointer holds only until the
  // next call.
  shown_ = {glyph.x + c->left, glyph.y + c->top, c->width, c->rows, c->bytes.data()};
  return &shown_;
}

void SmoothGlyphs::render(FontFace& face, const PlacedGlyph& glyph, const LoopRange& clip, Run run, void* user) {
  // Each 64-bit side is clamped to -1 … the clip's edge + 1 before it is narrowed to int, so a
  // far-off box stays outside the clip instead of wrapping. A left of -5e9 becomes -1.
  const auto within = [&](const CoveredBox& box) {
    return clip.intersected(LoopRange{static_cast<int>(std::clamp<std::int64_t>(box.left, -1, clip.right + 1)),
                                      static_cast<int>(std::clamp<std::int64_t>(box.top, -1, clip.bottom + 1)),
                                      static_cast<int>(std::clamp<std::int64_t>(box.right, -1, clip.right + 1)),
                                      static_cast<int>(std::clamp<std::int64_t>(box.bottom, -1, clip.bottom + 1))});
  };
  const LoopRange shows = within(glyph.box);
  if (shows.empty()) return;
  if (const GlyphCoverage* c = cached(face, glyph)) {
    // Only the inked rows and columns inside the clip are handed to run, each row from its first
    // shown column.
    const LoopRange inked = within({c->left, c->top, c->left + c->width - 1, c->top + c->rows - 1});
    for (int y = inked.top; y <= inked.bottom; ++y)
      run(user, y, inked.left, c->bytes + (y - c->top) * c->width + (inked.left - c->left), inked.width());
    return;
  }
  // Rendered straight: only the rows and columns of the clip, relative to the pen's pixel, so
  // that the rasteriser only sees coordinates near the glyph.
  FT_Outline& outline = glyph.outline->outline;
  FT_Outline_Translate(&outline, glyph.fx, -glyph.fy);
  Straight straight{run, user, glyph.x, glyph.y, &spanBytes_};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = straightSpans;
  params.user = &straight;
  // The clip in the outline's upward coordinates relative to the pen's pixel. With glyph.y 100 and
  // shown rows 90 … 101, y runs from -2 to 10.
  params.clip_box = {static_cast<FT_Pos>(shows.left - glyph.x), static_cast<FT_Pos>(glyph.y - 1 - shows.bottom),
                     static_cast<FT_Pos>(shows.right + 1 - glyph.x), static_cast<FT_Pos>(glyph.y - shows.top)};
  FT_Outline_Render(face.library(), &outline, &params);
  FT_Outline_Translate(&outline, -glyph.fx, glyph.fy);
}

}  // namespace goldspiral
