// The renderer's --video: the animation drawn and encoded, with a progress line on a terminal.
#pragma once

#include "cli/options.h"

namespace goldspiral {

int writeVideo(const RenderOptions& options);

}  // namespace goldspiral
