// Björn Ottosson's OKLab, a perceptual colour space in which a straight line between two colours
// looks like an even blend: the gradients along a chain are interpolated in it.
#pragma once

#include "canvas/colour.h"

namespace goldspiral {

struct Oklab {
  double L = 0, a = 0, b = 0;
};

// sRGB channels 0 … 255 as OKLab, and back (rounded, held to 0 … 255).
Oklab oklabOf(int red, int green, int blue);
void srgbOf(const Oklab& lab, int& red, int& green, int& blue);
// The same channels packed, worked out without powers (but where a channel lies on the edge
// between two): what a gradient along ten thousand circles can afford for each.
Colour colourOfOklab(const Oklab& lab);

// The colour a fraction t of the way from `from` to `to` in OKLab; the colours' low 24 bits
// name them, as a picture's pixel does.
Colour mixInOklab(Colour from, Colour to, double t);

}  // namespace goldspiral
