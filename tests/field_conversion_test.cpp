// The accepted text of a field, and the message for any other.
#include <gtest/gtest.h>

#include "drawing/field_conversion.h"
#include "drawing/drawing_errors.h"

namespace goldspiral {
namespace {

struct Accepted {
  const char* text;
  std::int32_t value;
};

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, GivesItsValue) { EXPECT_EQ(convertField(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Texts, AcceptedText,
    ::testing::Values(Accepted{"0", 0}, Accepted{"300", 300}, Accepted{"+7", 7}, Accepted{"-7", -7},
                      Accepted{"   42", 42}, Accepted{"2147483647", 2147483647},
                      Accepted{"-2147483648", INT32_MIN}, Accepted{"-0", 0}, Accepted{"000000000000012", 12},
                      Accepted{"$10", 16}, Accepted{"x1f", 31}, Accepted{"X1F", 31}, Accepted{"0x10", 16},
                      Accepted{"0XfF", 255}, Accepted{"$FFFFFFFF", -1}, Accepted{"$80000000", INT32_MIN},
                      Accepted{"$7fffffff", INT32_MAX}, Accepted{"$0000000012345678", 0x12345678},
                      Accepted{"  $ff", 255}, Accepted{"0x0", 0},
                      // Twenty digits, past what 64 bits hold as a value but not as leading zeros.
                      Accepted{"00000000000000000001", 1}, Accepted{"-00000000002147483648", INT32_MIN}));

class RejectedText : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectedText, FailsQuotingTheWholeText) {
  const std::string text = GetParam();
  try {
    convertField(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.what(), "'" + text + "' は整数ではありません");
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, RejectedText,
                         ::testing::Values("", " ", "abc", "12 ", "1 2", "+", "-", "--1", "+-1", "2147483648",
                                           "-2147483649", "99999999999", "$", "0x", "x", "$123456789",
                                           "$FFFFFFFFF", "-$10", "+$10", "-0x10", "1.5", "1e3", "\t1",
                                           "１２", "$g", "0x1g", "12\n", "00x10",
                                           // Twenty digits and more, whose value wraps 64 bits back
                                           // into range (2^64 + 1, 2^64 + 300, -(2^64 + 7)).
                                           "18446744073709551617", "18446744073709551916", "-18446744073709551623",
                                           "+18446744073709551616", "99999999999999999999", "184467440737095516170"));

}  // namespace
}  // namespace goldspiral
