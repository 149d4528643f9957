// OKLab from its published matrices: linear sRGB to cone responses, a cube root, and on to
// lightness and the two opponent axes.
#include "canvas/oklab.h"

#include <algorithm>
#include <cmath>

namespace goldspiral {
namespace {

double toLinear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int fromLinear(double v) {
  const double c = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

int channel(Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); }

}  // namespace

Oklab oklabOf(int red, int green, int blue) {
  const double r = toLinear(red), g = toLinear(green), b = toLinear(blue);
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
  red = fromLinear(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s);
  green = fromLinear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s);
  blue = fromLinear(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s);
}

Colour mixInOklab(Colour from, Colour to, double t) {
  const Oklab a = oklabOf(channel(from, 0), channel(from, 8), channel(from, 16));
  const Oklab b = oklabOf(channel(to, 0), channel(to, 8), channel(to, 16));
  int red = 0, green = 0, blue = 0;
  srgbOf({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t}, red, green, blue);
  return packColour(red, green, blue);
}

}  // namespace goldspiral
