#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_registry.h"
#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/core/random.h"
#include "engine/net/fake_http_transport.h"
#include "game/board/board.h"
#include "game/competitions/gameplay_tourney_screen.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/competitions/tourney_roll_button.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/scenes/world_scenes.h"
#include "game/worlds/worlds_manager.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace tourneytest {

using nlohmann::json;
using State = TourneyMinigameManager::GameplayState;

// A joined cash tourney: the running session as the join left it (60 s, the next dice 3 and 5, a
// standing crown of 5 life points), the tourney board's layout generated, the built-in data and
// the English texts loaded, the device clock pinned and the randomness seeded. The scene
// "world_tourney" is loaded on demand with the tourney screen queued, over the scripted server.
class TourneyFixture : public competitionstest::CompetitionsFixture {
protected:
    static constexpr int kDuration = 60;

    void SetUp() override {
        CompetitionsFixture::SetUp();
        engine::Random::InitState(41);
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        LocalDataManager::Instance()->LoadAssets();
        StaticDataManager::Instance()->GetWorldsCatalogApi();
        engine::Localization::LoadJson(R"({"TXT_VARNELSCASH_ENDGAME_TITLE": "End the tourney?"})");
        // The tourney board's layout, as the game data's template fetch would leave it.
        auto* worlds = WorldsManager::Instance();
        auto shipped = StaticDataManager::Instance()->GetWorldTemplateData(GameScenes::kTourneyWorldSceneId);
        ASSERT_TRUE(worlds && shipped);
        auto full = std::make_shared<WorldTemplate>(*shipped);
        worlds->worldsCatalogTemplateFull.catalog = {full};
        worlds->worldsCatalogTemplateCurrent.catalog = {WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full)};
        player->playerTourneySessionData = Session({3, 5});
        TourneyData tourney;
        tourney.templateId = "tourney-rolls";
        tourney.superCrownMaxAllowedHits = 3;
        player->selectedAvailableTourneyData = tourney;
    }
    void TearDown() override {
        engine::Localization::Clear();
        CompetitionsFixture::TearDown();
    }

    static PlayerTourneySessionUpdateData Session(std::vector<int32_t> nextDice, int score = 0) {
        PlayerTourneySessionUpdateData session;
        session.instanceId = "ev-1";
        session.templateId = "tourney-rolls";
        session.sessionState = "STARTED";
        session.score = score;
        session.sessionDuration = kDuration;
        SuperCrownData crown;
        crown.worldId = GameScenes::kTourneyWorldSceneId;
        crown.totalLifePoints = 5;
        crown.remainingLifePoints = 5;
        crown.simulatedRemainingLifePoints = 5;
        crown.destroyCrownPrize = 5;
        crown.remainingRollsUntilSpawn = 0;
        session.superCrown = crown;
        session.nextDice = std::move(nextDice);
        return session;
    }

    // The session's answer to a throw's report, as the server sends it.
    static json UpdateAnswer(int score, std::vector<int> nextDice = {2, 2}, int crownsWonDouble = 0,
                             bool destroyed = false, int untilSpawn = 0) {
        json crown = {{"worldId", GameScenes::kTourneyWorldSceneId},
                      {"totalLifePoints", 5},
                      {"remainingLifePoints", 5},
                      {"simulatedRemainingLifePoints", 5},
                      {"destroyCrownPrize", 5},
                      {"remainingRollsUntilSpawn", untilSpawn}};
        return {{"code", 200},
                {"userSession",
                 {{"instanceId", "ev-1"},
                  {"templateId", "tourney-rolls"},
                  {"sessionState", "IN_PROGRESS"},
                  {"score", score},
                  {"sessionDuration", kDuration},
                  {"superCrown", crown},
                  {"nextDice", nextDice},
                  {"crownsWonHit", 0},
                  {"crownsWonDouble", crownsWonDouble},
                  {"hasDestroyedSuperCrown", destroyed}}}};
    }
    static json EndAnswer(int score) {
        return {{"code", 200},
                {"userSession",
                 {{"instanceId", "ev-1"}, {"templateId", "tourney-rolls"}, {"sessionState", "COMPLETE"}, {"score", score}}}};
    }
    // Answers the report waiting, or the next one.
    void AnswerUpdate(const json& answer) { Reply("/tourney/session/update", answer); }
    void AnswerEnd(int score) { Reply("/tourney/session/end", EndAnswer(score)); }
    void Reply(const char* urlPart, const json& body) {
        auto reply = engine::FakeHttpTransport::Reply(200, body.dump());
        if (!fake->Respond(urlPart, reply)) fake->Enqueue(reply, urlPart);
    }

    TourneyMinigameManager* Manager() const { return TourneyMinigameManager::Instance(); }
    GameplayTourneyScreen* Screen() const {
        return dynamic_cast<GameplayTourneyScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::GameplayTourney));
    }

    // Loads the tourney scene as a join does and runs until the first throw may be made.
    void LoadTourney(bool untilReady = true) {
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::GameplayTourney);
        app.LoadScene(GameScenes::kTourneyWorldSceneId);
        if (!untilReady) {
            app.RunFrames(2);
            return;
        }
        ASSERT_TRUE(app.RunUntil([this] { return Manager() && Manager()->state() == State::RollReady; }, 5))
            << "the session never became ready";
    }

    // Moves the device clock (and so the server time) by that many seconds from the pinned start.
    void SetClock(double secondsAfterStart) {
        engine::DeviceClock::Set(kNowMs + static_cast<int64_t>(secondsAfterStart * 1000));
    }

    // Throws by tap and runs until the replay is over and the report has gone out.
    void ThrowAndReplay() {
        Manager()->OnDiceRollTap();
        ASSERT_EQ(Manager()->state(), State::Rolling);
        ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::Rolling; }, 30));
    }

    int Sent(const std::string& urlPart) const {
        int n = 0;
        for (auto& r : fake->Requests()) n += r.url.find(urlPart) != std::string::npos;
        return n;
    }

    std::vector<std::string> StateLog() const {
        std::vector<std::string> seen;
        const std::string mark = "TourneyMinigameManager.SetState(): newState = ";
        for (auto& line : logLines)
            if (auto at = line.find(mark); at != std::string::npos) seen.push_back(line.substr(at + mark.size()));
        return seen;
    }
    bool LogContains(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace tourneytest
