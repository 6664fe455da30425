// Buying rolls against the real local backend, through the terminal front end: a player out of
// rolls buys a pack on the purchase sheet and throws again; and a client that dies after the
// server has the receipt but before it confirmed the purchase to the store (or before the
// validation got through at all) is started again on the same data: the pack is credited once.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/store/iap_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kSmallKeepPlaying = "pellory.varnels.prod.keepplayingsmall";  // 50 rolls, $0.99
constexpr const char* kSmallBall = "pellory.varnels.prod.storesmallball";           // 100 rolls, $1.99

class PurchaseTerminal : public testsupport::TerminalGame {
protected:
    PurchaseTerminal()
        : TerminalGame({.backendArgs = {"--seed", "5", "--quiet"},
                        .dirPrefix = "varnels-e2e-purchase",
                        // The session-start offers declined.
                        .rollAnswers = {"Later", "No thanks", "OK"}}) {}

    json Purchases() { return AdminGet("/__purchases/" + uid)["purchases"]; }
    int ServerRolls() { return AdminGet("/__players/" + uid)["balance"]["rolls"]; }
    // The validation requests the backend has received, and how many it has answered.
    std::pair<int, int> Validations() {
        int received = 0, answered = 0;
        const json log = AdminGet("/__requests");
        if (!log.contains("requests")) return {0, 0};
        for (const auto& r : log["requests"])
            if (r.value("path", std::string()) == "/v1/iap/purchase/validate") {
                ++received;
                answered += r.value("status", 0) != 0 || !r.value("fault", std::string()).empty();
            }
        return {received, answered};
    }
    size_t PendingOnDevice() {
        return IAPManager::Instance() ? IAPManager::Instance()->Kit().PendingPurchases().size() : 0;
    }
};

TEST_F(PurchaseTerminal, APlayerOutOfRollsBuysAPackOnThePurchaseSheetAndThrowsAgain) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(SignInAndPlay());
    // The last roll: the server has one left. What the dice break may pay rolls back, so the
    // player throws until none is left.
    AdminPost("/__players/" + uid, {{"balance", {{"rolls", 1}}}});
    bool outOfRolls = false;
    for (int throws = 0; throws < 10 && !outOfRolls; ++throws) {
        Tap("Roll");
        ASSERT_TRUE(WaitFor([&](const std::string& screen) {
            outOfRolls = screen.find("== KeepPlayingIapPopup ==") != std::string::npos;
            auto* session = GameplayManager::Instance();
            return outOfRolls || (screen.rfind("== GameplayScreen ==", 0) == 0 &&
                                  testsupport::Tappable(screen, "Roll\n") && session &&
                                  session->state() == GameplayState::RollReady);
        })) << frontend->Screen();
    }
    ASSERT_TRUE(outOfRolls) << frontend->Screen();
    ASSERT_TRUE(WaitForScreen("50 rolls $0.99")) << frontend->Screen();
    EXPECT_EQ(PlayerManager::Instance()->GetRollsBalance(), 0);
    Tap("$0.99");
    ASSERT_TRUE(WaitForScreen("== PurchaseSheet ==")) << frontend->Screen();
    const std::string sheet = frontend->Screen();
    EXPECT_NE(sheet.find("50 Rolls"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("USD 0.99"), std::string::npos) << sheet;
    EXPECT_TRUE(Purchases().empty()) << "nothing is paid before the player confirms";
    Tap("Confirm");
    ASSERT_TRUE(WaitForScreen("Success!")) << frontend->Screen();
    EXPECT_NE(frontend->Screen().find("Thank you for your purchase."), std::string::npos);
    Tap("Continue");
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    EXPECT_NE(frontend->Screen().find("Rolls 50"), std::string::npos) << frontend->Screen();
    Tap("Roll");
    ASSERT_TRUE(WaitForRoll()) << frontend->Screen();
    // One roll spent, and what the dice broke paid; the client shows the server's balance.
    const int rolls = ServerRolls();
    EXPECT_GE(rolls, 49);
    EXPECT_NE(frontend->Screen().find("Rolls " + std::to_string(rolls) + " "), std::string::npos)
        << frontend->Screen();

    const json purchases = Purchases();
    ASSERT_EQ(purchases.size(), 1u) << purchases;
    EXPECT_EQ(purchases[0]["productId"], kSmallKeepPlaying);
    EXPECT_EQ(purchases[0]["rolls"], 50);
    EXPECT_EQ(PendingOnDevice(), 0u) << "confirmed to the store";
    for (const auto& line : logLines) EXPECT_EQ(line.find("eyJ"), std::string::npos) << "a receipt in the log";
}

struct KillCase {
    const char* name;
    json fault;           // on the validation, while the client dies
    bool creditedBefore;  // the server has credited it by the time the client is started again
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledMidPurchase : public PurchaseTerminal, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledMidPurchase, TheNextStartCreditsThePackOnceAndLosesNothing) {
    const auto& c = GetParam();
    Launch();
    ASSERT_NO_FATAL_FAILURE(SignInAndPlay());
    const int before = ServerRolls();
    Tap("Store");
    ASSERT_TRUE(WaitForScreen("== InstantRollsScreen ==")) << frontend->Screen();
    ASSERT_TRUE(WaitForScreen("100 rolls $1.99")) << frontend->Screen();
    Tap("100 rolls $1.99");
    ASSERT_TRUE(WaitForScreen("== PurchaseSheet ==")) << frontend->Screen();
    json fault = c.fault;
    fault["path"] = "/v1/iap/purchase/validate";
    AdminPost("/__faults", fault);
    Tap("Confirm");
    ASSERT_TRUE(WaitFor([this](const std::string&) { return Validations().first == 1; })) << frontend->Screen();
    EXPECT_EQ(PendingOnDevice(), 1u);
    Kill();

    // The server finishes what it was doing while the client is gone.
    for (int i = 0; i < 100 && Validations().second < 1; ++i) std::this_thread::sleep_for(100ms);
    ASSERT_EQ(Validations().second, 1);
    EXPECT_EQ(ServerRolls(), c.creditedBefore ? before + 100 : before);

    Launch();
    // The guest signs in again: the same account, from the saved login.
    ASSERT_TRUE(WaitForScreen("Play as guest")) << frontend->Screen();
    Tap("Play as guest");
    // Delivered again as soon as the store has started, before the player can buy anything.
    ASSERT_TRUE(WaitFor([this](const std::string&) { return Validations().first == 2; }, 60)) << frontend->Screen();
    ASSERT_TRUE(WaitFor([this](const std::string&) { return PendingOnDevice() == 0; })) << "confirmed this time";
    ASSERT_TRUE(WaitForRoll(60)) << frontend->Screen();

    const json purchases = Purchases();
    ASSERT_EQ(purchases.size(), 1u) << purchases;
    EXPECT_EQ(purchases[0]["productId"], kSmallBall);
    EXPECT_EQ(ServerRolls(), before + 100) << "credited once";
    EXPECT_EQ(PlayerManager::Instance()->GetPlayerId(), uid);
    EXPECT_EQ(PlayerManager::Instance()->GetRollsBalance(), before + 100);

    // A third start has nothing left to deliver.
    Kill();
    Launch();
    ASSERT_TRUE(WaitForScreen("Play as guest")) << frontend->Screen();
    Tap("Play as guest");
    ASSERT_TRUE(WaitForRoll(60)) << frontend->Screen();
    EXPECT_EQ(PlayerManager::Instance()->GetPlayerId(), uid);
    EXPECT_EQ(Validations().first, 2);
    EXPECT_EQ(ServerRolls(), before + 100);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, KilledMidPurchase,
    ::testing::Values(KillCase{"afterTheServerHadTheReceipt", {{"delayMs", 3000}}, true},
                      KillCase{"beforeTheValidationGotThrough", {{"drop", true}}, false}));

}  // namespace
