// Values shown in messages: one line, nothing a terminal would act on, cut where long.
#include <gtest/gtest.h>

#include "errors/shown_text.h"

namespace goldspiral {
namespace {

TEST(ShownText, ControlsAndBrokenUtf8AreEscapedAndLongValuesCut) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain 123 $ff", "plain 123 $ff"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"\x1b]0;title\x07\x1b[2J\x7f", "\\x1b]0;title\\x07\\x1b[2J\\x7f"},
      {"é, 整数, 😀", "é, 整数, 😀"},
      {"\xc2\x9b" "31m", "\\u{9b}31m"},                                   // C1 CSI
      {"ab\xe2\x80\xae" "cd\xe2\x80\xa8", "ab\\u{202e}cd\\u{2028}"},    // right-to-left override, line separator
      {"\xff\xc0\x80\xe0\x80\xaf\xed\xa0\x80", "\\xff\\xc0\\x80\\xe0\\x80\\xaf\\xed\\xa0\\x80"},  // not UTF-8, overlong, surrogate
      {"\xe6\x95", "\\xe6\\x95"},                                         // cut off mid-character
      {std::string(64, '7'), std::string(64, '7')},
      {std::string(65, '7'), std::string(64, '7') + "…"},
      {std::string(100, '\n'), [] { std::string s; for (int i = 0; i < 64; ++i) s += "\\n"; return s + "…"; }()},
      {[] { std::string s; for (int i = 0; i < 70; ++i) s += "整"; return s; }(),
       [] { std::string s; for (int i = 0; i < 64; ++i) s += "整"; return s + "…"; }()},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shownValue(text), shown) << text;
  EXPECT_EQ(oneLine(std::string(1000, 'x')).size(), 1000u);  // only values are cut
}

}  // namespace
}  // namespace goldspiral
