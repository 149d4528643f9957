// Pages larger than PDF's limit of 14400 units (200 inches) a side: drawn that many times smaller
// and given the page's UserUnit (PDF 1.6), the length of one unit in 1/72 inch, so that readers
// show and print them at their size.
#pragma once

#include <cstdint>
#include <vector>

namespace goldspiral {

// The largest side of a page in default units (1/72 inch).
inline constexpr double maxPagePoints = 14400;

// The user unit a page `points` a side needs: 1 up to the limit, else the smallest whole number
// that brings it within.
int userUnitFor(double points);

// The PDF cairo wrote for one page, with the page's user unit set and the version raised to 1.6;
// throws PdfError where the file is not laid out as cairo lays it out.
std::vector<std::uint8_t> withUserUnit(std::vector<std::uint8_t> pdf, int unit);

}  // namespace goldspiral
