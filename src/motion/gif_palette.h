// A GIF image's palette, made for the colours it shows: at most `most` colours are kept exactly;
// more are cut down to `most` by median cut, each colour taking the nearest of those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace goldspiral {

// Colours (0xRRGGBB) and how many pixels have each.
using ColourCounts = std::unordered_map<std::uint32_t, std::uint64_t>;

class Palette {
 public:
  // most: 1 to 256.
  explicit Palette(const ColourCounts& counts, std::size_t most = 256);

  // Whether every colour counted is an entry of its own.
  bool exact() const { return exact_; }
  // The entries, 0xRRGGBB: the colours in increasing order where exact.
  const std::vector<std::uint32_t>& entries() const { return entries_; }
  // The entry shown for a colour counted (0xRRGGBB); another colour has none.
  std::uint8_t indexOf(std::uint32_t colour) const { return indexOf_.at(colour); }

 private:
  std::vector<std::uint32_t> entries_;
  std::unordered_map<std::uint32_t, std::uint8_t> indexOf_;
  bool exact_ = true;
};

}  // namespace goldspiral
