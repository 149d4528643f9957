// How many frames a video's drawing and encoding hand round in their bounded queues.
#pragma once

#include <algorithm>
#include <cstddef>

#include "base/bounded_queue.h"

namespace goldspiral {

// How many frames of frameBytes each a video's drawing and encoding hand round: three, or as
// many as 64 MiB hold, and at least one, so that a large video's frames stay a few in memory.
inline int framesInFlight(std::size_t frameBytes) {
  constexpr std::size_t budget = std::size_t{64} << 20;
  return static_cast<int>(std::clamp<std::size_t>(budget / std::max<std::size_t>(frameBytes, 1), 1, 3));
}

}  // namespace goldspiral
