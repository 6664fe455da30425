#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/core/random.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_attack_object.h"
#include "game/minigames/atm_attack_screen.h"
#include "game/minigames/atm_attack_win_screen.h"
#include "game/scenes/atm_attack_templates.h"
#include "tests/game/player/economy_fixture.h"

namespace attacktest {

using State = ATMAttackMinigameManager::ATMAttackState;
using nlohmann::json;

// A session's state as the server sends it.
inline json StateJson(const std::string& phase, int throwsLeft = 4, float energy = 1.0f,
                      const std::string& status = "IN_PROGRESS") {
    return {{"phase", phase},
            {"status", status},
            {"diceThrowsLeft", throwsLeft},
            {"energyFieldLevel", energy},
            {"maxCashToSteal", 6000},
            {"currentCashToSteal", 0}};
}

// The signed-in player ("p-1") in world_0 with the tutorial done, the built-in catalogues loaded,
// the device clock pinned and the randomness seeded; the attack scene is loaded on demand from its
// shipped templates, over the scripted server.
class AttackFixture : public testsupport::EconomyFixture {
protected:
    static constexpr int64_t kNowMs = 1'800'000'000'000;
    static constexpr int64_t kNow = kNowMs / 1000;

    void SetUp() override {
        engine::DeviceClock::Set(kNowMs);
        EconomyFixture::SetUp();
        engine::Random::InitState(34);
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        LocalDataManager::Instance()->LoadAssets();
        StaticDataManager::Instance()->GetWorldsCatalogApi();
        SetTutorialStep("NORMAL_FLOW");
        player->EnterWorld("world_0");
        // The shipped English texts.
        std::ifstream table(std::string(VARNELS_SOURCE_DIR) + "/data/localization/en.json");
        std::stringstream text;
        text << table.rdbuf();
        ASSERT_TRUE(engine::Localization::LoadJson(text.str()));
    }
    void TearDown() override {
        engine::Localization::Clear();
        EconomyFixture::TearDown();
        engine::DeviceClock::UseSystemClock();
    }

    void SetTutorialStep(const std::string& step) {
        UserAppStatus status;
        status.onBoardingStep = step;
        player->userAppStatus = status;
    }

    // The player manager's running session, as a dice game end or a revenge starts it.
    void StartSession(const json& state, const std::string& id = "atk-1") {
        ATMAttackMinigameSessionData session;
        session.attackMinigameId = id;
        session.state = engine::ReadRecord<ATMAttackMinigameStateData>(state.dump());
        ASSERT_TRUE(player->StartAttackMinigameSession(session));
    }
    // The player's roll multipliers: 1 at index 0, then the given value in the given colour.
    void SetMultipliers(int value, const std::string& color) {
        RollMultiplierData single, raised;
        single.multiplierValue = 1;
        raised.multiplierValue = value;
        raised.color = color;
        player->rollMultipliers = std::vector<RollMultiplierData>{single, raised};
    }
    ATMAttackMinigameStateData& Session() { return *player->atmAttackMinigameSessionUpdateData->state; }
    void SetRewards(std::vector<std::pair<std::string, int>> rewards) {
        auto& list = player->atmAttackMinigameSessionUpdateData->rewardList;
        list.clear();
        for (auto& [code, amount] : rewards) {
            RewardResultData reward;
            reward.currencyCode = code;
            reward.amount = amount;
            list.push_back(reward);
        }
    }

    // Enters the attack as the world session hands over: the attack screen queued, the scene loaded;
    // returns once the die has arrived and a throw may be made.
    void LoadAttackScene() {
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATMAttackMinigame);
        app.LoadScene(AttackTemplates::kSceneName);
        ASSERT_TRUE(app.RunUntil(
            [this] {
                auto* m = Manager();
                return m && m->state() == State::RollReady && !m->DiceList().empty();
            },
            5))
            << "the attack never became ready";
    }

    // The answer to the throw report waiting, or to the next one.
    void AnswerThrow(const json& state, const json& rewards = json::array(), const json& balance = BalanceJson(10)) {
        const json body = {{"code", 200},
                           {"attackMinigameId", "atk-1"},
                           {"state", state},
                           {"rewardList", rewards},
                           {"balance", balance}};
        auto reply = engine::FakeHttpTransport::Reply(200, body.dump());
        if (!fake->Respond("/minigame/attack/", reply)) fake->Enqueue(reply, "/minigame/attack/");
    }
    // A part of the attack scene, by name.
    engine::GameObject* SceneChild(const std::string& name) const {
        auto* root = app.Find(AttackTemplates::kSceneName);
        return root ? root->FindChild(name) : nullptr;
    }
    size_t ThrowReports() const { return fake->CountRequests("/minigame/attack/"); }

    ATMAttackMinigameManager* Manager() const { return ATMAttackMinigameManager::Instance(); }
    ATMAttackObject* Atm() const { return Manager() ? Manager()->atmAttackObject() : nullptr; }
    ATMAttackScreen* Screen() const {
        return dynamic_cast<ATMAttackScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATMAttackMinigame));
    }
    ATMAttackWinScreen* WinScreen() const {
        return dynamic_cast<ATMAttackWinScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::ATMAttackWin));
    }
    Dice* Die() const { return Manager()->DiceList().front().Get(); }
    bool LogHas(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace attacktest
