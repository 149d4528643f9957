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

// Hex texts, led by $, x, X, 0x or 0X, are read as a 32-bit pattern, so "$FFFFFFFF" gives -1 and
// "$80000000" gives INT32_MIN; leading zeros never count against the width, as "$0000000012345678"
// shows.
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

// The message quotes the text exactly as given, spaces and all, so "12 " yields "'12 ' は整数ではありません"
// and the empty text yields "'' は整数ではありません".
TEST_P(RejectedText, FailsQuotingTheWholeText) {
  const std::string text = GetParam();
  try {
    convertField(text);
    // Reached only when convertField returns; only ConversionError is caught, so any other
    // exception thrown by it fails the test as well.
    FAIL() << "accepted '" << text << "'";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.what(), "'" + text + "' は整数ではありません");
  }
}

// Rejected texts include values one past either end of the 32-bit range, a sign before a hex
// prefix, a trailing space or newline, a leading tab, and full-width digits.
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

namespace goldspiral {
namespace {

// A field stepped by the keys and the wheel keeps the form it was written in, and its range.
struct Stepped {
  const char* text;
  std::int64_t step;
  // The step is added to the value, and the result clamps to the range the text's form holds:
  // "2147483640" plus 10 gives "2147483647", while hex runs as unsigned, so "$0" minus 1 stays
  // "$0" and "$7FFFFFFF" plus 1 becomes "$80000000".
  const char* stepped;  // nullptr: the text holds no integer and is left alone
};

class SteppedText : public ::testing::TestWithParam<Stepped> {};

TEST_P(SteppedText, KeepsItsForm) {
  const std::optional<std::string> got = steppedField(GetParam().text, GetParam().step);
  if (GetParam().stepped == nullptr) {
    EXPECT_FALSE(got.has_value()) << *got;
    return;
  }
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, GetParam().stepped);
  // Every stepped text must read back as a valid field, so stepping never leaves a field the
  // drawing would refuse.
  EXPECT_TRUE(parseField(*got).has_value());
}

// The form kept covers leading spaces, a "+" sign while the value stays positive, the zero-padded
// width ("007" to "008", though "099" grows to "100"), the hex prefix, and upper-case hex digits
// ("$FF" minus 10 gives "$F5").
INSTANTIATE_TEST_SUITE_P(
    Texts, SteppedText,
    ::testing::Values(
        Stepped{"70", 1, "71"}, Stepped{"70", -10, "60"}, Stepped{"0", -1, "-1"}, Stepped{"-1", 1, "0"},
        Stepped{"-5", 10, "5"}, Stepped{"+5", -10, "-5"}, Stepped{"+5", 1, "+6"}, Stepped{"-0", 1, "1"},
        Stepped{"  42", 1, "  43"}, Stepped{"007", 1, "008"}, Stepped{"099", 1, "100"},
        Stepped{"2147483647", 1, "2147483647"}, Stepped{"2147483640", 10, "2147483647"},
        Stepped{"-2147483648", -1, "-2147483648"}, Stepped{"-2147483647", -10, "-2147483648"},
        Stepped{"$ff", 1, "$100"}, Stepped{"$FF", -10, "$F5"}, Stepped{"x1f", 1, "x20"}, Stepped{"X0A", 1, "X0B"},
        Stepped{"0x00ff", 1, "0x0100"}, Stepped{"0XfF", 1, "0X100"}, Stepped{"$0", -1, "$0"},
        Stepped{"$FFFFFFFF", 1, "$FFFFFFFF"}, Stepped{"$7FFFFFFF", 1, "$80000000"}, Stepped{"  $ff", -1, "  $fe"},
        Stepped{"", 1, nullptr}, Stepped{"abc", 1, nullptr}, Stepped{"7.5", 1, nullptr}, Stepped{" 1 ", 1, nullptr},
        Stepped{"2147483648", -1, nullptr}, Stepped{"$", 1, nullptr}, Stepped{"$123456789", 1, nullptr},
        Stepped{"1e3", 1, nullptr}));

}  // namespace
}  // namespace goldspiral
