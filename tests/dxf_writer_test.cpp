// The DXF module's writer, built into this test: groups laid out as dxflib's own writer lays
// them out, into memory.
#include <gtest/gtest.h>

#include <dxflib/dl_writer_ascii.h>

#include "base/scratch_file.h"
#include "files/bytes.h"
#include "scratch_dir.h"
#include "vector/dxf_writer.h"

namespace goldspiral::testing {
namespace {

// The DXF is written into memory by a writer of our own that lays groups out as dxflib's writer
// to a file does: every group but reals byte for byte against it, and reals to a millionth or,
// for outlines' vertices, a thousandth, trailing zeros dropped and no negative zero.
TEST(PrintFormats, DxfWriterLaysGroupsOutAsDxflibDoes) {
  const ScratchFile file("goldspiral-test", ".dxf");
  ASSERT_TRUE(file.made()) << file.path();
  Bytes ours;
  {
    DL_WriterA theirs(file.path().c_str(), DL_Codes::AC1015);
    const DxfWriter mine(ours);
    for (const DL_WriterA* writer : {static_cast<const DL_WriterA*>(&theirs), static_cast<const DL_WriterA*>(&mine)}) {
      writer->dxfString(999, "a comment");
      writer->dxfString(9, std::string("$INSUNITS"));
      for (const int value : {0, 4, -1, 16777215}) writer->dxfInt(70, value);
      for (const int code : {0, 5, 10, 99, 100, 420, 1071}) writer->dxfInt(code, code);
      for (const int value : {0, 0x5CB7, 0x7FFFFFFF}) writer->dxfHex(5, value);
      writer->sectionEntities();
      writer->sectionEnd();
      writer->dxfEOF();
    }
    theirs.close();
  }
  const std::vector<std::uint8_t> theirBytes = readBytes(file.path());
  EXPECT_EQ(std::string(ours.begin(), ours.end()), std::string(theirBytes.begin(), theirBytes.end()));

  struct Real {
    double value;
    bool outline;
    const char* text;
  };
  for (const Real& r : {Real{2, false, "2.0"}, {-0.0, false, "0.0"}, {-4e-7, false, "0.0"}, {-2.5, false, "-2.5"},
                        {211.666667, false, "211.666667"}, {0.26458333333, false, "0.264583"}, {1e15, false, "1000000000000000.0"},
                        {35.50377, true, "35.504"}, {158.0, true, "158.0"}, {-0.0004, true, "0.0"}, {-7.0001, true, "-7.0"},
                        {-12.3456, true, "-12.346"}, {0.0999, true, "0.1"}, {1e13, true, "10000000000000.0"}}) {
    Bytes out;
    const DxfWriter writer(out);
    writer.writeOutlines(r.outline);
    writer.dxfReal(10, r.value);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(" 10\n") + r.text + "\n") << r.value << " outline " << r.outline;
  }
}

}  // namespace
}  // namespace goldspiral::testing
