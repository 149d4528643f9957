// Colour maps along a chain of circles: viridis, magma, inferno, plasma and cividis.
#pragma once

#include <array>
#include <string_view>

#include "canvas/colour.h"

namespace goldspiral {

enum class ColourMap { Viridis, Magma, Inferno, Plasma, Cividis };

// Every map, with the name the recipe and the renderer's options give it.
inline constexpr std::array<std::pair<ColourMap, std::string_view>, 5> colourMapNames{{
    {ColourMap::Viridis, "viridis"},
    {ColourMap::Magma, "magma"},
    {ColourMap::Inferno, "inferno"},
    {ColourMap::Plasma, "plasma"},
    {ColourMap::Cividis, "cividis"},
}};

// The map's colour at t in [0, 1] (t outside is held to the ends).
Colour colourOfMap(ColourMap map, double t);

}  // namespace goldspiral
