/*
 * Drives the dice input widget with a press and a release and checks whether the session receives
 * a swipe, as a joystick vector, or a tap. A table of cases varies the travel between the two
 * points and the slingshot setting, and a separate test switches input off in the middle of a
 * press.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/gameplay/empty_dice_controller_widget.h"
#include "tests/game/gameplay/roll_ui_fixture.h"

namespace {

using rollui_test::RollUiFixture;

struct SwipeCase {
    std::string name;
    bool slingshot;
    engine::Vector2 swipe;  // release minus press, screen pixels
    std::optional<engine::Vector2> joystick;  // none: a tap
};

class EmptyDiceControllerWidgetTest : public RollUiFixture {
protected:
    void SetUp() override {
        RollUiFixture::SetUp();
        auto* go = engine::GameObject::Create("DiceInput");
        go->AddComponent<engine::RectTransform>();
        widget = go->AddComponent<EmptyDiceControllerWidget>();
    }
    EmptyDiceControllerWidget* widget = nullptr;
};

class EmptyDiceControllerSwipeTest : public EmptyDiceControllerWidgetTest,
                                     public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(EmptyDiceControllerSwipeTest, AReleasePastTheThresholdIsASwipeWithItsDirection) {
    const SwipeCase& c = GetParam();
    widget->slingshotMechanic = c.slingshot;
    int inputs = 0;
    widget->OnRollInput.Add([&] { ++inputs; });
    widget->Press({500, 500});
    // Only the difference from the press point matters: a swipe of {51, 0} is a release at {551,
    // 500}.
    widget->Release(engine::Vector2{500, 500} + c.swipe);
    // Raised once for a tap and a swipe alike.
    EXPECT_EQ(inputs, 1);
    EXPECT_FALSE(widget->pressStarted);
    if (c.joystick) {
        ASSERT_EQ(session->joysticks.size(), 1u);
        EXPECT_NEAR(session->joysticks[0].x, c.joystick->x, 1e-5);
        EXPECT_NEAR(session->joysticks[0].y, c.joystick->y, 1e-5);
        EXPECT_EQ(session->taps, 0);
    } else {
        EXPECT_TRUE(session->joysticks.empty());
        EXPECT_EQ(session->taps, 1);
    }
}

// The threshold is exclusive: 50 pixels is a tap, 51 a swipe. The vector has length 1, so 51 and
// 300 pixels to the right both give {1, 0}. The slingshot turns a downward pull into a forward
// throw but leaves the rightward one as it is.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyDiceControllerSwipeTest,
                         ::testing::Values(SwipeCase{"FiftyPixelsIsATap", true, {50, 0}, std::nullopt},
                                           SwipeCase{"FiftyOnePixelsIsASwipe", true, {51, 0}, engine::Vector2{1, 0}},
                                           SwipeCase{"DownWithTheSlingshotThrowsForward", true, {0, -200}, engine::Vector2{0, 1}},
                                           SwipeCase{"DownWithoutTheSlingshotThrowsBack", false, {0, -200}, engine::Vector2{0, -1}},
                                           SwipeCase{"TheLengthDoesNotChangeTheThrow", true, {300, 0}, engine::Vector2{1, 0}}),
                         [](const auto& info) { return info.param.name; });

// Neither disabling input nor the release ignored meanwhile clears pressStarted, so the second
// release completes the same press without a new Press().
TEST_F(EmptyDiceControllerWidgetTest, DisabledInputBetweenPressAndReleaseKeepsThePressForLater) {
    widget->Press({0, 0});
    widget->EnableInput(false);
    widget->Release({0, 0});
    EXPECT_TRUE(widget->pressStarted);
    EXPECT_EQ(session->taps, 0);
    widget->EnableInput(true);
    widget->Release({0, 0});
    EXPECT_FALSE(widget->pressStarted);
    EXPECT_EQ(session->taps, 1);
}

}  // namespace
