// Redeeming a gift card against the real local backend, through the terminal front end: a player
// with tokens and a complete membership card orders a gift card, sees it in the order history,
// claims it and reads its number on the order's page; and an order whose answer is lost after the
// server placed it is placed once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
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
#include "tests/support/backend_process.h"
#include "tests/support/terminal_screen.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class RewardsTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Started()) << backend.Describe();
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine::ReachabilityChecker::SetCurrent(
            std::make_shared<engine::SettableReachability>(engine::NetworkStatus::NetVerified));
        std::ifstream table(std::string(VARNELS_SOURCE_DIR) + "/data/localization/en.json");
        std::stringstream text;
        text << table.rdbuf();
        engine::Localization::LoadJson(text.str());
    }

    void TearDown() override {
        Kill();
        if (HasFailure())
            for (const auto& line : logLines) std::cerr << line << "\n";
        engine::Log::SetSink({});
        engine::Log::SetEnabled(false);
        engine::Localization::Clear();
        engine::ReachabilityChecker::SetCurrent(nullptr);
    }

    // A launch of the client on the test's data directory (a new one, the first time).
    void Launch() {
        engine::Settings::Reset({{"serverAddress", backend.Address()},
                                 {"passPhrase", "VARNELSLOCAL2026"},
                                 {"dataDir", dir / "data"},
                                 // The built-in remote configuration hides the rewards from version 1.
                                 {"versionCode", "2"}});
        engine::HttpTransport::SetCurrent(std::make_shared<engine::CurlHttpTransport>());
        app = std::make_unique<engine::App>();
        frontend = std::make_unique<engine::TerminalFrontend>(*app, [this](double s) { Advance(s); });
        app->Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        GameScenes::RegisterAll(*app);
        app->LoadSceneNow(GameScenes::kStartScene);
        Advance(0.1);
    }

    // The client stops where it is: no frame runs after this, nothing is saved on the way out.
    void Kill() {
        frontend.reset();
        app.reset();
        engine::HttpTransport::SetCurrent(nullptr);
    }

    void Advance(double seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            app->RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(200us);
        }
    }
    bool WaitFor(const std::function<bool(const std::string&)>& done, double maxSeconds = 30) {
        for (double t = 0; t < maxSeconds; t += 0.1) {
            if (done(frontend->Screen())) return true;
            Advance(0.1);
        }
        return done(frontend->Screen());
    }
    bool WaitForScreen(const std::string& text, double maxSeconds = 30) {
        return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, maxSeconds);
    }
    void Tap(const std::string& label) {
        const bool byNumber = !label.empty() && std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!byNumber) {
            EXPECT_TRUE(WaitFor([&](const std::string& screen) { return testsupport::Tappable(screen, label); }))
                << "no \"" << label << "\" to tap on:\n" << frontend->Screen();
        }
        auto result = frontend->Execute("tap " + label);
        ASSERT_TRUE(result.ok) << result.message << "\n" << frontend->Screen();
    }
    // Until the next throw may be made, declining the session-start offers on the way.
    bool WaitForRoll(double maxSeconds = 30) {
        return WaitFor(
            [this](const std::string& screen) {
                for (const char* answer : {"Later", "No thanks"})
                    if (screen.rfind("== GameplayScreen ==", 0) != 0 &&
                        screen.find("] " + std::string(answer) + "\n") != std::string::npos) {
                        frontend->Execute(std::string("tap ") + answer);
                        return false;
                    }
                auto* session = GameplayManager::Instance();
                return testsupport::Tappable(screen, "Roll\n") && session &&
                       session->state() == GameplayState::RollReady;
            },
            maxSeconds);
    }

    json AdminGet(const std::string& path) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Get(path.c_str());
        return result ? json::parse(result->body, nullptr, false) : json();
    }
    void AdminPost(const std::string& path, const json& body) {
        httplib::Client client("127.0.0.1", backend.Port());
        auto result = client.Post(path.c_str(), body.dump(), "application/json");
        ASSERT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    }
    // The number the screen gives the element with exactly this label; empty when none has it.
    std::string NumberOf(const std::string& label) {
        std::istringstream lines(frontend->Screen());
        for (std::string line; std::getline(lines, line);) {
            const auto open = line.find('[');
            const auto close = line.find("] ", open);
            if (open != std::string::npos && close != std::string::npos && line.substr(close + 2) == label)
                return line.substr(open + 1, close - open - 1);
        }
        return {};
    }
    json Orders() { return AdminGet("/__players/" + uid + "/orders"); }
    int ServerTokens() { return AdminGet("/__players/" + uid)["balance"]["tokens"]; }
    int GiftOrdersOnServer() {
        const json orders = Orders();
        return orders.contains("orders") ? static_cast<int>(orders["orders"].size()) : -1;
    }

    // The player holds 3000 tokens and a complete card valid for an hour; the client learns both
    // as it would (the balance and the card calls).
    void GiveTokensAndCard() {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        AdminPost("/__players/" + uid, {{"balance", {{"tokens", 3000}}}});
        AdminPost("/__players/" + uid + "/card",
                  {{"cardHolderStatus", 2}, {"collectedPiecesSet", {1, 2, 3, 4, 5, 6}}, {"expirationDate", now + 3600}});
        auto* player = PlayerManager::Instance();
        player->GetBalance();
        player->GetMembershipCard();
        ASSERT_TRUE(WaitFor([player](const std::string&) {
            return player->GetTokensBalance() == 3000 && player->HasValidMembershipCardComplete();
        }));
    }

    // From the gameplay screen through the catalogue, the redeem screen, the address and the
    // confirmation, up to the Confirm tap.
    void RedeemBookCard() {
        Tap("Tokens");
        ASSERT_TRUE(WaitForScreen("== RewardsScreen ==")) << frontend->Screen();
        ASSERT_TRUE(WaitForScreen("$10")) << frontend->Screen();
        Tap("$10");
        ASSERT_TRUE(WaitForScreen("== RewardRedeemScreen ==")) << frontend->Screen();
        ASSERT_TRUE(WaitForScreen("] Redeem")) << frontend->Screen();
        Tap("Redeem");
        ASSERT_TRUE(WaitForScreen("== OrderDetailRedeemPopup ==")) << frontend->Screen();
        for (const char* field : {"E-mail address", "E-mail address again"}) {
            const std::string number = NumberOf(std::string("input (") + field + ")");
            ASSERT_FALSE(number.empty()) << field << "\n" << frontend->Screen();
            auto typed = frontend->Execute("type " + number + " ann@example.test");
            ASSERT_TRUE(typed.ok) << typed.message << "\n" << frontend->Screen();
        }
        ASSERT_TRUE(WaitForScreen("All ok!")) << frontend->Screen();
        Tap("Continue");
        ASSERT_TRUE(WaitForScreen("== RewardRedeemConfirmPopup ==")) << frontend->Screen();
        ASSERT_TRUE(WaitForScreen("Your tokens: 3000")) << frontend->Screen();
        const std::string toggle = NumberOf("( ) I confirm this order");
        ASSERT_FALSE(toggle.empty()) << frontend->Screen();
        Tap(toggle);
        ASSERT_TRUE(WaitForScreen("(x) I confirm this order")) << frontend->Screen();
    }

    // A new guest in the first world, ready to throw.
    void SignInAndPlay() {
        ASSERT_TRUE(WaitForScreen("Play as guest")) << frontend->Screen();
        Tap("Play as guest");
        ASSERT_TRUE(WaitForRoll(60)) << frontend->Screen();
        uid = PlayerManager::Instance()->GetPlayerId();
        ASSERT_FALSE(uid.empty());
    }

    testsupport::BackendProcess backend{[] {
        testsupport::BackendOptions options;
        options.args = {"--seed", "5", "--quiet"};
        return options;
    }()};
    testsupport::TempDir dir{"varnels-e2e-rewards"};
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::TerminalFrontend> frontend;
    std::string uid;
    std::vector<std::string> logLines;
};

TEST_F(RewardsTerminal, APlayerRedeemsAGiftCardSeesItClaimsItAndReadsItsNumber) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(SignInAndPlay());
    ASSERT_NO_FATAL_FAILURE(GiveTokensAndCard());
    ASSERT_NO_FATAL_FAILURE(RedeemBookCard());
    Tap("Confirm");
    ASSERT_TRUE(WaitForScreen("== OrderHistoryScreen ==")) << frontend->Screen();
    ASSERT_TRUE(WaitForScreen("Book Store $10")) << frontend->Screen();
    EXPECT_EQ(ServerTokens(), 2000);
    EXPECT_EQ(PlayerManager::Instance()->GetTokensBalance(), 2000);

    // Delivered by the server at this history read: the row offers its claim. The rate-us offer
    // that follows a redemption is closed first.
    ASSERT_TRUE(WaitForScreen("Book Store $10 Claim")) << frontend->Screen();
    if (frontend->Screen().find("== RateUsPopup ==") != std::string::npos) Tap("Close");
    ASSERT_TRUE(WaitForScreen("] Book Store $10 Claim")) << frontend->Screen();
    Tap("Book Store $10 Claim");
    ASSERT_TRUE(WaitForScreen("== OrderDetailScreen ==")) << frontend->Screen();
    const json orders = Orders();
    ASSERT_EQ(orders["orders"].size(), 1u) << orders.dump();
    const json& order = orders["orders"][0];
    EXPECT_EQ(order["status"], 2) << "claimed";
    const std::string number = order["credentials"]["Card number"];
    const std::string pin = order["credentials"]["PIN"];
    ASSERT_TRUE(WaitForScreen("Card number " + number)) << frontend->Screen();
    EXPECT_NE(frontend->Screen().find("PIN " + pin), std::string::npos) << frontend->Screen();
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find(number), std::string::npos) << "a card number in the log: " << line;
        EXPECT_EQ(line.find("ann@example.test"), std::string::npos) << "an address in the log: " << line;
    }

    Tap("Back");
    ASSERT_TRUE(WaitForScreen("== OrderHistoryScreen ==")) << frontend->Screen();
    EXPECT_EQ(GiftOrdersOnServer(), 1);
    EXPECT_EQ(ServerTokens(), 2000) << "the tokens were taken once";
}

TEST_F(RewardsTerminal, AnOrderWhoseAnswerIsLostAfterTheServerPlacedItIsPlacedOnce) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(SignInAndPlay());
    ASSERT_NO_FATAL_FAILURE(GiveTokensAndCard());
    ASSERT_NO_FATAL_FAILURE(RedeemBookCard());
    AdminPost("/__faults", {{"path", "/v1/reward/order"}, {"method", "POST"}, {"dropAfter", true}});
    Tap("Confirm");
    ASSERT_TRUE(WaitForScreen("] Try Again")) << frontend->Screen();
    EXPECT_EQ(GiftOrdersOnServer(), 1) << "the server placed it";
    Tap("Try Again");
    ASSERT_TRUE(WaitForScreen("== OrderHistoryScreen ==")) << frontend->Screen();
    ASSERT_TRUE(WaitForScreen("Book Store $10")) << frontend->Screen();
    Advance(5);  // time for a re-send, were one to go out
    EXPECT_EQ(GiftOrdersOnServer(), 1);
    EXPECT_EQ(ServerTokens(), 2000) << "the tokens were taken once";
    ASSERT_TRUE(WaitFor([](const std::string&) { return PlayerManager::Instance()->GetTokensBalance() == 2000; }))
        << "the balance is read again";
    int orderPosts = 0;
    const json log = AdminGet("/__requests");
    for (const auto& r : log["requests"])
        orderPosts += r.value("method", "") == "POST" && r.value("path", "") == "/v1/reward/order";
    EXPECT_EQ(orderPosts, 1) << "not sent again";
}

}  // namespace
