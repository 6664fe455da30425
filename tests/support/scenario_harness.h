#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/http_transport.h"
#include "game/core/global_enums.h"
#include "game/gameplay/gameplay_manager.h"
#include "tests/support/game_fixture.h"

namespace testsupport {

// A small, coherent server for world visits, answering through the fake transport on a later
// frame. Its fields are the server's state: a scenario sets them before the visit or between
// steps, and queues one-off changes of the next end-of-roll answer.
struct ScriptedServer {
    static constexpr const char* kPlayerId = "p-1";

    // Balance.
    int32_t rolls = 50;
    int32_t tokens = 0;
    int32_t atmCash = 0;
    int32_t atmEnergy = 0;
    int32_t atmEnergyMax = 10;
    int64_t refillTime = 0;
    // Seconds the device clock runs ahead of the server's.
    int64_t deviceClockAhead = 0;
    // What the free-rolls refill adds when its time has come, and the next one after it.
    int32_t refillRolls = 5;
    // The world's progress.
    std::string worldId = "world_0";
    int32_t breakablesCount = 0;
    int32_t breakablesCountMax = 0;
    int32_t collectedTokens = 0;
    int64_t jackpotStartTime = 0;
    int64_t jackpotEndTime = 0;
    std::vector<int32_t> jackpotValues;
    std::string jackpotStatus = "IN_PROGRESS";
    int32_t jackpotBonusToken = 100;
    // Dice of the next games, first first; (3, 4) when the list is empty.
    std::deque<std::pair<int32_t, int32_t>> dice;
    // Ordered rewards of each game.
    nlohmann::json breakableRewards = nlohmann::json::array();
    nlohmann::json unBreakableRewards = nlohmann::json::array();
    // End answers carry the next game when the client asks for one.
    bool prefetch = true;
    int32_t addPromptUserCounter = 3;
    // The membership card as the puzzle call answers it.
    int32_t cardHolderStatus = 0;
    std::vector<int32_t> collectedPiecesSet;
    // Tournament periods and their reset flags, as the tournament data call answers them.
    int64_t tournamentEndTime = 0;
    bool tournamentReset = false;
    // The store's catalogue.
    nlohmann::json iapProducts = nlohmann::json::array();
    // Changes of the next end answers, one each, oldest first.
    std::deque<std::function<void(nlohmann::json& reply)>> endExtras;

    int32_t gamesStarted = 0;
    int32_t gamesEnded = 0;
    // The dice of every game handed out, by game id.
    std::map<std::string, std::pair<int32_t, int32_t>> gameDice;

    std::optional<engine::HttpResponse> Answer(const engine::HttpRequest& request);
    nlohmann::json BalanceJson() const;
    nlohmann::json JackpotJson() const;
    nlohmann::json WorldJson() const;
    // A game with the next dice; counts it as started.
    nlohmann::json NextGame();
};

// One step of a scenario's input: wait until `when` holds, then act.
struct InputStep {
    std::string name;
    std::function<bool()> when;
    std::function<void()> act;
};

// The real client objects of one world visit over the scripted server, with a fixed frame time,
// a seeded generator, the device clock pinned, the tutorial done and the session-start popups
// answered by the UI manager's own sequence. Records the session's SetState trace (from its
// state log line), the requests sent, the popups shown and the analytics events tracked.
class ScenarioHarness : public GameFixture {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int64_t kStartMs = 1'800'000'000'000;  // the device clock at the start
    static constexpr int32_t kStartBreakables = 12;          // the server's count per world at the start

    void SetUp() override;
    void TearDown() override;

    ScriptedServer& ServerState() { return server; }
    std::vector<GameplayState> TraceNow() const { return Trace(); }
    std::vector<PropertyTable> TrackedNow(const std::string& name) const { return Tracked(name); }
    bool PopupIsShown(GlobalEnums::UIPopupId popupId) const { return PopupShown(popupId); }
    // Hides the popup as a non-forced close, the way its own animations end it.
    void ClosePopupNow(GlobalEnums::UIPopupId popupId);
    bool LogHas(const std::string& text) const;
    size_t CountRequests(const std::string& pathPart) const { return fake->CountRequests(pathPart); }
    // The next `times` requests whose address holds the text answer HTTP 500.
    void FailNext(const std::string& urlPart, int times);
    // The next request whose address holds the text is refused with that status and message.
    void RefuseNext(const std::string& urlPart, int status, const std::string& message);
    ErrorPopup* ShownError() const { return ShownErrorPopup(); }
    void LoadAd() { LoadInterstitial(); }

    // The visit: enters the world and loads its scene.
    void EnterWorld(const std::string& worldId = "world_0");
    // Frames until the condition holds; false after maxSeconds of game time.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30);
    void RunSeconds(double seconds);
    // Runs the steps in order; a step that does not come within maxSeconds fails the test.
    void RunInput(const std::vector<InputStep>& steps, double maxSeconds = 30);

    GameplayManager* Session() const { return GameplayManager::Instance(); }
    GameplayState State() const;
    // The states entered through SetState since the visit began, in order.
    std::vector<GameplayState> Trace() const;
    // The request paths (the address without the server) sent, in order.
    std::vector<std::string> Requests() const;
    std::vector<GlobalEnums::UIPopupId> PopupsShown() const { return popupsShown_; }
    std::vector<std::string> AnalyticsEvents() const;
    std::vector<PropertyTable> Tracked(const std::string& name) const;
    bool PopupShown(GlobalEnums::UIPopupId popupId) const;
    // The popup's own close: its close button when it is a generic popup, else a plain close.
    void ClosePopup(GlobalEnums::UIPopupId popupId);
    int64_t Now() const;
    void AdvanceClock(int64_t seconds);
    // The ad kit with an interstitial loaded.
    void LoadInterstitial();

    // Steps.
    InputStep AtState(GameplayState state, std::function<void()> act, std::string name = {});
    InputStep Tap(std::string name = "tap in RollReady");
    InputStep Close(GlobalEnums::UIPopupId popupId);

    // Expectations: `expected` appears in `actual` in order, other entries between allowed.
    template <class T>
    static ::testing::AssertionResult HasSubsequence(const std::vector<T>& actual, const std::vector<T>& expected);
    static std::string Describe(const std::vector<GameplayState>& states);

    ScriptedServer server;
    size_t logStart_ = 0;
    std::vector<GlobalEnums::UIPopupId> popupsShown_;

    // The player's membership card as the server holds it.
    void CardFromServer();

private:
    void ScanPopups();
    void RegisterStandInPopups();
    std::vector<GlobalEnums::UIPopupId> visible_;
};

template <class T>
::testing::AssertionResult ScenarioHarness::HasSubsequence(const std::vector<T>& actual, const std::vector<T>& expected) {
    size_t at = 0;
    for (const auto& value : actual)
        if (at < expected.size() && value == expected[at]) ++at;
    if (at == expected.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing from item " << at << " of " << expected.size();
}

}  // namespace testsupport
