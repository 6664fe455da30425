// A post-roll ad offer played through the terminal front end against the real local backend: a
// double earns the offer, the player accepts it, watches the ad to its end on the ad screen and the
// backend pays the claim once; on the next double the ad fails to play, the player is told there is
// no video, nothing is paid and the roll loop goes on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/frontend/terminal_frontend.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/reachability.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/services/ad_mediation_kit.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/store/ads_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_screen.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class PostRollAdTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Started()) << backend.Describe();
        // The ad waits on its screen for the player.
        engine::Settings::Reset({{"serverAddress", backend.Address()},
                                 {"passPhrase", "VARNELSLOCAL2026"},
                                 {"dataDir", dir / "data"},
                                 {"ads.video", "screen"}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        auto& assets = app.Extension<engine::AssetRegistry>();
        assets.SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        // The player reads the offers' and the no-ad popup's texts, as the client shows them.
        if (auto table = assets.GetData("localization/en.json")) engine::Localization::LoadJson(table->text);
        GameScenes::RegisterAll(app);
        app.LoadSceneNow(GameScenes::kStartScene);
        Advance(0.1);
        player = PlayerManager::Instance();
        ASSERT_TRUE(player && UIManager::Instance() && WorldsManager::Instance() && AdsManager::Instance());
        WorldsManager::Instance()->OnGetWorldsCatalogTemplateApiComplete.Add([this] { worldsLoaded = true; });
        player->OnDiceRollEndComplete.Add([this] { ++ends; });
        auto* ads = AdsManager::Instance();
        ads->OnPostRollAdOpportunityAcceptedAndCompleted.Add([this](const AdsManager::Rewards&) { ++completed; });
        ads->OnPostRollAdOpportunityFailed.Add([this] { ++failed; });
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& line : logLines) std::cerr << line << "\n";
        engine::Localization::Clear();
        engine::Log::SetSink({});
        engine::Log::SetEnabled(false);
        engine::HttpTransport::SetCurrent(nullptr);
        engine::ReachabilityChecker::SetCurrent(nullptr);
    }

    void Advance(double seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(200us);
        }
    }
    bool WaitFor(const std::function<bool(const std::string&)>& done, double maxSeconds = 30) {
        for (double t = 0; t < maxSeconds; t += 0.1) {
            if (done(frontend.Screen())) return true;
            Advance(0.1);
        }
        return done(frontend.Screen());
    }
    json Admin(const std::string& path, const json& body) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Post(path.c_str(), body.dump(), "application/json");
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    json AdminGet(const std::string& path) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Get(path.c_str());
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
    static bool Button(const std::string& screen, const std::string& label) { return testsupport::Tappable(screen, label + "\n"); }
    // The roll button takes a throw; the popups on the way (a late rolls-delivery offer among them)
    // are answered as a player in a hurry would.
    bool WaitForRoll() {
        return WaitFor([this](const std::string& screen) {
            if (screen.rfind("== GameplayScreen ==", 0) != 0)
                for (const char* answer : {"No thanks", "Later", "Not now", "OK"})
                    if (Button(screen, answer)) {
                        frontend.Execute(std::string("tap ") + answer);
                        return false;
                    }
            auto* session = GameplayManager::Instance();
            return Button(screen, "Roll") && session && session->state() == GameplayState::RollReady;
        });
    }
    AdMediationKit& Kit() {
        auto* plugin = PluginsManager::Instance()->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
        return plugin->Kit();
    }
    // Throws the queued double and waits for its offer.
    void ThrowForTheOffer() {
        const int before = ends;
        ASSERT_TRUE(frontend.Execute("tap Roll").ok) << frontend.Screen();
        ASSERT_TRUE(WaitFor([&](const std::string&) { return ends > before; })) << frontend.Screen();
        ASSERT_TRUE(WaitFor([](const std::string& screen) { return Button(screen, "Double") && Button(screen, "Not now"); }))
            << frontend.Screen();
    }
    int Claims(const std::string& kind) {
        const json record = AdminGet("/__ads/" + player->GetPlayerId());
        return record["counts"].value(kind, 0);
    }

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "21", "--quiet", "--ad-prompts", "1"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-post-roll-ad-terminal"};
    engine::App app;
    engine::TerminalFrontend frontend{app, [this](double s) { Advance(s); }};
    PlayerManager* player = nullptr;
    bool worldsLoaded = false;
    int ends = 0;
    int completed = 0;
    int failed = 0;
    std::vector<std::string> logLines;
};

TEST_F(PostRollAdTerminalTest, AWatchedAdIsPaidOnceAndAFailingOneLetsTheRollLoopGoOn) {
    Admin("/__dice", {{"dice", {{3, 3}, {4, 4}}}});
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "Play as guest"); })) << frontend.Screen();
    ASSERT_TRUE(frontend.Execute("tap Play as guest").ok) << frontend.Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return worldsLoaded; })) << frontend.Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend.Screen();
    const std::string uid = player->GetPlayerId();

    // A double: an offer to double what the roll paid; the ad plays on its own screen until watched.
    ThrowForTheOffer();
    const json before = AdminGet("/__players/" + uid)["balance"];
    ASSERT_TRUE(frontend.Execute("tap Double").ok) << frontend.Screen();
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Button(screen, "Watch to the end") && Button(screen, "Close"); }))
        << frontend.Screen();
    EXPECT_TRUE(AdminGet("/__ads/" + uid)["claims"].empty()) << "nothing is paid before the ad was watched";
    ASSERT_TRUE(frontend.Execute("tap Watch to the end").ok) << frontend.Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return completed == 1; })) << frontend.Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend.Screen();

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
    ASSERT_TRUE(frontend.Execute("tap Double").ok) << frontend.Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return failed == 1; })) << frontend.Screen();
    ASSERT_TRUE(WaitFor([](const std::string& screen) { return Has(screen, "No Videos Right Now"); })) << frontend.Screen();
    ASSERT_TRUE(WaitForRoll()) << frontend.Screen();
    EXPECT_FALSE(Kit().AdScreenShown());
    record = AdminGet("/__ads/" + uid);
    EXPECT_EQ(record["claims"].size(), 1u) << "the failed ad paid nothing: " << record.dump();
    EXPECT_EQ(completed, 1);
}

}  // namespace
