// Finding font files by family name through fontconfig, with the program's own name rules.
#pragma once

#include <string>
#include <vector>

namespace goldspiral {

// The family the picture's text and the window's controls are written in, and the installed
// family that the program's rules put in its place.
inline constexpr const char* pictureFontFamily = "ＭＳ Ｐゴシック";
inline constexpr const char* standInFontFamily = "IPAPGothic";

extern const char* const fontRulesXml;

// Adds the program's family rules to fontconfig's current configuration; once per process,
// before anything asks fontconfig for a font.
void installFontRules();

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;                 // the family fontconfig matched
  std::vector<std::string> families;  // all the names the font gives its family, that one first
};

// The best installed match for a family (fontconfig's fallback when it is missing);
// an empty path when fontconfig knows no font at all. A family that is installed, or that our
// rules serve with the stand-in, is found in a small configuration of our own (the system's font
// folders and caches and our rules, without the system's rule files: a tenth of the start-up);
// any other goes to the system's configuration, our rules added, as does every family where
// FONTCONFIG_FILE or FONTCONFIG_PATH names a configuration.
FontFile findFontFile(const std::string& family);

}  // namespace goldspiral
