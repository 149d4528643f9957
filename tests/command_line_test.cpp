// The renderer's command line read without a file: what it asks for is a description, and the
// files it names are read only when that is resolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "errors/user_error.h"

namespace goldspiral::testing {
namespace {

// This path is never created, so any attempt to read it fails.
const std::string missing = "/nonexistent/goldspiral/a.png";

TEST(CommandLine, NamesItsFilesWithoutReadingThem) {
  // Parsing alone must succeed although both named files are missing.
  const CommandLine line = parseCommandLine({"--count", "5", "--from", missing, "--color=1,2,3", "--animate-to", missing,
                                             "--numbers", "off", "--animate", "count", "--png", "out.png", "--video", "v.gif"});
  ASSERT_FALSE(line.misuse) << line.misuse->what();
  // An R,G,B option becomes three separate field changes, "--numbers off" becomes
  // setNumbered(false), and "--animate count" is expected to equal a default Animation.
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
  // Only resolving reads the named files, so this is where the missing file raises UserError.
  EXPECT_THROW(resolveCommandLine(line), UserError);
}

// Reading stops at the first misuse, and what came before it is kept, to be read first.
TEST(CommandLine, AMisuseEndsTheChangesAfterTheOnesBeforeIt) {
  // Parsing stops at "--bogus": the later "--from other.png" and the "--count" with no value are
  // never recorded.
  const CommandLine line = parseCommandLine({"--from", missing, "--bogus", "--from", "other.png", "--count"});
  ASSERT_TRUE(line.misuse);
  EXPECT_STREQ(line.misuse->what(), "unknown option --bogus");
  EXPECT_EQ(line.changes, std::vector<RecipeChange>{RecipeChange::readFrom(missing)});
  // The change kept before the misuse is still resolved, so reading the missing file throws.
  EXPECT_THROW(resolveCommandLine(line), UserError);

  const CommandLine first = parseCommandLine({"--count", "5", "--count"});
  ASSERT_TRUE(first.misuse);
  EXPECT_STREQ(first.misuse->what(), "--count needs a value");
  EXPECT_EQ(first.changes, (std::vector<RecipeChange>{RecipeChange::setField(Field::Count, "5")}));
  // With only a field change before the misuse, resolving throws the misuse itself as UsageError.
  EXPECT_THROW(resolveCommandLine(first), UsageError);
}

// The style's options change the recipe in the command line's order, as the fields' do: a later
// option wins, and R,G,B gives a field's colour back after contrast or none.
TEST(CommandLine, TheStyleOptionsChangeTheRecipeInOrder) {
  const struct {
    std::vector<std::string> args;
    Style want;
  } cases[] = {
      {{}, Style{}},
      {{"--circle-colors", "map:magma", "--arms", "21"}, [] {
         Style s;
         s.circles = CircleColours::Map;
         s.map = ColourMap::Magma;
         s.arms = 21;
         return s;
       }()},
      {{"--circle-colors", "list:#010203,#aabbcc", "--circle-colors=one"}, Style{}},
      {{"--number-color", "contrast", "--background", "none"}, [] {
         Style s;
         s.numbers = NumberColours::Contrast;
         s.background = Backgrounds::None;
         return s;
       }()},
      {{"--number-color", "contrast", "--background", "none", "--number-color", "1,2,3", "--background=4,5,6"}, Style{}},
      {{"--circle-colors", "gradient:#0000FF", "--arms", "0"}, [] {
         Style s;
         s.circles = CircleColours::Gradient;
         s.gradientTo = packColour(0, 0, 255);
         return s;
       }()},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // "--trace" is appended to every case, including the empty argument list.
    args.push_back("--trace");
    const RenderOptions options = resolveCommandLine(parseCommandLine(args));
    EXPECT_EQ(options.recipe.style, c.want) << ::testing::PrintToString(c.args);
  }
  // A background given as R,G,B after "none" is also written into the recipe's background fields,
  // here red 4.
  const RenderOptions colours = resolveCommandLine(parseCommandLine({"--background", "none", "--background", "4,5,6", "--trace"}));
  EXPECT_EQ(colours.recipe.fields[Field::BackgroundRed], "4");
}

TEST(CommandLine, RefusesAStyleItCannotTake) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--arms", "-1"}, "--arms takes a whole number from 0 to 10001"},
      {{"--arms", "10002"}, "--arms takes a whole number from 0 to 10001"},
      {{"--circle-colors", "map:jet"}, "--circle-colors 'map:jet' names no colour map"},
      {{"--circle-colors", "list:#ff0000,"}, "--circle-colors 'list:#ff0000,' is not list:"},
      {{"--circle-colors", "gradient:red"}, "--circle-colors 'gradient:red' is not gradient:#rrggbb"},
      {{"--circle-colors", "palette:"}, "--circle-colors palette: needs a file name"},
      {{"--background", "none", "-o", "x.bmp"}, "-o: a BMP cannot be transparent"},
      {{"--background", "none", "--animate", "count", "--video", "x.mp4"}, "--video x.mp4: an MP4 video cannot be transparent"},
  };
  for (const auto& c : cases) {
    try {
      resolveCommandLine(parseCommandLine(c.args));
      ADD_FAILURE() << ::testing::PrintToString(c.args) << " was taken";
    } catch (const UsageError& e) {
      // Only the start of each message is compared, so whatever follows the expected text is not
      // checked.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
  }
}

}  // namespace
}  // namespace goldspiral::testing
