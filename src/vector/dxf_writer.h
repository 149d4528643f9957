// dxflib's ASCII writer, writing into memory instead of a named file: the group codes and
// values as dxflib lays them out, reals to a millionth of a millimetre with trailing zeros
// dropped (dxflib writes sixteen places, three times the bytes for nothing a cutter can use),
// and the vertices of outlines, which are only as exact as their flattening, to a thousandth.
#pragma once

#include <dxflib/dl_writer_ascii.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/large_pages.h"

namespace goldspiral {

class DxfWriter : public DL_WriterA {
 public:
  // dxflib's functions take its ASCII writer: this one is made without a file and writes
  // every group through the functions below.
  explicit DxfWriter(std::vector<std::uint8_t, LargePageAllocator<std::uint8_t>>& out);

  void dxfReal(int gc, double value) const override;
  void dxfInt(int gc, int value) const override;
  void dxfHex(int gc, int value) const override;
  void dxfString(int gc, const char* value) const override;
  void dxfString(int gc, const std::string& value) const override;

  // While set, reals are written to a thousandth (outlines' vertices).
  void writeOutlines(bool outlines) const { outlines_ = outlines; }

 private:
  void code(int gc) const;
  void put(const char* text, std::size_t length) const;

  std::vector<std::uint8_t, LargePageAllocator<std::uint8_t>>& out_;
  mutable bool outlines_ = false;
};

}  // namespace goldspiral
