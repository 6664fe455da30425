// The money calls that change orders after an answer lost on its way back: the client reads the
// orders before it sends again, and sends again only when the server had not acted. An order of the
// same card to the same address placed a moment before is not taken for a lost one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/device_clock.h"
#include "engine/net/fake_http_transport.h"
#include "game/net/request_recovery.h"
#include "tests/game/player/economy_fixture.h"

namespace {

using engine::FakeHttpTransport;
using nlohmann::json;
using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;

// In seconds, like the order dates; the device clock is set to this value times 1000.
constexpr int64_t kNow = 1'800'000'000;

// A small server of the player's orders: each money call changes them once per call it acts on.
class OrderServer {
public:
    // r-0: the same card to the same address, ordered a moment ago (the device knows it).
    json giftOrders = json::array({Gift("r-0", 1, kNow - 30), Gift("r-1", 1), Gift("r-2", 6)});
    // Cash orders are found by their createdAt: 100 is the one to claim, 200 the failed one to
    // retry.
    json cashOrders = json::array({Cash(100, "REDEEMED"), Cash(200, "FAILED")});
    // An order costs 1000 and a refund returns 1000, so the balance ends at 2000 or 4000 if the
    // call was carried out once.
    int tokens = 3000;
    std::map<std::string, int> acted;  // by call path

    // Orders are a day old unless told otherwise, which leaves r-0 and a newly placed r-new as the
    // recent ones. The reward and the address are the same throughout, so these cannot tell two
    // orders apart.
    static json Gift(const std::string& ref, int status, int64_t placed = kNow - 86400) {
        return {{"rewardId", "gc-1"},      {"externalRefId", ref}, {"email", "ann@example.test"},
                {"status", status},        {"tokenPrice", 1000},   {"redeemDateTimestamp", placed},
                {"rewardName", "Book card"}, {"credentials", {{"Card number", "4111"}}}};
    }
    static json Cash(int64_t createdAt, const std::string& status) {
        return {{"uid", "p-1"}, {"createdAt", createdAt}, {"amount", 500}, {"status", status}, {"orderNumber", 7}};
    }

    // Points into giftOrders, so the result holds until the array grows. It is null for an unknown
    // reference, and Act uses it unchecked: a case has to name an order from the list above.
    json* GiftOrder(const std::string& ref) {
        for (auto& order : giftOrders)
            if (order["externalRefId"] == ref) return &order;
        return nullptr;
    }
    json* CashOrder(int64_t createdAt) {
        for (auto& order : cashOrders)
            if (order["createdAt"] == createdAt) return &order;
        return nullptr;
    }

    // Carries the call out and answers it as the backend would.
    json Act(const std::string& path, const json& body) {
        // Counted before anything else, so a call whose answer is dropped afterwards still counts
        // as carried out.
        ++acted[path];
        const json card = {{"expirationDate", kNow + 3600}, {"cardHolderStatus", 2},
                           {"collectedPiecesSet", {1, 2, 3, 4, 5, 6}}};
        if (path == "/reward/order") {
            tokens -= 1000;
            // Same reward and address as r-0, but placed at kNow. When the server acted, the
            // client has to recognise this one as its lost order; when it had not, r-0 alone is
            // there and must not pass for it.
            json order = Gift("r-new", 0);
            order["email"] = body.value("email", "");
            order["redeemDateTimestamp"] = kNow;
            giftOrders.push_back(order);
            return {{"code", 200}, {"order", order}, {"balance", {{"tokens", tokens}}}, {"cardPuzzle", card}};
        }
        if (path == "/reward/order/claim") {
            auto* order = GiftOrder(body.value("externalRefId", ""));
            (*order)["status"] = 2;
            return {{"code", 200}, {"order", *order}, {"dto", card}};
        }
        if (path == "/reward/order/refund") {
            auto* order = GiftOrder(body.value("externalRefId", ""));
            (*order)["status"] = 5;
            tokens += 1000;
            return {{"code", 200}, {"order", *order}, {"balance", {{"tokens", tokens}}}, {"cardPuzzle", card}};
        }
        // Whatever is left is a PayPal call: a claim turns the order to CLAIMED and a retry to
        // REQUESTED. Their answer carries no order, so the client learns the new state by reading
        // the orders.
        auto* order = CashOrder(body.value("createdAt", int64_t{0}));
        (*order)["status"] = path == "/cashout/claim" ? "CLAIMED" : "REQUESTED";
        return {{"code", 200}};
    }
};

struct ResendCase {
    const char* name;
    const char* path;
    // Decides what the first send does before its answer is dropped: true changes the orders,
    // false leaves them untouched.
    bool serverActed;  // before the answer was lost
    std::function<void(PlayerManager&)> call;
};

void PrintTo(const ResendCase& c, std::ostream* os) { *os << c.name; }

// Routes the client's requests to an OrderServer and loses the answer to the first send of the
// call under test. Later sends of that call are carried out and answered, so a needless one shows
// up as a second entry in acted.
class MoneyResend : public testsupport::EconomyFixture, public ::testing::WithParamInterface<ResendCase> {
protected:
    void SetUp() override {
        // Set ahead of the base fixture, so whatever that sets up already runs at kNow.
        engine::DeviceClock::Set(kNow * 1000);
        EconomyFixture::SetUp();
        AddBareScreen(UIScreenId::OrderHistory);
        AddBareScreen(UIScreenId::OrderDetail);
        // The address the server's orders carry, so r-0 matches the new order in both reward and
        // address.
        player->playerCredentials.playerRedeemEmail = "ann@example.test";
        // What the device saw of the orders before this one.
        player->giftCardOrderHistoryList = std::vector<Order>(1);
        // The device already knows r-0. That knowledge is what lets the client tell it from an
        // order placed by the lost call.
        engine::ReadInto(player->giftCardOrderHistoryList->front(), server_.giftOrders[0]);
        fake->SetHandler([this](const engine::HttpRequest& request) -> std::optional<engine::HttpResponse> {
            // Cuts the address down to the part after the version, keeping its slash: at + 3 skips
            // "/v1". The comparisons below are exact, so "/reward/order" does not catch
            // "/reward/order/claim" or the list "/reward/order/p-1".
            const auto at = request.url.find("/v1/");
            const std::string path = at == std::string::npos ? request.url : request.url.substr(at + 3);
            const json body = json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
            // The count goes up only for the path under test, because the left side is checked
            // first. Send 1 is dropped here; send 2 makes the condition false and is answered by
            // the next line.
            if (path == GetParam().path && ++sends_ == 1) {
                if (GetParam().serverActed) server_.Act(path, body);
                return FakeHttpTransport::Dropped();
            }
            if (path == GetParam().path) return Reply(server_.Act(path, body));
            if (path == "/reward/order/p-1")
                return Reply({{"code", 200}, {"orders", server_.giftOrders}, {"cashOrders", server_.cashOrders}});
            // Reads the tokens at the time of the request, so a balance fetched after a lost
            // answer already includes what the server did.
            if (path.rfind("/balance/public/", 0) == 0)
                return Reply({{"code", 12000}, {"balance", {{"tokens", server_.tokens}}}});
            return Reply({{"code", 200}});
        });
    }
    // The clock is global, so it is given back to the system once the base fixture is done with
    // it.
    void TearDown() override {
        EconomyFixture::TearDown();
        engine::DeviceClock::UseSystemClock();
    }
    static engine::HttpResponse Reply(const json& body) { return FakeHttpTransport::Reply(200, body.dump()); }

    OrderServer server_;
    int sends_ = 0;
};

TEST_P(MoneyResend, ReadsTheOrdersAndSendsAgainOnlyWhenTheServerHadNotActed) {
    const auto& c = GetParam();
    c.call(*player);
    // The lost answer must first surface as the connection error popup. The null check comes first
    // because the popup may not be up in the early frames.
    ASSERT_TRUE(app.RunUntil(
        [&] { return ShownErrorPopup() && ShownErrorPopup()->activeType == ErrorType::InternetConnection; }, 10));
    // The player's tap on the popup starts the recovery: the orders are read, and the call is sent
    // again if they show no change.
    ShownErrorPopup()->OnActionButton();
    app.RunFrames(500);  // the connection check, the pause before a re-send, the answers

    // One in both kinds of case: either the first send acted and none followed, or it did not and
    // the second one acted.
    EXPECT_EQ(server_.acted[c.path], 1) << "carried out once";
    EXPECT_EQ(sends_, c.serverActed ? 1 : 2);
    EXPECT_GE(fake->CountRequests("/reward/order/p-1"), 1u) << "the orders were read first";
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    // Nothing may stay waiting for the player, and the in-flight marks below must be lifted, or
    // the same order could not be redeemed or claimed again.
    EXPECT_TRUE(RequestRecovery::Current()->AwaitingPlayer().Empty());
    EXPECT_FALSE(player->IsRedeemInFlight());
    EXPECT_FALSE(player->IsClaimInFlight("r-1"));
    EXPECT_FALSE(player->IsPayPalClaimInFlight(100));
    // The player ends where the answer would have taken them.
    const std::string path = c.path;
    if (path == "/reward/order") {
        EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::OrderHistory);
        EXPECT_EQ(player->GetTokensBalance(), 2000);
    } else if (path == "/reward/order/claim") {
        EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::OrderDetail);
        // The order reaches the detail screen with its credentials, although the answer that first
        // carried them may have been lost.
        ASSERT_TRUE(player->selectedGiftCardOrderItemData);
        EXPECT_EQ(player->selectedGiftCardOrderItemData->credentials.at("Card number"), "4111");
    } else if (path == "/reward/order/refund") {
        EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::OrderRefundedPopup);
        EXPECT_EQ(player->GetTokensBalance(), 4000);
    }
}

// Each call comes twice, once acted on and once not. The ids fit the server's lists: r-1 has
// status 1 and is claimed, r-2 has status 6 and is refunded, cash order 100 is claimed and 200
// retried.
INSTANTIATE_TEST_SUITE_P(
    Calls, MoneyResend,
    ::testing::Values(
        ResendCase{"orderActed", "/reward/order", true, [](PlayerManager& p) { p.RedeemReward("gc-1"); }},
        ResendCase{"orderNotActed", "/reward/order", false, [](PlayerManager& p) { p.RedeemReward("gc-1"); }},
        ResendCase{"claimActed", "/reward/order/claim", true, [](PlayerManager& p) { p.ClaimReward("r-1"); }},
        ResendCase{"claimNotActed", "/reward/order/claim", false, [](PlayerManager& p) { p.ClaimReward("r-1"); }},
        ResendCase{"refundActed", "/reward/order/refund", true, [](PlayerManager& p) { p.RefundReward("r-2"); }},
        ResendCase{"refundNotActed", "/reward/order/refund", false, [](PlayerManager& p) { p.RefundReward("r-2"); }},
        ResendCase{"payPalClaimActed", "/cashout/claim", true, [](PlayerManager& p) { p.PayPalClaim(100); }},
        ResendCase{"payPalClaimNotActed", "/cashout/claim", false, [](PlayerManager& p) { p.PayPalClaim(100); }},
        ResendCase{"payPalRetryActed", "/cashout/retry", true, [](PlayerManager& p) { p.PayPalRetry(200); }},
        ResendCase{"payPalRetryNotActed", "/cashout/retry", false, [](PlayerManager& p) { p.PayPalRetry(200); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
