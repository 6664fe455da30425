#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "game/player/player_manager.h"
#include "game/ui/currencies_hud.h"
#include "game/ui/generic_popup.h"
#include "game/ui/ui_manager.h"
#include "tests/game/services/services_fixture.h"

namespace uitest {

using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;
using Stage = UIManager::SessionStartStage;

// A rolls counter that lags behind the balance until it is asked to count up, and remembers each
// count-up it ran.
class RecordingRollsCounter : public CurrencyWidget {
public:
    std::vector<float> countUps;
    RecordingRollsCounter() {
        currencyType = GlobalEnums::CurrencyType::ROLLS;
        updateAutomatically = false;
    }
    int GetPlayerCurrencyAmount() const override {
        auto* player = PlayerManager::Instance();
        return player ? player->playerData.balance.rolls : 0;
    }
    engine::Coroutine UpdateCurrencyWithCollectedTask(float maxDuration) override {
        countUps.push_back(maxDuration);
        co_await CurrencyWidget::UpdateCurrencyWithCollectedTask(maxDuration);
    }
};

// A currency bar with that one counter.
class RecordingCurrenciesHud : public CurrenciesHud {
public:
    engine::Ref<RecordingRollsCounter> counter;
    const std::vector<float>& countUps() const { return counter->countUps; }
};

// A screen with a top bar whose currency bar records its count-ups.
inline engine::ObjectTemplate ScreenWithBar(std::string name) {
    return {std::move(name), [](engine::GameObject& root) {
                auto* screen = root.AddComponent<UIScreen>();
                auto* hud = root.AddComponent<HudBase>();
                auto* counterObject = engine::GameObject::Create("RollsCounter", &root);
                auto* counter = counterObject->AddComponent<RecordingRollsCounter>();
                auto* bar = root.AddComponent<RecordingCurrenciesHud>();
                bar->counter = counter;
                bar->currencyWidgets.push_back(counter);
                hud->currenciesHud = bar;
                screen->hud = hud;
            }};
}

// A popup with nothing but its base.
inline engine::ObjectTemplate PlainPopup(std::string name, bool active = false) {
    return {std::move(name), [active](engine::GameObject& root) {
                root.AddComponent<UIPopup>();
                root.SetActive(active);
            }};
}

// The game's managers and views with the device clock pinned; records the popup closes.
class UIFixture : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ui->OnClosePopup.Add([this](UIPopupId id, bool forced) { closes.emplace_back(id, forced); });
    }

    // Loads a scene again: the manager forgets its views and shows what was queued.
    void ReloadScene() {
        app.LoadScene("test");
        app.RunFrame(0.016);
    }
    // The tutorial is over, so the session-start stages may show their popups.
    void FinishTutorial() {
        player->userAppStatus = UserAppStatus{};
        player->userAppStatus->onBoardingStep = "NORMAL_FLOW";
    }
    void SignIn() {
        player->playerCredentials.playerId = "player-1";
        player->playerCredentials.jwtToken = "token";
    }
    bool Shown(UIPopupId id) const {
        auto* popup = ui->GetPopup(id);
        return popup && popup->gameObject()->activeSelf();
    }
    // Presses the popup's own close.
    void Close(UIPopupId id) {
        auto* popup = ui->GetPopup(id);
        ASSERT_NE(popup, nullptr) << engine::EnumToName(id);
        popup->OnCloseButton();
    }
    size_t ClosesOf(UIPopupId id) const {
        size_t count = 0;
        for (auto& [closed, forced] : closes) count += closed == id;
        return count;
    }

    std::vector<std::pair<UIPopupId, bool>> closes;
};

}  // namespace uitest
