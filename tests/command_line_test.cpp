// The renderer's command line read without a file: what it asks for is a description, and the
// files it names are read only when that is resolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "errors/user_error.h"

namespace goldspiral::testing {
namespace {

const std::string missing = "/nonexistent/goldspiral/a.png";

TEST(CommandLine, NamesItsFilesWithoutReadingThem) {
  const CommandLine line = parseCommandLine({"--count", "5", "--from", missing, "--color=1,2,3", "--animate-to", missing,
                                             "--numbers", "off", "--animate", "count", "--png", "out.png", "--video", "v.gif"});
  ASSERT_FALSE(line.misuse) << line.misuse->what();
  const std::vector<RecipeChange> expected = {
      RecipeChange::setField(Field::Count, "5"),
      RecipeChange::readFrom(missing),
      RecipeChange::setField(Field::CircleRed, "1"),
      RecipeChange::setField(Field::CircleGreen, "2"),
      RecipeChange::setField(Field::CircleBlue, "3"),
      RecipeChange::tweenTo(missing),
      RecipeChange::setNumbered(false),
      RecipeChange::setAnimation(Animation{}),
  };
  EXPECT_EQ(line.changes, expected);
  EXPECT_EQ(line.options.outputs, (std::vector<Output>{{OutputKind::Png, "out.png"}}));
  EXPECT_EQ(line.options.videoPath, "v.gif");
  EXPECT_TRUE(line.options.animateOption);
  EXPECT_THROW(resolveCommandLine(line), UserError);
}

// Reading stops at the first misuse, and what came before it is kept, to be read first.
TEST(CommandLine, AMisuseEndsTheChangesAfterTheOnesBeforeIt) {
  const CommandLine line = parseCommandLine({"--from", missing, "--bogus", "--from", "other.png", "--count"});
  ASSERT_TRUE(line.misuse);
  EXPECT_STREQ(line.misuse->what(), "unknown option --bogus");
  EXPECT_EQ(line.changes, std::vector<RecipeChange>{RecipeChange::readFrom(missing)});
  EXPECT_THROW(resolveCommandLine(line), UserError);

  const CommandLine first = parseCommandLine({"--count", "5", "--count"});
  ASSERT_TRUE(first.misuse);
  EXPECT_STREQ(first.misuse->what(), "--count needs a value");
  EXPECT_EQ(first.changes, (std::vector<RecipeChange>{RecipeChange::setField(Field::Count, "5")}));
  EXPECT_THROW(resolveCommandLine(first), UsageError);
}

}  // namespace
}  // namespace goldspiral::testing
