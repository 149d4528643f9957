// The form's laid-out sizes: the client area its controls fill, a field's height, and the
// window's outer size and place on the screen. Each control's place is in tform1.cpp's tables.
#pragma once

namespace goldspiral {

inline constexpr int clientWidth = 1053, clientHeight = 811;
inline constexpr int laidOutOuterWidth = 1069, laidOutOuterHeight = 869;
inline constexpr int windowLeft = 189, windowTop = 111;
inline constexpr int fieldHeight = 24;

}  // namespace goldspiral
