/*
 * Gives HUD tests a player with a known balance and one call that puts a currency bar on screen.
 * SetUp fixes the balance and the onboarding step. ShowMenu then registers a screen built by
 * MenuTemplate, shows it, runs a frame and hands back the bar.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/hud_templates.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/menus_hud.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"
#include "tests/game/player/economy_fixture.h"

namespace hud_test {

// The managers, a signed-in player with a balance past the tutorial, and a menu screen whose HUD carries a
// currency bar (shown by ShowMenu).
class HudFixture : public testsupport::EconomyFixture {
protected:
    using CurrencyType = GlobalEnums::CurrencyType;
    using UIScreenId = GlobalEnums::UIScreenId;

    void SetUp() override {
        EconomyFixture::SetUp();
        player->playerData.balance.tokens = 100;
        player->playerData.balance.rolls = 30;
        SetTutorialStep("NORMAL_FLOW");
    }
    void SetTutorialStep(const std::string& step) {
        UserAppStatus status;
        status.onBoardingStep = step;
        player->userAppStatus = status;
    }
    // The inner function keeps its own copy of the list, so the screen can be built after this
    // call has returned.
    static engine::ObjectTemplate MenuTemplate(std::vector<CurrencyType> currencies) {
        return {"MainMenuScreen", [currencies](engine::GameObject& root) {
                    root.AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
                    root.AddComponent<engine::Image>()->SetColor({0.07f, 0.09f, 0.16f, 1});
                    auto* screen = root.AddComponent<UIScreen>();
                    HudTemplates::BuildMenusHud(*screen, currencies);
                }};
    }
    // Shows a menu screen with a bar of these counters and answers its bar.
    CurrenciesHud* ShowMenu(std::vector<CurrencyType> currencies = {CurrencyType::ROLLS,
                                                                    CurrencyType::TOKENS},
                            UIScreenId id = UIScreenId::MainMenu) {
        // The template is registered before ShowScreen asks for the same id. Entries are appended,
        // so a second call with one id leaves two of them.
        ui->screensData.push_back({id, MenuTemplate(std::move(currencies))});
        ui->ShowScreen(id, false, false);
        app.RunFrame(1.0 / 60);
        auto* screen = ui->GetScreen(id);
        // Null when the screen did not come up or has no HUD, so a test checks the result before
        // using it.
        return screen && screen->hud ? screen->hud->currenciesHud.Get() : nullptr;
    }
    static std::string Shown(const CurrencyWidget* counter) { return counter->currencyText->text(); }
};

}  // namespace hud_test
