// One loaded FreeType face and the metrics the text layout needs from it.
#pragma once

#include <string>
#include <vector>

#include "fonts/font_config.h"

// FreeType's handles, named without its headers: only the files that call FreeType include them.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace goldspiral {

class FontFace {
 public:
  // The face of the picture's text, found through fontconfig and loaded on first use.
  static FontFace& picture();

  explicit FontFace(const std::string& family);
  // The face in a font file. Another thread that writes text opens its own face from the file
  // of the first: a face is used by one thread at a time.
  explicit FontFace(const FontFile& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // False when no font could be found or opened; such a face writes no text.
  bool loaded() const { return face_ != nullptr; }
  FT_LibraryRec_* library() const { return library_; }
  FT_FaceRec_* face() const { return face_; }
  int unitsPerEm() const { return unitsPerEm_; }
  // Sets the size glyphs are loaded at; false when FreeType refuses it. Setting a size makes
  // FreeType run the font's size program again before the next glyph, so the size in effect is
  // kept and set only when it changes.
  bool setPixelSize(int ppem);
  // The same at a fractional size, in 64ths of a pixel per em, for glyphs loaded unhinted.
  bool setExactPixelSize(long ppem64);
  // The character cell above and below the baseline, in font units: the face's Windows
  // ascent and descent (OS/2 usWinAscent, usWinDescent), or its ascender and descender.
  int cellAscent() const { return cellAscent_; }
  int cellDescent() const { return cellDescent_; }
  // The family fontconfig matched, as other programs (a browser showing our SVG) know it.
  const std::string& familyName() const { return file_.family; }
  // Every name the font gives its family, that one first.
  const std::vector<std::string>& familyNames() const { return file_.families; }
  const FontFile& file() const { return file_; }

 private:
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int unitsPerEm_ = 1;
  int pixelSize_ = 0;  // the whole size in effect, 0 before the first
  long exactSize_ = 0;  // the fractional size in effect, 0 where it is a whole one
  int cellAscent_ = 1;
  int cellDescent_ = 0;
  FontFile file_;
};

}  // namespace goldspiral
