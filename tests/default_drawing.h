// The figures of the drawing made from the window's default fields, which several suites check.
#pragma once

#include <cstddef>
#include <cstdint>

namespace goldspiral::testing::defaults {

// The first circle's box, (cx - r, cy - r) to (cx + r, cy + r) with centre (700, 400), r = 70.
inline constexpr std::int32_t firstX1 = 630, firstY1 = 330, firstX2 = 770, firstY2 = 470;
// Its label "1": font size round(1.1 r) = 77 points, 103 pixels per em, cell top-left (651, 337);
// IPAPGothic's cell top is 91 pixels above the baseline, so the baseline is row 428.
inline constexpr std::int32_t firstLabelSize = 77, firstLabelPpem = 103;
inline constexpr std::int32_t firstLabelX = 651, firstLabelY = 337, firstLabelBaseline = 428;

inline constexpr const char* caption = "1375078";
inline constexpr std::size_t circles = 200;
inline constexpr std::size_t labels = 78;  // circles 1 … 78; from 79 on rr <= 4

}  // namespace goldspiral::testing::defaults
