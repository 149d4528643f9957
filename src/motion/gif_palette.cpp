// Median cut over the colours' histogram, and the nearest entry for each colour.
#include "motion/gif_palette.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace goldspiral {
namespace {

struct Shade {
  std::uint32_t colour;  // 0xRRGGBB
  std::uint64_t pixels;
};

// Channel 0 is red, 1 is green and 2 is blue.
int channel(std::uint32_t colour, int c) { return static_cast<int>((colour >> (16 - 8 * c)) & 0xFF); }

// A box of the histogram: the shades begin … end of the list.
struct Box {
  std::size_t begin, end;
  int widest = 0;  // the channel it spreads most in
  int spread = 0;
};

Box measured(const std::vector<Shade>& shades, std::size_t begin, std::size_t end) {
  Box box{begin, end};
  for (int c = 0; c < 3; ++c) {
    int low = 255, high = 0;
    for (std::size_t i = begin; i < end; ++i) {
      low = std::min(low, channel(shades[i].colour, c));
      high = std::max(high, channel(shades[i].colour, c));
    }
    // The comparison is strict, so a tie keeps the earlier channel. A box whose shades are all one
    // colour keeps spread 0 and widest 0.
    if (high - low > box.spread) box = {begin, end, c, high - low};
  }
  return box;
}

std::vector<std::uint32_t> medianCut(std::vector<Shade>& shades, std::size_t most) {
  std::vector<Box> boxes{measured(shades, 0, shades.size())};
  while (boxes.size() < most) {
    // The box that spreads widest is split where half its pixels lie on each side.
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.spread < b.spread; });
    // The shades are distinct colours, so a box with spread 0 holds only one of them and cannot be
    // split.
    if (widest->spread == 0) break;
    const Box box = *widest;
    // Ties on the channel fall back to the whole colour, so the order, and the split, do not
    // depend on how std::sort places equal elements.
    std::sort(shades.begin() + box.begin, shades.begin() + box.end, [&](const Shade& a, const Shade& b) {
      return channel(a.colour, box.widest) != channel(b.colour, box.widest)
                 ? channel(a.colour, box.widest) < channel(b.colour, box.widest)
                 : a.colour < b.colour;
    });
    std::uint64_t total = 0, seen = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += shades[i].pixels;
    // The split lies between begin+1 and end-1, so both halves keep a shade. For pixels 1, 1, 10
    // it lands at 2, which gives {1,1} and {10}.
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      seen += shades[i].pixels;
      split = i + 1;
      if (2 * seen >= total) break;
    }
    *widest = measured(shades, box.begin, split);
    boxes.push_back(measured(shades, split, box.end));
  }
  std::vector<std::uint32_t> palette;
  for (const Box& box : boxes) {
    std::uint64_t sum[3] = {}, pixels = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(channel(shades[i].colour, c)) * shades[i].pixels;
      pixels += shades[i].pixels;
    }
    std::uint32_t colour = 0;
    // Each channel is the pixel-weighted mean, rounded to the nearest value. For 10 with 1 pixel
    // and 20 with 2, the sum is 50 and (50 + 1) / 3 gives 17.
    for (int c = 0; c < 3; ++c) colour = colour << 8 | static_cast<std::uint32_t>((sum[c] + pixels / 2) / pixels);
    palette.push_back(colour);
  }
  return palette;
}

int nearest(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
  int best = 0;
  // -1 marks that no entry has been measured yet. Because the comparison is strict, a tie keeps
  // the lower index.
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long distance = 0;
    for (int c = 0; c < 3; ++c) {
      const long d = channel(palette[i], c) - channel(colour, c);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

Palette::Palette(const ColourCounts& counts, std::size_t most) {
  std::vector<Shade> shades;
  shades.reserve(counts.size());
  for (const auto& [colour, pixels] : counts) shades.push_back({colour, pixels});
  // Sorting makes the exact entries ascend and lets median cut start from an order that does not
  // depend on the hash map.
  std::sort(shades.begin(), shades.end(), [](const Shade& a, const Shade& b) { return a.colour < b.colour; });

  exact_ = shades.size() <= most;
  if (exact_) {
    for (const Shade& shade : shades) entries_.push_back(shade.colour);
  } else {
    entries_ = medianCut(shades, most);
  }
  // In the exact case each colour finds itself at distance 0. The index fits in a byte because
  // most is at most 256.
  for (const Shade& shade : shades) indexOf_[shade.colour] = static_cast<std::uint8_t>(nearest(entries_, shade.colour));
}

}  // namespace goldspiral
