// When the glyphs of a text are worth keeping in the glyph cache.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace goldspiral {

// A size up to alwaysCachedPpem pixels per em is cached at its first text: its glyphs cached
// cost less than one straight rendering. A larger one, whose glyphs take tens of kilobytes each,
// is cached from its sixth text on (counted over every drawing of the painter): rendering it
// again costs about what the fresh memory for keeping it does. A size above what the cache
// holds is never cached, and a text whose glyphs are cached already is always taken from there.
class TextCachingPolicy {
 public:
  static constexpr std::int64_t alwaysCachedPpem = 256;
  static constexpr int textsBeforeCaching = 5;

  // Whether a text of this size is to be painted from the cache (rendering its glyphs into it
  // where missing) rather than rendered straight into the picture. Each call for a size above
  // alwaysCachedPpem counts as one text of that size.
  bool fromCache(std::int64_t ppem, std::int64_t cacheMaxPpem, bool allCached) {
    if (ppem > cacheMaxPpem) return false;
    if (ppem <= alwaysCachedPpem) return true;
    return textsOfSize_[ppem]++ >= textsBeforeCaching || allCached;
  }

 private:
  std::unordered_map<std::int64_t, int> textsOfSize_;
};

}  // namespace goldspiral
