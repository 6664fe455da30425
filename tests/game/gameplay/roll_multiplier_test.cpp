/*
 * Checks how the roll multiplier is changed by swipes or by the session, and how the button and a
 * separate badge display it. The swipes go through the input handler to the button, which updates
 * the index held by the player. Throwing and changing the multiplier exclude each other, so
 * whichever gesture starts first blocks the other. The change applies at once unless something
 * listens for the button's effect, in which case it waits for OnMultiplierButtonEffectDone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer_event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/core/localization.h"
#include "game/gameplay/roll_button.h"
#include "game/gameplay/roll_button_input_handler.h"
#include "game/gameplay/roll_multiplier_widget.h"
#include "tests/game/gameplay/roll_ui_fixture.h"

namespace {

using rollui_test::RollUiFixture;

// The roll button's multiplier area: its swipe, display and forced step-down.
class RollMultiplierTest : public RollUiFixture {
protected:
    void SetUp() override {
        RollUiFixture::SetUp();
        // Each pair is a multiplier and the rolls it needs. The balance of 50 pays for the first
        // two but not the third, so stepping has to deal with an unaffordable entry.
        SetMultipliers({{1, 1}, {2, 20}, {5, 100}});
        player->playerData.balance.rolls = 50;
        auto* canvas = MakeCanvas(1);
        auto* go = engine::GameObject::Create("RollButton", canvas);
        go->AddComponent<engine::RectTransform>();
        // Kept inactive until the image, text and handler are attached, so that the button is
        // complete when it is activated.
        go->SetActive(false);
        button = go->AddComponent<RollButton>();
        auto* area = engine::GameObject::Create("Multiplier", go);
        area->AddComponent<engine::RectTransform>();
        tint = area->AddComponent<engine::Image>();
        button->multiplierColorImages.push_back(tint);
        auto* label = engine::GameObject::Create("Text", area);
        label->AddComponent<engine::RectTransform>();
        button->multiplierText = label->AddComponent<engine::Text>();
        handler = area->AddComponent<RollButtonMultiplierInputHandler>();
        handler->rollButton = button;
        button->multiplierInputHandler = area;
        go->SetActive(true);
    }
    // A swipe on the multiplier area from y0 to y1 (screen pixels).
    void Swipe(float y0, float y1) {
        // Screen heights grow upward, so 500 to 300 is a swipe down. The handler is called
        // directly, which means no frame or hit test is involved.
        engine::PointerEventData down;
        down.position = {100, y0};
        handler->OnPointerDown(down);
        engine::PointerEventData up;
        up.position = {100, y1};
        handler->OnPointerUp(up);
    }

    RollButton* button = nullptr;
    RollButtonMultiplierInputHandler* handler = nullptr;
    engine::Image* tint = nullptr;
};

// The indices run parallel to the swipes and need an entry for each one, because the test reads
// them by the same position.
struct StepCase {
    std::string name;
    bool unlocked;
    int index;
    std::vector<std::pair<float, float>> swipes;  // press and release heights
    std::vector<int> indices;                     // after each swipe
};

class RollMultiplierStepTest : public RollMultiplierTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RollMultiplierStepTest, SwipesStepTheMultiplier) {
    const StepCase& c = GetParam();
    // While this tutorial step is locked, swipes in either direction leave the first multiplier
    // selected.
    SetTutorialStep("NORMAL_FLOW", c.unlocked);
    player->currentRollMultiplierIndex = c.index;
    // The swipes share one player, so each starts from the index the last one left. In the first
    // case 0 goes to 1 (20 of 50 rolls), then back to 0 because 5x needs 100. Swiping up from 0
    // wraps to index 2, which is too dear, and walks on down to 1.
    for (size_t i = 0; i < c.swipes.size(); ++i) {
        Swipe(c.swipes[i].first, c.swipes[i].second);
        EXPECT_EQ(player->currentRollMultiplierIndex, c.indices[i]) << "after swipe " << i;
        EXPECT_FALSE(button->changingMultiplier);
        EXPECT_FALSE(session->userInteraction);
    }
}

// Multipliers 1x (1 roll), 2x (20) and 5x (100) with 50 rolls. A swipe down steps up.
INSTANTIATE_TEST_SUITE_P(
    Table, RollMultiplierStepTest,
    ::testing::Values(StepCase{"DownStepsUpThenBackToTheFirstWhenTheNextIsTooDear", true, 0, {{500, 300}, {500, 300}}, {1, 0}},
                      StepCase{"UpFromTheFirstWalksDownFromTheLastToOneItCanPay", true, 0, {{300, 500}}, {1}},
                      StepCase{"AReleaseAtThePressHeightStepsUp", true, 0, {{400, 400}}, {1}},
                      StepCase{"LockedStaysOnTheFirstBothWays", false, 0, {{500, 300}, {300, 500}}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RollMultiplierTest, TheButtonShowsTheMultiplierAndTintsItsOwnMaterial) {
    auto shared = tint->material();
    Swipe(500, 300);
    EXPECT_EQ(button->multiplierText->text(), "2x");
    EXPECT_EQ(tint->material()->GetColor("_ColorDark"), player->GetCurrentRollMultiplierDarkColor());
    EXPECT_EQ(tint->material()->GetColor("_ColorLight"), engine::Color::White());
    // The shared default material must stay without the property, or the tint would spread to
    // other graphics drawn with it.
    EXPECT_FALSE(engine::Graphic::DefaultUIMaterial()->HasProperty("_ColorDark"));
}

TEST_F(RollMultiplierTest, AThrowPressHoldsTheMultiplierAndAMultiplierSwipeHoldsTheThrow) {
    // The throw fixture installs this listener in its setup, but this one doesn't, so the test
    // adds it before pressing.
    button->OnTouchStart.AddListener([this] { button->pressStarted = true; });
    button->OnPress({10, 10});
    ASSERT_TRUE(button->interactingWithButton);
    Swipe(500, 300);
    // The same swipe would step to index 1 if no throw press were being held.
    EXPECT_EQ(player->currentRollMultiplierIndex, 0);
    EXPECT_FALSE(button->changingMultiplier);
    button->OnRelease({10, 10}, true);  // the throw still ends
    EXPECT_FALSE(button->isPointerDown);
    EXPECT_EQ(session->taps, 1);

    engine::PointerEventData down;
    down.position = {100, 500};
    // There is no matching pointer up, so the multiplier gesture is still open when the throw
    // press arrives. The press is refused, and the session stays marked by the open gesture.
    handler->OnPointerDown(down);
    button->OnPress({10, 10});
    EXPECT_FALSE(button->isPointerDown);
    EXPECT_TRUE(session->userInteraction);
}

TEST_F(RollMultiplierTest, TheEffectDecidesWhenTheChangeApplies) {
    int effects = 0;
    // Having a listener is what defers the change: after the swipe the index is still 0 and
    // changingMultiplier stays set until the effect reports that it is done.
    button->OnMultiplierButtonEffect.AddListener([&] { ++effects; });
    Swipe(500, 300);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(player->currentRollMultiplierIndex, 0);
    EXPECT_TRUE(button->changingMultiplier);
    button->OnMultiplierButtonEffectDone();
    EXPECT_EQ(player->currentRollMultiplierIndex, 1);
    EXPECT_FALSE(button->changingMultiplier);
}

TEST_F(RollMultiplierTest, TheSessionForcesAStepDownToOneTheBalanceCanPay) {
    player->currentRollMultiplierIndex = 2;
    // From index 2 the step goes to 1, since 20 rolls fit into 50. With 5 rolls left, the second
    // raise has to go on to index 0, which needs 1.
    session->OnForceChangeMultiplier.Raise();
    EXPECT_EQ(player->currentRollMultiplierIndex, 1);
    player->playerData.balance.rolls = 5;
    session->OnForceChangeMultiplier.Raise();
    EXPECT_EQ(player->currentRollMultiplierIndex, 0);
    // A disabled button no longer listens.
    player->currentRollMultiplierIndex = 2;
    button->gameObject()->SetActive(false);
    session->OnForceChangeMultiplier.Raise();
    EXPECT_EQ(player->currentRollMultiplierIndex, 2);
}

// ---------------------------------------------------------------- the badge

TEST_F(RollMultiplierTest, TheBadgeHidesForOneAndShowsTheValueOtherwise) {
    // The badge's value takes the place of {MP}, so a multiplier of 3 reads as 3x.
    engine::Localization::SetTerm("TXT_BADGE", "{MP}x");
    auto* go = engine::GameObject::Create("Badge");
    go->AddComponent<engine::RectTransform>();
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    auto* localize = go->AddComponent<engine::Localize>();
    auto* badge = go->AddComponent<RollMultiplierWidget>();
    badge->multiplierText = localize;
    badge->multiplierColorImages.push_back(go->AddComponent<engine::Image>());
    localize->SetTerm("TXT_BADGE");
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());  // 1x

    // The last argument selects index 1, the 3x entry. The badge has hidden itself by now, so
    // UpdateMultiplier is called on an inactive object and has to show it again.
    SetMultipliers({{1, 1}, {3, 10}}, 1);
    badge->UpdateMultiplier();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(text->text(), "3x");
    EXPECT_EQ(badge->multiplierColorImages[0]->color(), player->GetCurrentRollMultiplierDarkColor());
}

}  // namespace
