// OKLab from its published matrices: linear sRGB to cone responses, a cube root, and on to
// lightness and the two opponent axes.
#include "canvas/oklab.h"

#include <cmath>

#include "canvas/srgb_channels.h"

namespace goldspiral {
namespace {

int channel(Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); }

// The linear light of the three channels from the cone responses.
struct LinearRgb {
  double r, g, b;
};
LinearRgb linearOfCones(double l, double m, double s) {
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

}  // namespace

Oklab oklabOf(int red, int green, int blue) {
  const double r = linearOfChannel(red), g = linearOfChannel(green), b = linearOfChannel(blue);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

void srgbOf(const Oklab& lab, int& red, int& green, int& blue) {
  const double l = std::pow(lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
  const double m = std::pow(lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
  const double s = std::pow(lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
  const LinearRgb rgb = linearOfCones(l, m, s);
  red = channelOfLinear(rgb.r);
  green = channelOfLinear(rgb.g);
  blue = channelOfLinear(rgb.b);
}

Colour colourOfOklab(const Oklab& lab) {
  // The cubes multiplied out and each channel found among its steps: the light is off from
  // srgbOf's by a few units in its last places, far inside the margin the steps keep.
  const double l1 = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
  const double m1 = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
  const double s1 = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
  const LinearRgb rgb = linearOfCones(l1 * l1 * l1, m1 * m1 * m1, s1 * s1 * s1);
  int r = 0, g = 0, b = 0;
  if (channelsOfLinearNearby(rgb.r, rgb.g, rgb.b, r, g, b)) return packColour(r, g, b);
  srgbOf(lab, r, g, b);
  return packColour(r, g, b);
}

Colour mixInOklab(Colour from, Colour to, double t) {
  const Oklab a = oklabOf(channel(from, 0), channel(from, 8), channel(from, 16));
  const Oklab b = oklabOf(channel(to, 0), channel(to, 8), channel(to, 16));
  return colourOfOklab({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t});
}

}  // namespace goldspiral
