// fontconfig look-ups with the program's family rules installed first.
#include "fonts/font_config.h"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace goldspiral {

void installFontRules() {
  static const bool installed = [] {
    FcConfig* config = FcConfigGetCurrent();
    return config != nullptr &&
           FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(fontRulesXml),
                                          FcFalse) == FcTrue;
  }();
  (void)installed;
}

namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

constexpr const char* quickConfigXml = R"conf(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>)conf";

FcConfig* quickConfig() {
  static FcConfig* const config = [] {
    FcConfig* c = FcConfigCreate();
    if (c == nullptr) return c;
    if (FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(quickConfigXml), FcFalse) != FcTrue ||
        FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(fontRulesXml), FcFalse) != FcTrue ||
        FcConfigBuildFonts(c) != FcTrue) {
      FcConfigDestroy(c);
      return static_cast<FcConfig*>(nullptr);
    }
    return c;
  }();
  return config;
}

// fontconfig's match for a family in a configuration (nullptr: the current one).
FontFile match(FcConfig* config, const std::string& family) {
  PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr found(FcFontMatch(config, pattern.get(), &result), &FcPatternDestroy);
  if (!found) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return {};
  int index = 0;
  FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
  FontFile font{reinterpret_cast<const char*>(file), index, "", {}};
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(found.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
    font.families.emplace_back(reinterpret_cast<const char*>(name));
  if (!font.families.empty()) font.family = font.families.front();
  return font;
}

// fontconfig does not survive running out of memory: it crashes, or it finds no font and the
// numbers go missing from a drawing that says it succeeded. It is asked only with this much
// address space to spare (its configuration, caches and match take a few MB with many fonts
// installed); a program without that room has run out of memory.
constexpr std::size_t fontconfigRoom = std::size_t{12} << 20;

void needRoomForFontconfig() {
  void* room = mmap(nullptr, fontconfigRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) throw std::bad_alloc();
  munmap(room, fontconfigRoom);
}

}  // namespace

FontFile findFontFile(const std::string& family) {
  needRoomForFontconfig();
  // A configuration the user names is theirs to keep.
  const bool userConfiguration = std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr;
  if (FcConfig* quick = userConfiguration ? nullptr : quickConfig()) {
    FontFile file = match(quick, family);
    const auto same = [](const std::string& a, const std::string& b) {
      return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()), reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
    };
    if (!file.path.empty() && (same(file.family, family) || same(file.family, standInFontFamily))) return file;
  }
  installFontRules();
  return match(nullptr, family);
}

}  // namespace goldspiral
