/*
 * Checks what the rolls counter on the gameplay bar shows while the welcome bonus screen is open.
 * SetUp grants a bonus that the balance already includes and puts the gameplay screen up, then
 * ShowBonus opens the bonus screen over it. One test lets the screen's own animation run until it
 * closes. The others call UseBareScreen before ShowBonus, so that the replaced template is the one
 * that gets built, and then call the screen's methods by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/localization.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/scenes/hud_templates.h"
#include "game/ui/welcome_bonus_screen.h"
#include "tests/game/ui/hud/hud_fixture.h"

namespace {

using UIScreenId = GlobalEnums::UIScreenId;
using CurrencyType = GlobalEnums::CurrencyType;

// A gameplay screen whose bar has a rolls counter, under the welcome bonus screen; the player has
// just been granted the bonus.
class WelcomeBonusTest : public hud_test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The 30 rolls already contain the 25 of the bonus, so the counter is expected to start at
        // 30 - 25 = 5 and to end at 30.
        player->playerData.balance.rolls = 30;
        player->welcomeBonusRewardRolls = 25;
        Register(UIScreenId::Gameplay, {"GameplayScreen", [](engine::GameObject& root) {
                                            root.AddComponent<engine::RectTransform>();
                                            auto* screen = root.AddComponent<GameplayScreen>();
                                            HudTemplates::BuildMenusHud(*screen, {CurrencyType::ROLLS});
                                        }});
        // The gameplay screen has to be up before the bonus screen, which takes its gameplayHud
        // from it.
        ui->ShowScreen(UIScreenId::Gameplay, false, false);
        app.RunFrame(1.0 / 60);
    }
    void Register(UIScreenId id, engine::ObjectTemplate view) {
        // An id that already has an entry gets its template replaced, so the list never gains a
        // second entry for it; an unknown id is appended.
        for (auto& data : ui->screensData)
            if (data.id == id) {
                data.screenTemplate = std::move(view);
                return;
            }
        ui->screensData.push_back({id, std::move(view)});
    }
    // A bare screen without an animation: the test calls what the animation would.
    void UseBareScreen(int icons) {
        // The icon count is captured by value because the template runs later, after this call has
        // returned.
        Register(UIScreenId::WelcomeBonus, {"WelcomeBonusScreen", [icons](engine::GameObject& root) {
                                                root.AddComponent<engine::RectTransform>();
                                                auto* screen = root.AddComponent<WelcomeBonusScreen>();
                                                screen->rollsCountCollectAnim = icons;
                                                auto* text = engine::GameObject::Create("Rolls", &root);
                                                text->AddComponent<engine::Text>();
                                                auto* localize = text->AddComponent<engine::Localize>();
                                                // The localized text passes through
                                                // OnUpdateRollsText, which puts the bonus into it.
                                                localize->onLocalize.Add(screen, &WelcomeBonusScreen::OnUpdateRollsText);
                                                screen->rollsTexts.push_back(localize);
                                                root.SetActive(false);
                                            }});
    }
    // Null when there is no such screen or it has another type, so callers assert on the result
    // first.
    WelcomeBonusScreen* ShowBonus() {
        ui->ShowScreen(UIScreenId::WelcomeBonus, true, true);
        app.RunFrame(1.0 / 60);
        return dynamic_cast<WelcomeBonusScreen*>(ui->GetScreen(UIScreenId::WelcomeBonus));
    }
    CurrencyWidget* RollsCounter() const {
        auto* gameplay = ui->GetScreen(UIScreenId::Gameplay);
        return gameplay->hud->currenciesHud->GetCurrencyWidget(CurrencyType::ROLLS);
    }
    // False both when the screen doesn't exist and when its object is inactive, so it holds
    // whichever way a screen is closed.
    bool BonusShown() const {
        auto* screen = ui->GetScreen(UIScreenId::WelcomeBonus);
        return screen && screen->gameObject()->activeSelf();
    }
};

TEST_F(WelcomeBonusTest, TheCounterStartsBelowByTheBonusCountsUpAsTheIconsLandAndTheScreenCloses) {
    // The term has to exist before the screen opens, since the text is localized by then; {RL}
    // becomes 25.
    engine::Localization::SetTerm("TXT_WELCOME_BONUS_ROLLS", "Here are {RL} free rolls.");
    auto* bonus = ShowBonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->gameplayHud.Get(), ui->GetScreen(UIScreenId::Gameplay)->hud.Get());
    EXPECT_EQ(Shown(RollsCounter()), "5") << "the rolls before the bonus";
    auto* text = bonus->rollsTexts.front()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Here are 25 free rolls.");
    engine::Localization::Clear();

    // The screen's animation sends the icons off; the counter steps up as they land.
    std::vector<std::string> shown;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // A value is stored only when it differs from the last one. A jump from 5 to 30 would
            // leave two entries, so more than three means at least two values in between.
            if (shown.empty() || shown.back() != Shown(RollsCounter())) shown.push_back(Shown(RollsCounter()));
            return !BonusShown();
        },
        10));
    EXPECT_GT(shown.size(), 3u) << "counted up, not jumped";
    EXPECT_EQ(Shown(RollsCounter()), "30");
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Gameplay);
}

TEST_F(WelcomeBonusTest, WithNoIconsToFlyNothingFliesAndTheScreenStaysOpen) {
    UseBareScreen(0);
    auto* bonus = ShowBonus();
    ASSERT_NE(bonus, nullptr);
    bonus->StartCollectAnim();
    // 120 frames leave time for a flight to show up in the counter, which has to stay at 5.
    app.RunFrames(120);
    EXPECT_TRUE(BonusShown());
    EXPECT_EQ(Shown(RollsCounter()), "5");
}

TEST_F(WelcomeBonusTest, TheBonusIsFilledIntoEveryPlaceholderOnlyWhenThereIsOne) {
    struct Case {
        int bonus;
        const char* translation;
        const char* expected;
    };
    // The cases cover a repeated placeholder, a bonus of zero, which leaves the placeholder as it
    // stands, and an empty translation, which stays empty.
    const Case cases[] = {
        {25, "{RL} rolls, {RL} free", "25 rolls, 25 free"},
        {0, "{RL} rolls", "{RL} rolls"},
        {25, "", ""},
    };
    UseBareScreen(3);
    auto* bonus = ShowBonus();
    ASSERT_NE(bonus, nullptr);
    for (const auto& c : cases) {
        // The bonus changes while the screen is open, so the method has to read the player's
        // current value on each call.
        player->welcomeBonusRewardRolls = c.bonus;
        std::string translation = c.translation;
        bonus->OnUpdateRollsText(translation);
        EXPECT_EQ(translation, c.expected) << c.bonus << " " << c.translation;
    }
}

}  // namespace
