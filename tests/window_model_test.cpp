// The window's model on its own, with no form: it draws what the renderer draws, shows what a
// stopped drawing drew, and its history recalls each step's recipe.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "command_runner.h"
#include "default_drawing.h"
#include "drawing/parameters.h"
#include "encode/bmp.h"
#include "scratch_dir.h"
#include "ui/window/window_model.h"

namespace goldspiral::testing {
namespace {

Recipe withX0(const char* x0) {
  Recipe recipe;
  recipe.fields[Field::X0] = x0;
  return recipe;
}

// Draws as the form draws: the recipe, then a step of the history for it.
void drawAndRemember(WindowModel& model, const Recipe& recipe) {
  model.draw(recipe, readParameters(recipe.fields, recipe.numbered), [](const std::string&) {}, [] {});
  model.remember(recipe);
}

TEST(WindowModel, DrawsWhatTheRendererDrawsAndKeepsItsRecord) {
  WindowModel model;
  EXPECT_EQ(model.picture(), nullptr);
  const Recipe recipe;
  std::vector<std::string> captions;
  int painted = 0;
  model.draw(recipe, readParameters(recipe.fields, recipe.numbered),
             [&](const std::string& caption) { captions.push_back(caption); }, [&] { ++painted; });
  ASSERT_NE(model.picture(), nullptr);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(captions, std::vector<std::string>{defaults::caption});
  EXPECT_EQ(model.recipe(), recipe);
  EXPECT_FALSE(model.record().ops().empty());

  const fs::path dir = scratchDir("window_model");
  const CommandResult r = runCommand(GOLDSPIRAL_RENDER, {"-o", (dir / "default.bmp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto bmp = encodeBmp(*model.picture());
  EXPECT_EQ(readBytes(dir / "default.bmp"), std::vector<std::uint8_t>(bmp.begin(), bmp.end()));
}

// A drawing that grows without end stops at an error: what it drew is painted and shown before
// the error goes on.
TEST(WindowModel, AStoppedDrawingIsPaintedBeforeItsErrorGoesOn) {
  WindowModel model;
  Recipe recipe;
  recipe.fields[Field::Ratio] = "200000";
  bool painted = false;
  EXPECT_THROW(model.draw(recipe, readParameters(recipe.fields, recipe.numbered), [](const std::string&) {},
                          [&] {
                            painted = true;
                            EXPECT_EQ(model.picture()->at(765, 400), 0xFFFF0000u);  // the first circle
                          }),
               std::exception);
  EXPECT_TRUE(painted);
  EXPECT_EQ(model.recipe(), recipe);
}

TEST(WindowModel, TheHistoryRecallsEachStepsRecipeAndItsDrawingMakesNoStep) {
  WindowModel model;
  std::vector<std::string> recalled;
  QObject::connect(&model, &WindowModel::recalled, [&](const Recipe& recipe) {
    recalled.push_back(recipe.fields[Field::X0]);
    drawAndRemember(model, recipe);  // as the form does: fill the fields and draw
  });
  drawAndRemember(model, withX0("300"));
  EXPECT_EQ(model.history().count(), 0);  // nothing before the first drawing
  drawAndRemember(model, withX0("-100"));
  drawAndRemember(model, withX0("-100"));  // the same drawing again is no new step
  drawAndRemember(model, withX0("50"));
  EXPECT_EQ(model.history().count(), 2);

  model.back();
  model.back();
  model.back();  // at the start: nothing
  model.forward();
  EXPECT_EQ(recalled, (std::vector<std::string>{"-100", "300", "-100"}));
  EXPECT_EQ(model.history().count(), 2);
  EXPECT_EQ(model.recipe(), withX0("-100"));

  // A drawing made elsewhere and taken is a step like any other, and drops the steps ahead.
  WindowModel elsewhere;
  drawAndRemember(elsewhere, withX0("7"));
  Picture picture = *elsewhere.picture();
  RecordingCanvas record = elsewhere.record();
  model.take(withX0("7"), std::move(record), std::move(picture));
  model.remember(withX0("7"));
  EXPECT_EQ(model.picture()->pixels, elsewhere.picture()->pixels);
  EXPECT_EQ(model.record().ops().size(), elsewhere.record().ops().size());
  EXPECT_FALSE(model.history().canRedo());
  model.back();
  EXPECT_EQ(recalled.back(), "-100");
}

// A drawing that stopped at an error is shown as far as it went, but is no step: back and forth
// walk between the drawings on either side of it and never raise its error again.
TEST(WindowModel, ADrawingThatStoppedIsNoStepOfTheHistory) {
  WindowModel model;
  std::vector<std::string> recalled;
  QObject::connect(&model, &WindowModel::recalled, [&](const Recipe& recipe) {
    recalled.push_back(recipe.fields[Field::X0]);
    drawAndRemember(model, recipe);
  });
  // The form's draw: the step is remembered when the picture is shown, the stop or not.
  const auto drawAsTheForm = [&](const Recipe& recipe) {
    model.draw(recipe, readParameters(recipe.fields, recipe.numbered), [](const std::string&) {},
               [&] { model.remember(recipe); });
  };
  Recipe stopping = withX0("20");
  stopping.fields[Field::Ratio] = "200000";
  drawAsTheForm(withX0("300"));
  EXPECT_THROW(drawAsTheForm(stopping), std::exception);
  EXPECT_EQ(model.history().count(), 0);
  drawAsTheForm(withX0("50"));
  EXPECT_THROW(drawAsTheForm(stopping), std::exception);
  EXPECT_EQ(model.history().count(), 1);
  model.back();
  EXPECT_EQ(recalled, std::vector<std::string>{"300"});
  model.forward();
  EXPECT_EQ(recalled, (std::vector<std::string>{"300", "50"}));
  EXPECT_EQ(model.recipe(), withX0("50"));
}

}  // namespace
}  // namespace goldspiral::testing
