// A scripted session of the game's managers against the real local backend: sign in, throw dice
// games, collect the jackpot, claim an ad reward and an offer. After each step the balance the
// client holds is the one the backend stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/app.h"
#include "engine/core/settings.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Drives the client's managers without a front end: each step starts an operation on the player
// manager, pumps frames until the matching event fires, then compares the client's balance with
// one fetched over a separate admin connection. That connection bypasses the game's own network
// manager, so checking leaves the game's request state alone. Setup installs settings, transport
// and reachability process-wide before it creates the managers, and teardown clears the last two.
// The steps of the one test build on each other, so their order matters.
class PlayerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but still runs TearDown, which therefore
        // touches only the process-wide hooks and not the manager pointers.
        ASSERT_TRUE(backend.Started()) << backend.Describe();
        engine::Settings::Reset({{"serverAddress", backend.Address()},
                                 {"passPhrase", "VARNELSLOCAL2026"},
                                 {"dataDir", dir / "data"}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
        GameScenes::RegisterAll(app);
        // An empty scene, so that loading it adds nothing to the managers instantiated below.
        app.RegisterScene("session", [] {});
        for (auto& t : GameScenes::ManagerTemplates()) engine::Instantiate(t);
        app.LoadSceneNow("session");
        app.RunFrame(1.0 / 60.0);
        player = PlayerManager::Instance();
        network = GameNetworkManager::Instance();
        ASSERT_TRUE(player && network);
    }

    void TearDown() override {
        // Both hooks are process-wide and would otherwise outlive this fixture.
        engine::HttpTransport::SetCurrent(nullptr);
        engine::ReachabilityChecker::SetCurrent(nullptr);
    }

    // Frames until done() holds. The answers come from another process, so this waits for them,
    // bounded so that a lost answer fails the test instead of hanging it.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // The condition is tested before the first frame, so one that already holds returns true
        // without advancing the game.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Runs the operation and waits for the event it reports through.
    template <class... Args>
    bool RunAndWait(engine::Event<Args...>& event, const std::function<void()>& operation) {
        bool raised = false;
        // Listening starts before the operation runs, so an event raised synchronously inside it
        // still counts. The arguments are dropped: true means the event came, not that the
        // operation succeeded.
        auto token = event.Add([&raised](Args...) { raised = true; });
        operation();
        const bool done = RunUntil([&] { return raised; });
        // Removed on a timeout too, because the listener writes to a local that is gone after the
        // return.
        event.Remove(token);
        return done;
    }

    json Admin(const std::string& method, const std::string& path, const json& body = json::object()) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = method == "GET" ? client.Get(path.c_str())
                                      : client.Post(path.c_str(), body.dump(), "application/json");
        // No answer gives a null value, and a body that isn't JSON gives a discarded one instead
        // of throwing.
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    // Counts over the backend's whole log by substring, so "/dicegame/end" matches whatever
    // version prefix the path has.
    int CallsTo(const std::string& pathPart) {
        int count = 0;
        const json log = Admin("GET", "/__requests");
        for (auto& r : log["requests"])
            if (r.value("path", "").find(pathPart) != std::string::npos) ++count;
        return count;
    }

    // The balance the client holds is the one the backend stored.
    void ExpectBalanceMatchesTheBackend(const char* step) {
        SCOPED_TRACE(step);
        const json stored = Admin("GET", "/__players/" + player->GetPlayerId())["balance"];
        const Balance& held = player->playerData.balance;
        // The default of -1 makes a field absent from the backend's record show up as a mismatch
        // against any real balance.
        EXPECT_EQ(held.rolls, stored.value("rolls", -1));
        EXPECT_EQ(held.tokens, stored.value("tokens", -1));
        EXPECT_EQ(held.atmCash, stored.value("atmCash", -1));
        // The default also sets the type value() returns, so a plain -1 would narrow the time to
        // int.
        EXPECT_EQ(held.refillTime, stored.value("refillTime", int64_t{-1}));
    }

    static testsupport::BackendOptions Seeded() {
        testsupport::BackendOptions options;
        options.args = {"--seed", "7", "--quiet"};
        return options;
    }

    // Members are destroyed in reverse order: the app goes first, while its data directory and the
    // backend still exist.
    testsupport::BackendProcess backend{Seeded()};
    testsupport::TempDir dir{"varnels-session"};
    engine::App app;
    PlayerManager* player = nullptr;
    GameNetworkManager* network = nullptr;
};

TEST_F(PlayerSessionTest, DiceGamesJackpotAdAndOfferKeepTheBalanceInStepWithTheBackend) {
    ASSERT_TRUE(
        RunAndWait(player->OnGetGameDataComplete, [&] { player->Login(PlayerManager::SocialType::None); }));
    ASSERT_FALSE(player->GetPlayerId().empty());
    ExpectBalanceMatchesTheBackend("signed in");

    // Six doubles in a row complete the world's jackpot.
    Admin("POST", "/__dice", {{"dice", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {1, 2}}}});
    player->EnterWorld("world_0");
    // Each game must end before the next starts. Seven throws are queued for six games, which
    // leaves {1, 2} for the successor that follows the sixth.
    for (int roll = 1; roll <= 6; ++roll) {
        SCOPED_TRACE("roll " + std::to_string(roll));
        ASSERT_TRUE(RunAndWait(player->OnDiceRollStartComplete, [&] { player->DiceGameStart(); }));
        ASSERT_EQ(player->diceGameStartData->diceRolls.size(), 2u);
        // Throw n was queued as {n, n}, so roll 3 must show a 3; this proves the games use the
        // queue in order.
        EXPECT_EQ(player->diceGameStartData->diceRolls[0], roll);
        ASSERT_TRUE(RunAndWait(player->OnDiceRollEndComplete, [&] { player->DiceGameEnd("world_0", 1, 1); }));
        ExpectBalanceMatchesTheBackend("dice game ended");
    }
    EXPECT_EQ(CallsTo("/dicegame/start"), 1) << "every later game was the prefetched successor";
    EXPECT_EQ(CallsTo("/dicegame/end"), 6);
    ASSERT_TRUE(player->GetJackpotWon("world_0"));

    const int tokensBefore = player->GetTokensBalance();
    ASSERT_TRUE(RunAndWait(player->OnCollectJackpotComplete, [&] { player->CollectJackpot(); }));
    EXPECT_EQ(player->GetTokensBalance(), tokensBefore + player->GetWorldJackpotBonusToken("world_0"));
    EXPECT_FALSE(player->GetJackpotWon("world_0"));
    ExpectBalanceMatchesTheBackend("jackpot collected");

    bool claimed = false;
    // RunAndWait discards the success flag, so a second listener keeps it. Both have run by the
    // time the wait ends, since the condition is checked only between frames.
    auto token = player->OnClaimWatchAdDoubleTokensComplete.Add([&](bool success) { claimed = success; });
    ASSERT_TRUE(
        RunAndWait(player->OnClaimWatchAdDoubleTokensComplete, [&] { player->ClaimWatchAdDoubleTokens(); }));
    player->OnClaimWatchAdDoubleTokensComplete.Remove(token);
    EXPECT_TRUE(claimed);
    EXPECT_EQ(player->adRewards.size(), 1u);
    ExpectBalanceMatchesTheBackend("ad reward claimed");

    // The offer is created on the backend alone; the client learns of it through the fetch that
    // follows.
    Admin("POST", "/__offers/" + player->GetPlayerId(), {{"currencyId", "ROLLS"}, {"amount", 15}});
    ASSERT_TRUE(
        RunAndWait(player->OnUnclaimedOffersRetrievedComplete, [&] { player->OfferWallGetUnclaimed(); }));
    ASSERT_TRUE(player->ShouldShowOfferWallClaim());
    const int rollsBefore = player->GetRollsBalance();
    ASSERT_TRUE(
        RunAndWait(player->OnClaimOfferWallRewardsComplete, [&] { player->ClaimOfferWallRewards(); }));
    EXPECT_EQ(
        PlayerManager::GetRewardAmount(player->offerWallClaimedReward, GlobalEnums::CurrencyType::ROLLS), 15);
    // With 40 rolls before, anything from 55 up passes; the exact 15 is checked on the claimed
    // reward above.
    EXPECT_GE(player->GetRollsBalance(), rollsBefore + 15) << "a free refill may come on top";
    EXPECT_FALSE(player->ShouldShowOfferWallClaim());
    ExpectBalanceMatchesTheBackend("offer claimed");

    // The same claim sent again, as after an answer lost on the way: it credits nothing twice.
    const int rollsAfterClaim = player->GetRollsBalance();
    // This relies on the claim still being the last request: no frame has run since its event, and
    // the admin calls use their own client. The repeated answer is awaited through the same event.
    ASSERT_TRUE(RunAndWait(player->OnClaimOfferWallRewardsComplete,
                           [&] { network->MakeRequest(network->lastRequest, false); }));
    EXPECT_EQ(player->GetRollsBalance(), rollsAfterClaim);
    ExpectBalanceMatchesTheBackend("offer claim sent again");
}

}  // namespace
