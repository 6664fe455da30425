/*
 * Drives a roll button through press, hold, drag and release, and checks what reaches the session:
 * a tap, a joystick vector or nothing. Most tests call OnPress, OnDragInput and OnRelease directly
 * on a button of known size, while one sends a click through the event system. Time counts as well
 * as distance, since a drag in the first two seconds still ends as a tap unless taps are
 * forbidden. The aim tests add two target directions, which forbid taps and let a throw through
 * only near a target; OnInputAnimsDone then finishes the attempt by hiding the button or bringing
 * it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <array>

#include "engine/input/event_system.h"
#include "engine/ui/image.h"
#include "game/gameplay/roll_button.h"
#include "game/gameplay/roll_button_input_handler.h"
#include "game/services/haptic_manager.h"
#include "tests/game/gameplay/roll_ui_fixture.h"

namespace {

using rollui_test::RollUiFixture;

constexpr float kScale = 2;
// Drags are given in screen pixels while the handle is sized in canvas units, so one full handle
// height is 100 * 2 = 200 pixels and yields a joystick of length 1.
constexpr float kHandlePixels = 100 * kScale;

// A roll button of 300 x 300 canvas units with a handle 100 high, on a canvas of scale 2: the full
// handle height is 200 screen pixels and the drag threshold (0.1 of the background) 60 pixels.
class RollButtonTest : public RollUiFixture {
protected:
    void SetUp() override {
        RollUiFixture::SetUp();
        canvas = MakeCanvas(kScale);
        auto* go = engine::GameObject::Create("RollButton", canvas);
        go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0});
        button = go->AddComponent<RollButton>();
        button->background = engine::RectTransform::Of(go->transform());
        auto* handle = engine::GameObject::Create("Handle", go);
        handle->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
        button->handleHolder = engine::RectTransform::Of(handle->transform());
        auto* inputs = engine::GameObject::Create("Inputs", go);
        // Anchors from 0 to 1 with no added size stretch the holder over the whole button, and the
        // throw area below does the same, so a click at the button's centre lands in it.
        inputs->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        button->inputHandlersHolder = inputs;
        auto* roll = engine::GameObject::Create("Roll", inputs);
        roll->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        roll->AddComponent<engine::Image>();
        roll->AddComponent<RollButtonInputHandler>()->rollButton = button;
        button->rollInputHandler = roll;
        // The scene's press effect.
        button->OnTouchStart.AddListener([this] { button->pressStarted = true; });
        app.RunFrame(1.0 / 60);  // the button starts
    }

    void Press() { button->OnPress(kAt); }
    // The offset counts from the press point, not from the previous drag: {100, 0} followed by
    // {20, 0} ends 20 pixels from the press.
    void DragBy(engine::Vector2 offset) { button->OnDragInput(kAt + offset); }
    // The release point is the press point even after a drag, so an expected throw has to come
    // from the drag input the button kept.
    void Release() { button->OnRelease(kAt, true); }

    static constexpr engine::Vector2 kAt{1080, 1920};
    engine::GameObject* canvas = nullptr;
    RollButton* button = nullptr;
};

// One gesture and its outcome. An empty joystick means that no throw may reach the session, which
// is checked separately from the number of taps.
struct ThrowCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // GoogleTest accepts there.
    std::string name;
    bool tapAllowed = true;
    bool slingshot = true;
    double holdSeconds = 0;
    std::vector<engine::Vector2> drags;  // pixels from the press
    int taps = 0;
    std::optional<engine::Vector2> joystick;
};

class RollButtonThrowTest : public RollButtonTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(RollButtonThrowTest, ThrowsAsTheHoldAndTheDragSay) {
    const ThrowCase& c = GetParam();
    button->tapAllowed = c.tapAllowed;
    button->slingshotMechanic = c.slingshot;
    Press();
    // The hold comes before the drags, so it decides whether they are past the two-second tap
    // period when they arrive.
    Wait(c.holdSeconds);
    for (auto d : c.drags) DragBy(d);
    Release();
    EXPECT_EQ(session->taps, c.taps);
    if (c.joystick) {
        // Stops the test here when no throw was recorded, since the next lines read the first
        // element.
        ASSERT_EQ(session->joysticks.size(), 1u);
        EXPECT_NEAR(session->joysticks[0].x, c.joystick->x, 1e-4);
        EXPECT_NEAR(session->joysticks[0].y, c.joystick->y, 1e-4);
    } else {
        EXPECT_TRUE(session->joysticks.empty());
    }
    // Every release clears the press.
    EXPECT_FALSE(button->isPointerDown);
    EXPECT_FALSE(button->pressStarted);
    EXPECT_FALSE(button->dragAllowed);
    EXPECT_EQ(button->handleHolder->anchoredPosition(), engine::Vector2(0, 0));
}

// Lengths are pixels over the 200 pixel handle: 62 / 200 = 0.31, and 600 / 200 = 3 is cut to 1.
// The threshold is 60 pixels, so 58 leaves no input and the long hold still ends as a tap. With
// the slingshot on, a drag down is mirrored to forward; with it off, the same drag gives no throw
// and counts as a tap. When taps are forbidden, a drag works without any hold, and a release in
// place gives neither result.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollButtonThrowTest,
    ::testing::Values(
        ThrowCase{"ReleasedAfterOneAndAHalfSecondsIsATap", true, true, 1.5, {}, 1, std::nullopt},
        ThrowCase{"HeldTwoAndAHalfSecondsAndDraggedDownIsForward", true, true, 2.5, {{0, -kHandlePixels}}, 0,
                  engine::Vector2{0, 1}},
        ThrowCase{"DraggedUpIsForwardToo", true, true, 2.5, {{0, kHandlePixels}}, 0, engine::Vector2{0, 1}},
        ThrowCase{"PastTheHandleIsCutToLengthOne", true, true, 2.5, {{3 * kHandlePixels, 0}}, 0,
                  engine::Vector2{1, 0}},
        ThrowCase{"SlingshotOffDraggedDownCountsAsATap", true, false, 2.5, {{0, -kHandlePixels}}, 1, std::nullopt},
        ThrowCase{"DraggedWithinTwoSecondsIsATap", true, true, 0.5, {{0, kHandlePixels}}, 1, std::nullopt},
        ThrowCase{"WithinTheThresholdIsIgnored", true, true, 2.5, {{58, 0}}, 1, std::nullopt},
        ThrowCase{"PastTheThresholdCounts", true, true, 2.5, {{62, 0}}, 0, engine::Vector2{0.31f, 0}},
        ThrowCase{"BackWithinTheThresholdKeepsTheLastInput", true, true, 2.5, {{100, 0}, {20, 0}}, 0,
                  engine::Vector2{0.5f, 0}},
        ThrowCase{"TapsForbiddenDragsAtOnce", false, true, 0, {{0, kHandlePixels}}, 0, engine::Vector2{0, 1}},
        ThrowCase{"TapsForbiddenReleasedInPlaceThrowsNothing", false, true, 0, {}, 0, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(RollButtonTest, TheHandleFollowsTheDragInCanvasUnits) {
    Press();
    Wait(2.5);
    // 100 screen pixels are 50 canvas units for the handle's position and half of the handle
    // height for the input, hence 50 and 0.5 below.
    DragBy({kHandlePixels / 2, 0});
    EXPECT_EQ(button->handleHolder->anchoredPosition(), engine::Vector2(50, 0));
    EXPECT_NEAR(button->handledInput.x, 0.5f, 1e-5);
    EXPECT_TRUE(button->dragStarted);
}

TEST_F(RollButtonTest, AReleaseWhileRollingChangesNothing) {
    Press();
    Wait(2.5);
    DragBy({0, kHandlePixels});
    // The state changes between drag and release, so the release finds a roll already running.
    // Both the press and the handle's offset (200 pixels, 100 units) must survive it, unlike in
    // the throw cases, where a release resets them.
    session->SetState(GameplayState::Rolling);
    Release();
    EXPECT_TRUE(session->joysticks.empty());
    EXPECT_EQ(session->taps, 0);
    EXPECT_TRUE(button->isPointerDown);
    EXPECT_EQ(button->handleHolder->anchoredPosition(), engine::Vector2(0, 100));
}

TEST_F(RollButtonTest, APressWithTooFewRollsOpensTheOutOfRollsOfferOnRelease) {
    player->playerData.balance.rolls = 0;
    // Counted before the press, so that requests sent earlier by the fixture can't satisfy the
    // comparison at the end.
    const size_t sent = fake->Requests().size();
    Press();
    EXPECT_FALSE(button->isPointerDown);  // the press was not taken
    Release();
    EXPECT_EQ(session->taps, 0);
    Settle(2);
    EXPECT_GT(fake->Requests().size(), sent);  // the out-of-rolls offer asks the store for its products
}

TEST_F(RollButtonTest, APressMarksTheSessionAndTheReleaseClearsIt) {
    Press();
    EXPECT_TRUE(session->userInteraction);
    EXPECT_TRUE(button->interactingWithButton);
    Release();
    EXPECT_FALSE(session->userInteraction);
    EXPECT_FALSE(button->interactingWithButton);
}

TEST_F(RollButtonTest, APressWhoseReleaseNeverComesEndsWhenTheInputGoesAway) {
    auto* haptics = HapticManager::Instance();
    Press();
    ASSERT_TRUE(session->userInteraction);
    // No release follows, so hiding the button has to end the press itself; otherwise the session
    // would stay marked as in use by the player.
    button->ShowButton(false, true);  // hidden under the finger
    EXPECT_FALSE(session->userInteraction);
    EXPECT_FALSE(button->isPointerDown);
    EXPECT_FALSE(button->interactingWithButton);
    // The haptic manager may be absent, in which case only the press state is checked.
    if (haptics) {
        EXPECT_FALSE(haptics->IsContinuosPlaying());
    }
    // The same when only the throw area is switched off.
    button->ShowButton(true, true);
    Press();
    button->EnableRollInput(false);
    EXPECT_FALSE(session->userInteraction);
    EXPECT_FALSE(button->isPointerDown);
}

TEST_F(RollButtonTest, ThePointerEventsOfTheThrowAreaReachTheButton) {
    auto* events = engine::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    engine::Canvas::ForceUpdateCanvases();
    std::array<engine::Vector3, 4> corners;
    button->background->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the middle of the background.
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    events->InjectClick(centre);
    app.RunFrames(2);
    EXPECT_EQ(session->taps, 1);
}

// ---------------------------------------------------------------- the aim

class RollButtonAimTest : public RollButtonTest {
protected:
    void SetUp() override {
        RollButtonTest::SetUp();
        ui->SetUiCanvas(canvas);
        auto* aim = engine::GameObject::Create("Aim", button->gameObject());
        aim->AddComponent<engine::RectTransform>();
        helper = button->gameObject()->AddComponent<RollButtonRestrictDirectionHelper>();
        helper->restrictDirectionHolder = aim;
        auto* arrow = engine::GameObject::Create("Arrow", aim);
        arrow->AddComponent<engine::RectTransform>();
        helper->restrictDirectionImages.push_back(arrow->AddComponent<engine::Image>());
        button->restrictDirectionHelper = helper;
        button->inputEnabled = true;
        // A non-empty list turns the restriction on and an empty one lifts it. The positions this
        // call gives the helper are replaced below by points at known angles.
        button->RestrictInputDirection({aim});  // one target to start restricting
        // The button sits at canvas (0, 0) relative to... its own canvas position; two targets, one
        // straight ahead, one 45 degrees to the right, in canvas units.
        const engine::Vector3 own = canvas->transform()->InverseTransformPoint(button->transform()->position());
        // Offsets from the button's own position in canvas space fix the angles wherever the
        // button sits: {0, 500} lies at 0 degrees and {500, 500} at 45.
        helper->targetsPos = {own + engine::Vector3{0, 500, 0}, own + engine::Vector3{500, 500, 0}};
        button->OnTouchEnd.AddListener([this] { released = true; });
    }
    // A drag of the full handle height at angle degrees clockwise from straight ahead.
    void DragAt(float degrees) {
        // Sine for x and cosine for y measure the angle from straight up, growing to the right. At
        // 49 degrees the drag is about {151, 131} pixels, always 200 long, so only the direction
        // varies.
        const float r = degrees * 3.14159265f / 180;
        DragBy({std::sin(r) * kHandlePixels, std::cos(r) * kHandlePixels});
    }

    RollButtonRestrictDirectionHelper* helper = nullptr;
    bool released = false;
};

TEST_F(RollButtonAimTest, RestrictingForbidsTapsAndLiftingAllowsThem) {
    EXPECT_TRUE(button->restrictInputDirection);
    EXPECT_FALSE(button->tapAllowed);
    button->RestrictInputDirection({});
    EXPECT_FALSE(button->restrictInputDirection);
    EXPECT_TRUE(button->tapAllowed);
}

TEST_F(RollButtonAimTest, ADragFourDegreesOffTheSecondTargetThrowsTowardIt) {
    Press();
    // The press alone already selects the first target, before there is any drag to aim with.
    EXPECT_EQ(helper->currentTargetIndex, 0);
    EXPECT_EQ(helper->LastTargetIndex(), 0);
    // 49 degrees is 4 off the target at 45 and 49 off the one at 0, so the aim moves to index 1
    // and its image turns green.
    DragAt(49);
    EXPECT_EQ(helper->currentTargetIndex, 1);
    EXPECT_EQ(helper->restrictDirectionImages[0]->color(), engine::Color(0, 1, 0, 1));
    Release();
    ASSERT_EQ(session->joysticks.size(), 1u);
    EXPECT_TRUE(button->lastInputValid);
    EXPECT_EQ(helper->LastTargetIndex(), 1);  // the aimed throw flies there
    int valid = 0;
    button->OnValidRoll.AddListener([&] { ++valid; });
    // The release only records that the input was valid. This call raises OnValidRoll and hides
    // the button.
    button->OnInputAnimsDone();
    EXPECT_EQ(valid, 1);
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(RollButtonAimTest, ADragSixDegreesOffEveryTargetThrowsNothingAndTheButtonComesBack) {
    Press();
    // -6 degrees is 6 off the first target and 51 off the second. Together with the 4 degree case,
    // this puts the accepted deviation between 4 and 6 degrees.
    DragAt(-6);
    EXPECT_EQ(helper->restrictDirectionImages[0]->color(), engine::Color(1, 0, 0, 1));
    Release();
    EXPECT_TRUE(session->joysticks.empty());
    EXPECT_EQ(session->taps, 0);
    EXPECT_FALSE(button->lastInputValid);
    EXPECT_FALSE(helper->restrictDirectionImages[0]->gameObject()->activeSelf());
    int invalid = 0;
    button->OnInvalidRoll.AddListener([&] { ++invalid; });
    // Hidden first, so that the active state checked below can only come from OnInputAnimsDone.
    button->gameObject()->SetActive(false);
    button->OnInputAnimsDone();
    EXPECT_EQ(invalid, 1);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_TRUE(button->inputEnabled);
}

TEST_F(RollButtonAimTest, TheAimHoldsOnACanvasOfAnotherScale) {
    canvas->GetComponent<engine::Canvas>()->scaleFactorWithoutScaler = 3;
    engine::Canvas::ForceUpdateCanvases();
    // Taken again after the canvas update, because positions converted under the old scale needn't
    // match the new one.
    const engine::Vector3 own = canvas->transform()->InverseTransformPoint(button->transform()->position());
    helper->targetsPos = {own + engine::Vector3{0, 500, 0}, own + engine::Vector3{500, 500, 0}};
    // 0.05 radians is about 2.9 degrees from the first target, while {1, 1} points exactly at the
    // second. A zero vector has no direction and is refused.
    EXPECT_TRUE(helper->IsDirectionValid({std::sin(0.05f), std::cos(0.05f)}));  // under 3 degrees
    EXPECT_EQ(helper->currentTargetIndex, 0);
    EXPECT_TRUE(helper->IsDirectionValid({1, 1}));
    EXPECT_EQ(helper->currentTargetIndex, 1);
    EXPECT_FALSE(helper->IsDirectionValid({0, 0}));
}

}  // namespace
