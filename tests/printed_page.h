// The window's print on an A4 page with margins of 20 mm, to a PDF file (no printer needed), and
// that page as poppler's pdftoppm shows it at 72 dpi: there A4 is 595 x 842 points and the
// drawing's 800 units fill the square of 538 points the margins leave, centred.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <filesystem>

#include "command_runner.h"
#include "ui/window/tform1.h"

namespace goldspiral::testing {

struct PrintedPage {
  std::filesystem::path pdf;
  QImage page;
  // Points a unit of the drawing, and where its square starts on the page.
  static constexpr double scale = (595 - 2 * 20 * 72 / 25.4) / 800;
  static constexpr double left = 20 * 72 / 25.4, top = (842 - 800 * scale) / 2;
  // The page's colour at the drawing's (x, y).
  QColor at(double x, double y) const { return page.pixelColor(int(left + x * scale), int(top + y * scale)); }
};

// Prints the form into dir/printed.pdf and reads the page back; call under
// ASSERT_NO_FATAL_FAILURE.
inline void printOnA4(TForm1& form, const std::filesystem::path& dir, PrintedPage& printed) {
  printed.pdf = dir / "printed.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(printed.pdf.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  form.printOn(printer);
  ASSERT_TRUE(std::filesystem::exists(printed.pdf));
  const std::filesystem::path png = dir / "printed";
  const CommandResult raster =
      runCommand("/usr/bin/pdftoppm", {"-r", "72", "-png", "-singlefile", printed.pdf.string(), png.string()});
  ASSERT_EQ(raster.exitCode, 0) << raster.err;
  printed.page = QImage(QString::fromStdString(png.string() + ".png"));
  ASSERT_EQ(printed.page.size(), QSize(595, 842));
}

}  // namespace goldspiral::testing
