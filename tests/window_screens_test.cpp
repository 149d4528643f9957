// The window across screens of different device pixel ratios: the offscreen platform given two
// screens (tests/two_screens.json, ratios 1 and 2), as ctest's window_two_screens runs it; with
// one screen it needs them (tests/requirement.h).
#include <QScreen>
#include <QWindow>

#include "requirement.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

// The picture is drawn again at the pixels of the screen the window moves to, and the 800
// picture that is saved stays as it was.
TEST_F(WindowFixture, DrawsThePictureAgainOnAScreenOfAnotherRatio) {
  QScreen* screens[2] = {};  // of ratios 1 and 2
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->devicePixelRatio() == 1 || screen->devicePixelRatio() == 2)
      screens[static_cast<int>(screen->devicePixelRatio()) - 1] = screen;
  GOLDSPIRAL_NEED(screens[0] != nullptr && screens[1] != nullptr, "the two screens of tests/two_screens.json");
  form->move(screens[0]->geometry().topLeft() + QPoint(20, 20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->screen() == screens[0]; }, 3000));
  click(form->Button1);
  const std::vector<std::uint32_t> drawn(form->picture()->pixels.begin(), form->picture()->pixels.end());
  EXPECT_EQ(form->Image1->shown().width(), 800);

  struct Step {
    int screen;
    int pixels;
  };
  for (const Step& step : {Step{1, 1600}, Step{0, 800}, Step{1, 1600}}) {
    SCOPED_TRACE(step.screen);
    form->move(screens[step.screen]->geometry().topLeft() + QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Image1->shown().width() == step.pixels; }, 5000))
        << form->Image1->shown().width() << " pixels on a screen of ratio " << form->devicePixelRatioF();
    EXPECT_EQ(form->Image1->shown().deviceIndependentSize(), QSizeF(800, 800));
    EXPECT_EQ(form->Image1->shownRatio(), step.pixels / 800.0);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), form->picture()->pixels.begin(), form->picture()->pixels.end()));
  }
}

}  // namespace
}  // namespace goldspiral::testing
