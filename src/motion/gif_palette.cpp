// Median cut over the frame's colour histogram, and the nearest entry for each colour.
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
    if (high - low > box.spread) box = {begin, end, c, high - low};
  }
  return box;
}

std::vector<std::uint32_t> medianCut(std::vector<Shade>& shades) {
  std::vector<Box> boxes{measured(shades, 0, shades.size())};
  while (boxes.size() < 256) {
    // The box that spreads widest is split where half its pixels lie on each side.
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.spread < b.spread; });
    if (widest->spread == 0) break;
    const Box box = *widest;
    std::sort(shades.begin() + box.begin, shades.begin() + box.end, [&](const Shade& a, const Shade& b) {
      return channel(a.colour, box.widest) != channel(b.colour, box.widest)
                 ? channel(a.colour, box.widest) < channel(b.colour, box.widest)
                 : a.colour < b.colour;
    });
    std::uint64_t total = 0, seen = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += shades[i].pixels;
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
    for (int c = 0; c < 3; ++c) colour = colour << 8 | static_cast<std::uint32_t>((sum[c] + pixels / 2) / pixels);
    palette.push_back(colour);
  }
  return palette;
}

int nearest(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
  int best = 0;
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

void indexColours(const Picture& picture, std::uint8_t* indexes, int linesize, std::uint32_t* palette) {
  std::unordered_map<std::uint32_t, std::uint64_t> histogram;
  // Counted a run of one colour at a time: a drawing's rows are long runs.
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* in = picture.row(y);
    for (int x = 0; x < picture.width;) {
      int run = x + 1;
      while (run < picture.width && in[run] == in[x]) ++run;
      histogram[in[x] & 0xFFFFFFu] += static_cast<std::uint64_t>(run - x);
      x = run;
    }
  }
  std::vector<Shade> shades;
  shades.reserve(histogram.size());
  for (const auto& [colour, pixels] : histogram) shades.push_back({colour, pixels});
  std::sort(shades.begin(), shades.end(), [](const Shade& a, const Shade& b) { return a.colour < b.colour; });

  std::vector<std::uint32_t> entries;
  if (shades.size() <= 256) {
    for (const Shade& shade : shades) entries.push_back(shade.colour);
  } else {
    entries = medianCut(shades);
  }
  std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
  for (const Shade& shade : shades) indexOf[shade.colour] = static_cast<std::uint8_t>(nearest(entries, shade.colour));
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | (i < static_cast<int>(entries.size()) ? entries[i] : 0u);

  std::uint32_t lastColour = picture.at(0, 0) & 0xFFFFFFu;
  std::uint8_t lastIndex = indexOf[lastColour];
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* in = picture.row(y);
    std::uint8_t* out = indexes + static_cast<std::ptrdiff_t>(y) * linesize;
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t colour = in[x] & 0xFFFFFFu;
      if (colour != lastColour) {
        lastColour = colour;
        lastIndex = indexOf[colour];
      }
      out[x] = lastIndex;
    }
  }
}

}  // namespace goldspiral
