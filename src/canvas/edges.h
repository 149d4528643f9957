// How shapes' and texts' edges are painted: sharp (each pixel wholly in or out, at rounded
// places) or smooth (each pixel by the part of it covered, at exact places).
#pragma once

namespace goldspiral {

enum class Edges { Sharp, Smooth };

}  // namespace goldspiral
