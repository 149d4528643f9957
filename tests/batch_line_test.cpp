// A batch's lines: the words a shell would make of them, and output names filled from fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/batch_line.h"
#include "cli/options.h"

namespace goldspiral::testing {
namespace {

using Words = std::vector<std::string>;

// Each case pairs a line with the words splitWords must give: blank lines give none, single quotes
// keep everything literally, in double quotes a backslash escapes only some characters and keeps
// itself before others (the "\a" case), adjacent quoted pieces join into one word, a hash begins a
// comment only at a word's start, and UTF-8 bytes pass through unchanged.
TEST(BatchLine, WordsAreSplitAsAShellQuotes) {
  struct Case {
    std::string line;
    Words words;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"--count 5 --png a.png", {"--count", "5", "--png", "a.png"}},
      {"  --count\t5  ", {"--count", "5"}},
      {"--png 'two words.png'", {"--png", "two words.png"}},
      {"--png \"two words.png\"", {"--png", "two words.png"}},
      {"--png two\\ words.png", {"--png", "two words.png"}},
      {"--x0 '' --y0 \"\"", {"--x0", "", "--y0", ""}},
      {"a'b'\"c\"d", {"abcd"}},
      {"'it'\\''s'", {"it's"}},
      {"'$x \\ \"y\"'", {"$x \\ \"y\""}},
      {"\"\\\" \\\\ \\$ \\` \\a\"", {"\" \\ $ ` \\a"}},
      {"\"#\" a#b # the rest", {"#", "a#b"}},
      {"# a comment", {}},
      {"--y0=$10 {count}", {"--y0=$10", "{count}"}},
      {"caf\xc3\xa9 \xe7\x95\xaa", {"caf\xc3\xa9", "\xe7\x95\xaa"}},
  };
  // The line is streamed after a failure so that the failing case can be told apart from the
  // others.
  for (const Case& c : cases) EXPECT_EQ(splitWords(c.line), c.words) << c.line;
}

// A line that ends inside single or double quotes, or on a lone backslash, throws UsageError
// instead of giving words.
TEST(BatchLine, AQuoteLeftOpenIsAMisuse) {
  for (const char* line : {"--png 'a.png", "--png \"a.png", "--png a.png\\", "\"\\\""})
    EXPECT_THROW(splitWords(line), UsageError) << line;
}

// Only count, ratio and green are set; the expected names show x0 and radius filled with 300 and
// 70, which the recipe holds without being set here.
TEST(BatchLine, NamesAreFilledFromTheRecipesFields) {
  Recipe recipe;
  for (const auto& [field, text] : {std::pair{Field::Count, "150"}, {Field::Ratio, "$10"}, {Field::CircleGreen, "7"}})
    recipe.fields[field] = std::string(text);
  struct Case {
    std::string name, filled;
  };
  const Case cases[] = {
      {"plain.png", "plain.png"},
      {"spiral-{count}-{ratio}.png", "spiral-150-$10.png"},
      {"{color.green}{x0}/{radius}.svg", "7300/70.svg"},
      {"{{count}}-{count}.png", "{count}-150.png"},
  };
  // A doubled brace gives a literal brace, and "{color.green}" names the CircleGreen field.
  for (const Case& c : cases) EXPECT_EQ(filledName(c.name, recipe), c.filled) << c.name;
  // Unknown, unclosed, stray-closing, empty and wrongly cased field names all throw UsageError.
  for (const char* name : {"{counts}.png", "{count.png", "a}.png", "{}.png", "{Count}.png"})
    EXPECT_THROW(filledName(name, recipe), UsageError) << name;
}

}  // namespace
}  // namespace goldspiral::testing
