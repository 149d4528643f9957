// Loading the picture's font face.
#include "fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace goldspiral {

FontFace& FontFace::picture() {
  static FontFace face(pictureFontFamily);
  return face;
}

FontFace::FontFace(const std::string& family) : FontFace(findFontFile(family)) {}

FontFace::FontFace(const FontFile& file) : file_(file) {
  if (file.path.empty() || FT_Init_FreeType(&library_) != 0) return;
  if (FT_New_Face(library_, file.path.c_str(), file.index, &face_) != 0 || !FT_IS_SCALABLE(face_)) {
    if (face_ != nullptr) FT_Done_Face(face_);
    face_ = nullptr;
    return;
  }
  FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
  unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    cellAscent_ = os2->usWinAscent;
    cellDescent_ = os2->usWinDescent;
  } else {
    cellAscent_ = face_->ascender > 0 ? face_->ascender : unitsPerEm_;
    cellDescent_ = face_->descender < 0 ? -face_->descender : 0;
  }
}

bool FontFace::setPixelSize(int ppem) {
  if (face_ == nullptr) return false;
  if (ppem == pixelSize_ && exactSize_ == 0) return true;
  exactSize_ = 0;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem)) != 0) {
    pixelSize_ = 0;
    return false;
  }
  pixelSize_ = ppem;
  return true;
}

bool FontFace::setExactPixelSize(long ppem64) {
  if (face_ == nullptr || ppem64 <= 0) return false;
  if (ppem64 == exactSize_) return true;
  pixelSize_ = 0;
  // A character size in 64ths of a point at 72 dots per inch is that many 64ths of a pixel.
  if (FT_Set_Char_Size(face_, ppem64, ppem64, 72, 72) != 0) {
    exactSize_ = 0;
    return false;
  }
  exactSize_ = ppem64;
  return true;
}

FontFace::~FontFace() {
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

}  // namespace goldspiral
