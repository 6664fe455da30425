// A post-roll ad offer played through the terminal front end against the real local backend: a
// double earns the offer, the player accepts it, watches the ad to its end on the ad screen and the
// backend pays the claim once; on the next double the ad fails to play, the player is told there is
// no video, nothing is paid and the roll loop goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/services/ad_mediation_kit.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/store/ads_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class PostRollAdTerminalTest : public testsupport::TerminalGame {
protected:
    PostRollAdTerminalTest()
        : TerminalGame({.backendArgs = {"--seed", "21", "--quiet", "--ad-prompts", "1"},
                        .dirPrefix = "varnels-post-roll-ad-terminal",
                        // The ad waits on its screen for the player.
                        .settings = {{"ads.video", "screen"}},
                        // The player reads the offers' and the no-ad popup's texts, as the client shows them.
                        .english = true,
                        .launchInSetUp = true,
                        // A late rolls-delivery offer among them.
                        .rollAnswers = {"No thanks", "Later", "Not now", "OK"}}) {}

    void SetUp() override {
        TerminalGame::SetUp();
        if (HasFatalFailure()) return;
        player = PlayerManager::Instance();
        ASSERT_TRUE(player && UIManager::Instance() && WorldsManager::Instance() && AdsManager::Instance());
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
        player->OnDiceRollEndComplete.Add([this] { ++ends; });
        auto* ads = AdsManager::Instance();
        ads->OnPostRollAdOpportunityAcceptedAndCompleted.Add([this](const AdsManager::Rewards&) { ++completed; });
        ads->OnPostRollAdOpportunityFailed.Add([this] { ++failed; });
    }

    static bool Button(const std::string& screen, const std::string& label) { return testsupport::Tappable(screen, label + "\n"); }
    AdMediationKit& Kit() {
        auto* plugin = PluginsManager::Instance()->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
        return plugin->Kit();
    }
    // Throws the queued double and waits for its offer.
    void ThrowForTheOffer() {
        const int before = ends;
        ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
        ASSERT_TRUE(WaitFor([&](const std::string&) { return ends > before; })) << frontend->Screen();
        ASSERT_TRUE(WaitFor([](const std::string& screen) { return Button(screen, "Double") && Button(screen, "Not now"); }))
            << frontend->Screen();
    }
    int Claims(const std::string& kind) {
        const json record = AdminGet("/__ads/" + player->GetPlayerId());
        return record["counts"].value(kind, 0);
    }

    PlayerManager* player = nullptr;
    bool worldsLoaded = false;
    int ends = 0;
    int completed = 0;
    int failed = 0;
};

TEST_F(PostRollAdTerminalTest, AWatchedAdIsPaidOnceAndAFailingOneLetsTheRollLoopGoOn) {
    Admin("/__dice", {{"dice", {{3, 3}, {4, 4}}}});
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "Play as guest"); })) << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend->Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    const std::string uid = player->GetPlayerId();

    // A double: an offer to double what the roll paid; the ad plays on its own screen until watched.
    ThrowForTheOffer();
    const json before = AdminGet("/__players/" + uid)["balance"];
    ASSERT_TRUE(frontend->Execute("tap Double").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Button(screen, "Watch to the end") && Button(screen, "Close"); }))
        << frontend->Screen();
    EXPECT_TRUE(AdminGet("/__ads/" + uid)["claims"].empty()) << "nothing is paid before the ad was watched";
    ASSERT_TRUE(frontend->Execute("tap Watch to the end").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return completed == 1; })) << frontend->Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen();

    json record = AdminGet("/__ads/" + uid);
    ASSERT_EQ(record["claims"].size(), 1u) << record.dump();
    const json& claim = record["claims"][0];
    const std::string kind = claim.value("kind", "");
    const std::string currency = claim.value("currency", "");
    EXPECT_TRUE(kind == "doubleCash" || kind == "doubleRollsBoardReward" || kind == "afterRollingDouble") << kind;
    const int paid = claim.value("amount", 0);
    EXPECT_GT(paid, 0);
    const std::string key = currency == "ATM_CASH" ? "atmCash" : currency == "TOKENS" ? "tokens" : "rolls";
    const json balance = AdminGet("/__players/" + uid)["balance"];
    EXPECT_EQ(balance.value(key, -1), before.value(key, 0) + paid) << currency;
    EXPECT_EQ(player->playerData.balance.tokens, balance.value("tokens", -1));
    EXPECT_EQ(player->playerData.balance.atmCash, balance.value("atmCash", -1));

    // The next double's ad fails to play: the player hears there is no video and rolls on.
    Kit().script.video = AdMediationKit::Video::Fails;
    ThrowForTheOffer();
    ASSERT_TRUE(frontend->Execute("tap Double").ok) << frontend->Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return failed == 1; })) << frontend->Screen();
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "No Videos Right Now"); })) << frontend->Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    EXPECT_FALSE(Kit().AdScreenShown());
    record = AdminGet("/__ads/" + uid);
    EXPECT_EQ(record["claims"].size(), 1u) << "the failed ad paid nothing: " << record.dump();
    EXPECT_EQ(completed, 1);
}

}  // namespace
