// Redeeming a gift card against the real local backend, through the terminal front end: a player
// with tokens and a complete membership card orders a gift card, sees it in the order history,
// claims it and reads its number on the order's page; and an order whose answer is lost after the
// server placed it is placed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "tests/support/terminal_game.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class RewardsTerminal : public testsupport::TerminalGame {
protected:
    RewardsTerminal()
        : TerminalGame({.backendArgs = {"--seed", "5", "--quiet"},
                        .dirPrefix = "varnels-e2e-rewards",
                        // The built-in remote configuration hides the rewards from version 1.
                        .settings = {{"versionCode", "2"}},
                        // The session-start offers declined.
                        .rollAnswers = {"Later", "No thanks"}}) {}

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
