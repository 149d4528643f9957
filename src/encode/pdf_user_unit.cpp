// Setting a one-page PDF's user unit: an entry added to the page's dictionary, and every offset
// after it in the cross-reference table moved by the entry's length.
#include "encode/pdf_user_unit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "encode/pdf_document.h"

namespace goldspiral {
namespace {

std::size_t findOnce(std::string_view in, std::string_view what) {
  const std::size_t at = in.find(what);
  if (at == std::string_view::npos || in.find(what, at + 1) != std::string_view::npos)
    throw PdfError("the page's size cannot be set");
  return at;
}

// A cross-reference entry is exactly 20 bytes: a 10-digit offset, a 5-digit generation, n or f.
constexpr std::size_t entryLength = 20;

}  // namespace

int userUnitFor(double points) {
  return points <= maxPagePoints ? 1 : static_cast<int>(std::ceil(points / maxPagePoints));
}

std::vector<std::uint8_t> withUserUnit(std::vector<std::uint8_t> pdf, int unit) {
  std::string text(pdf.begin(), pdf.end());
  if (text.compare(0, 8, "%PDF-1.5") != 0 && text.compare(0, 8, "%PDF-1.4") != 0)
    throw PdfError("the page's size cannot be set");
  text[7] = '6';  // UserUnit is PDF 1.6's

  const std::size_t page = findOnce(text, "\n<< /Type /Page % 1\n") + std::strlen("\n<< /Type /Page % 1\n");
  const std::string entry = "   /UserUnit " + std::to_string(unit) + "\n";
  text.insert(page, entry);

  // Every object after the entry is that much further into the file. cairo writes one section:
  // "xref", "0 N", then N entries.
  const std::size_t xref = findOnce(text, "\nxref\n0 ") + 1;
  const std::size_t countAt = xref + std::strlen("xref\n0 ");
  const std::size_t entries = text.find('\n', countAt) + 1;
  const long count = std::strtol(text.c_str() + countAt, nullptr, 10);
  if (entries == 0 || count <= 0 || entries + count * entryLength > text.size())
    throw PdfError("the page's size cannot be set");
  for (long n = 0; n < count; ++n) {
    const std::size_t at = entries + n * entryLength;
    if (text[at + 17] != 'n') continue;  // the free entry
    const long offset = std::strtol(text.c_str() + at, nullptr, 10);
    if (offset <= static_cast<long>(page)) continue;
    char digits[11];
    std::snprintf(digits, sizeof digits, "%010ld", offset + static_cast<long>(entry.size()));
    text.replace(at, 10, digits);
  }
  const std::size_t start = findOnce(text, "\nstartxref\n") + std::strlen("\nstartxref\n");
  const std::size_t end = text.find('\n', start);
  if (end == std::string::npos) throw PdfError("the page's size cannot be set");
  text.replace(start, end - start, std::to_string(xref));
  return {text.begin(), text.end()};
}

}  // namespace goldspiral
