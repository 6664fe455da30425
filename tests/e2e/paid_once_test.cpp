// The client against the real local backend, whose faults lose the answer to a claim that pays: once
// after the backend carried it out and once before. Either way the player is paid once, the backend
// saw the claim as often as it had to, and the player sees the balance the backend holds.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "game/player/player_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

struct PaidCase {
    const char* name;
    const char* path;
    std::function<void(PlayerManager&)> claim;
    const char* fault;  // "dropAfter": the backend acted; "drop": it did not
    int claimsSeen;     // how often the backend saw the claim
    bool afterAThrow;   // a rolls delivery follows an ended dice game
};

void PrintTo(const PaidCase& c, std::ostream* os) {
    *os << c.name;
}

class PaidOnce : public testsupport::TerminalGame, public ::testing::WithParamInterface<PaidCase> {
protected:
    PaidOnce()
        : TerminalGame({.dirPrefix = "varnels-paid-once",
                        .launchInSetUp = true,
                        .frameSleep = std::chrono::milliseconds(1),
                        .verifiedNetwork = false}) {}

    ErrorPopup* ShownError() const {
        auto* ui = UIManager::Instance();
        auto* popup =
            ui ? dynamic_cast<ErrorPopup*>(ui->GetPopup(GlobalEnums::UIPopupId::ErrorPopup)) : nullptr;
        return popup && popup->gameObject()->activeSelf() ? popup : nullptr;
    }
    int Seen(const std::string& path) {
        int seen = 0;
        const json log = AdminGet("/__requests");
        for (auto& r : log["requests"]) seen += r.value("path", "") == path;
        return seen;
    }
};

TEST_P(PaidOnce, ALostAnswerToAClaimPaysOnceAndShowsTheBackendsBalance) {
    const auto& c = GetParam();
    // The player takes the guest sign-in on the landing screen.
    ASSERT_TRUE(RunUntil([&](const std::string&) { return frontend->Screen().find("Play as guest") != std::string::npos; }))
        << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap Play as guest").ok) << frontend->Screen();
    auto* player = PlayerManager::Instance();
    ASSERT_NE(player, nullptr);
    // Signed in and through the start-up chain into the first world; its session-start offer declined.
    ASSERT_TRUE(RunUntil([&](const std::string&) { return frontend->Screen().find("No thanks") != std::string::npos; }))
        << "the start-up did not reach the first world:\n"
        << frontend->Screen();
    ASSERT_TRUE(frontend->Execute("tap No thanks").ok) << frontend->Screen();
    // The first roll's tips are tapped away.
    ASSERT_TRUE(RunUntil([&](const std::string&) {
        const std::string screen = frontend->Screen();
        if (screen.find("== Tip ==") == 0 && screen.find("] OK\n") != std::string::npos) frontend->Execute("tap OK");
        return screen.find("== GameplayScreen ==") == 0;
    })) << frontend->Screen();
    const std::string uid = player->GetPlayerId();
    if (c.afterAThrow) {
        httplib::Client admin("127.0.0.1", backend.Port());
        ASSERT_TRUE(admin.Post("/__dice", R"({"dice":[[1,2]]})", "application/json"));
        ASSERT_TRUE(frontend->Execute("tap Roll").ok) << frontend->Screen();
        ASSERT_TRUE(RunUntil([&](const std::string&) {
            return Seen("/v9/dicegame/end") == 1 &&
                   std::regex_search(frontend->Screen(), std::regex(R"(\[\d+\] Roll)"));
        })) << frontend->Screen();
    }
    int before = -1;
    ASSERT_TRUE(RunUntil([&](const std::string&) {
        before = AdminGet("/__players/" + uid)["balance"].value("rolls", -1);
        return player->playerData.balance.rolls == before;
    })) << "the player sees the backend's balance before the claim";

    httplib::Client admin("127.0.0.1", backend.Port());
    ASSERT_TRUE(admin.Post("/__faults", json{{"path", c.path}, {c.fault, true}}.dump(), "application/json"));
    c.claim(*player);
    ASSERT_TRUE(RunUntil([&](const std::string&) {
        return ShownError() && ShownError()->activeType == ErrorType::InternetConnection;
    })) << "the lost answer shows the connection error";
    ShownError()->OnActionButton();
    ASSERT_TRUE(RunUntil([&](const std::string&) { return !ShownError(); }));
    // Long enough for a second claim to go out, were one to.
    RunUntil([](const std::string&) { return false; }, 2s);
    EXPECT_GE(Seen("/v1/balance/public/" + uid), 1) << "the balance is read before anything is sent again";

    const int after = AdminGet("/__players/" + uid)["balance"].value("rolls", -1);
    EXPECT_EQ(after, before + 10) << "paid once";
    EXPECT_EQ(Seen(c.path), c.claimsSeen);
    EXPECT_EQ(player->playerData.balance.rolls, after) << "the player sees the backend's balance";
    EXPECT_EQ(ShownError(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    , PaidOnce,
    ::testing::Values(PaidCase{"watchAdRollsActed", "/v1/balance/public/watchAdRolls",
                               [](PlayerManager& p) { p.ClaimAdWatchRolls(); }, "dropAfter", 1, false},
                      PaidCase{"watchAdRollsNotActed", "/v1/balance/public/watchAdRolls",
                               [](PlayerManager& p) { p.ClaimAdWatchRolls(); }, "drop", 2, false},
                      PaidCase{"rollsDeliveryActed", "/v1/adDelivery/roll",
                               [](PlayerManager& p) { p.ClaimAdWatchRollsDelivery(); }, "dropAfter", 1, true},
                      PaidCase{"rollsDeliveryNotActed", "/v1/adDelivery/roll",
                               [](PlayerManager& p) { p.ClaimAdWatchRollsDelivery(); }, "drop", 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
