// fontconfig look-ups with the program's family rules installed first.
#include "canvas/font_config.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace goldspiral {

// Runs once per process, as a function-local static is initialised only on first call; whether the
// rules loaded is not checked afterwards, so look-ups go on with the current configuration either
// way.
void installFontRules() {
  static const bool installed = [] {
    FcConfig* config = FcConfigGetCurrent();
    return config != nullptr &&
           FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(fontRulesXml),
                                          FcFalse) == FcTrue;
  }();
  (void)installed;
}

FontFile findFontFile(const std::string& family) {
  installFontRules();
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>("")), &FcPatternDestroy);
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The substitutions must run before FcFontMatch, so the installed rules and fontconfig's
  // defaults shape what is matched; nullptr stands for the current configuration.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  if (!match) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return {};
  int index = 0;
  // A match without an index leaves face 0.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  FcChar8* matched = nullptr;
  // The matched family can differ from the one asked for; it is empty where the match names none.
  FcPatternGetString(match.get(), FC_FAMILY, 0, &matched);
  return {reinterpret_cast<const char*>(file), index, matched != nullptr ? reinterpret_cast<const char*>(matched) : ""};
}

}  // namespace goldspiral
