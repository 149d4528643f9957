// sRGB's transfer function, and its inverse rounded to channels without a power.
#include "canvas/srgb_channels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>

namespace goldspiral {
namespace {

double linearOfCurve(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// How close to a step v may come before only the exact conversion decides: far more than the
// few units in the last place by which the steps below or a caller's v may be off, and far less
// than the 0.00012 (near white) between two steps.
constexpr double stepMargin = 2e-9;

// The linear light at which the rounded channel steps from k - 1 to k, k = 1 … 255: where the
// encoded value is (k - 0.5) / 255, the curve taken backwards; below the first and above the
// last, infinities.
//
// Buckets give the channel at their start: each octave of light from 2^-14 to 1 cut in 128 by
// the top bits of its mantissa, found from the value's bits alone. Below 2^-14 every value is
// black (the first step is at 0.00015). A bucket holds at most one step, so a value's channel
// is its bucket's or the next: the steps are densest in the top octave, where the curve climbs
// at most 0.66 channels in a bucket (255 * 0.44 v^-0.58 over 1/256 at v = 1/2), and in the
// octaves below a bucket is narrower by the same half that the climb grows by less.
struct Steps {
  static constexpr int octaves = 14, bucketsAnOctave = 128, buckets = octaves * bucketsAnOctave;
  static constexpr int lowestExponent = 1023 - octaves;  // the biased exponent of 2^-14
  static constexpr int mantissaShift = 52 - 7;            // leaves the exponent and 7 top bits
  std::array<double, 257> at{};
  std::array<std::uint8_t, buckets> channelAtBucket{};

  static std::size_t bucketOf(double v) {  // for 2^-14 <= v < 1
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return static_cast<std::size_t>((bits >> mantissaShift) - (std::uint64_t{lowestExponent} << 7));
  }

  Steps() {
    at[0] = -HUGE_VAL;
    at[256] = HUGE_VAL;
    for (int k = 1; k <= 255; ++k) {
      const double c = (k - 0.5) / 255.0;
      at[static_cast<std::size_t>(k)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    int k = 0;
    for (int b = 0; b < buckets; ++b) {
      const double start = std::ldexp(1.0 + (b % bucketsAnOctave) / double{bucketsAnOctave}, b / bucketsAnOctave - octaves);
      while (start >= at[static_cast<std::size_t>(k) + 1]) ++k;
      channelAtBucket[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(k);
    }
  }
};

const Steps& steps() {
  static const Steps s;
  return s;
}

}  // namespace

double linearOfChannel(int channel) {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = linearOfCurve(c);
    return t;
  }();
  if (channel < 0 || channel > 255) return linearOfCurve(channel);
  return table[static_cast<std::size_t>(channel)];
}

int channelOfLinear(double v) {
  const double c = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

namespace {

int nearbyChannel(const Steps& s, double v) {
  // Black and white lie far from every step (and a value that is not a number is neither).
  if (!(v >= 0x1p-14)) return std::isnan(v) ? -1 : 0;
  if (v >= 1) return 255;
  std::size_t k = s.channelAtBucket[Steps::bucketOf(v)];
  k += v >= s.at[k + 1];
  if (v - s.at[k] < stepMargin || s.at[k + 1] - v < stepMargin) return -1;
  return static_cast<int>(k);
}

}  // namespace

int channelOfLinearNearby(double v) { return nearbyChannel(steps(), v); }

bool channelsOfLinearNearby(double r, double g, double b, int& red, int& green, int& blue) {
  const Steps& s = steps();
  red = nearbyChannel(s, r), green = nearbyChannel(s, g), blue = nearbyChannel(s, b);
  return (red | green | blue) >= 0;
}

}  // namespace goldspiral
