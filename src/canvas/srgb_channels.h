// sRGB's transfer function between a channel 0 … 255 and its linear light 0 … 1: the luminance
// of a number's contrast and the OKLab of the gradients go through it.
#pragma once

namespace goldspiral {

// The channel's linear light, the published curve (a straight line near black, a power of 2.4
// above), worked out once for each of the 256 channels (as for any other number given).
double linearOfChannel(int channel);

// Linear light encoded back by the same curve and rounded to a channel, held to 0 … 255.
int channelOfLinear(double v);

// The same channel without a power: found among the 255 values of linear light at which the
// rounded channel steps up. -1 where v lies so close to one of them (or is not a number) that
// an error of v in its last places could change the channel: only channelOfLinear decides
// there. Wherever it gives a channel it is channelOfLinear's for any v within 1e-9 of this one.
int channelOfLinearNearby(double v);
// The three channels of a colour so, false where any is left to channelOfLinear.
bool channelsOfLinearNearby(double r, double g, double b, int& red, int& green, int& blue);

}  // namespace goldspiral
