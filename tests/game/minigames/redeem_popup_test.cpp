/*
 * Drives the cash-out redeem popup from a reward stored on the player, through typed addresses and
 * button calls, to the requests a fake server records. A test opens the popup, fills in both
 * address fields and calls the handlers directly, then settles the fixture so that replies and
 * popup changes can be checked. The reward's type and extra text decide which panel is current and
 * which claim is sent. Closing, hiding and answering are tested as separate paths because each
 * leaves the popup in a different state.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/input_field.h"
#include "game/competitions/tourney_records.h"
#include "tests/game/minigames/cashout_fixture.h"

namespace {

using cashouttest::CashoutFixture;
using cashouttest::json;

class RedeemPopupTest : public CashoutFixture {
protected:
    // The reward goes onto the player before the popup is shown, because the popup takes its panel
    // from that data and not from an argument. A test that needs other player state, such as a
    // missing history record, sets it before calling this.
    ATMCashoutRedeemPopups* Open(const std::string& type, int amount, const std::string& extra) {
        CashoutRewardData reward;
        reward.type = type;
        reward.amount = amount;
        reward.extraInfo = extra;
        player->cashoutRewardData = reward;
        player->miniGameId = "m-1";
        ui->ShowPopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup, true);
        Settle(1);
        return Redeem();
    }
    // Looks the panel up afresh on each call. It needs currentPopupData to hold a value, so it
    // must not be used after opening a reward that has no panel, such as "TOKENS".
    ATMCashoutRedeemPopups::PopupData& Panel() { return Redeem()->popups[*Redeem()->currentPopupData]; }
    void Type(const std::string& first, const std::string& second) {
        Panel().email->SetText(first);
        Panel().confirmEmail->SetText(second);
    }
    bool RedeemEnabled() { return Panel().redeemButton->interactable; }
    bool Shown() { return Redeem()->gameObject()->activeInHierarchy(); }
};

// One prize and where its claim must go. The type picks the address field that is kept, while the
// extra text picks the endpoint: "GIFT_CARD" with "gc-books-10" goes to the cash-out redemption,
// but with "CROWN_GIFTCARD_WINNER" it goes to the basic tournament claim.
struct RouteCase {
    const char* name;
    const char* type;
    const char* extra;
    const char* call;  // the request the redeem sends
    bool paypal;       // the address kept as the PayPal one
    bool closes;
};

class Route : public RedeemPopupTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Route, TheClaimFollowsThePrizeTagAndTheAddressGoesToItsField) {
    const RouteCase& c = GetParam();
    // Set for every row, though just the "tourney" row claims through it; the other routes must
    // work the same with a record present.
    TourneyHistoryData history;
    history.eventId = "ev-9";
    player->selectedTourneyHistoryData = history;
    ASSERT_NE(Open(c.type, 2500, c.extra), nullptr);
    Type("Winner@Example.test", "Winner@Example.test");
    // Stops here if the addresses were refused, since the checks on the request below would then
    // say nothing about the route.
    ASSERT_TRUE(RedeemEnabled());
    Redeem()->OnRedeem();
    Settle(2);
    EXPECT_TRUE(Redeem()->didRedeem);
    EXPECT_EQ(fake->CountRequests(c.call), 1u) << c.call;
    // Kept as checked: the domain in its mapped, lower-case form.
    EXPECT_EQ(player->playerCredentials.paypalInfo, c.paypal ? "Winner@example.test" : "");
    // The two fields exclude each other: the one not used by this prize must stay empty, so an
    // address can't leak from one kind of payout to the other.
    EXPECT_EQ(player->playerCredentials.playerRedeemEmail, c.paypal ? "" : "Winner@example.test");
    // Cash-out redemptions leave the popup on screen, while the competition claims close it.
    EXPECT_EQ(Shown(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, Route,
    ::testing::Values(RouteCase{"cashout", "ATM_CASH_PCT", "25", "/cashout/redemption", true, false},
                      RouteCase{"jackpot", "ATM_JACKPOT", "1", "/cashout/redemption", true, false},
                      RouteCase{"cashoutGiftCard", "GIFT_CARD", "gc-books-10", "/cashout/redemption", false, false},
                      RouteCase{"royale", "ATM_CASH_PCT", "ROYALE_JACKPOT_WINNER", "/tournament/royale/claim", true, true},
                      RouteCase{"crownCash", "ATM_CASH_PCT", "CROWN_JACKPOT_WINNER", "/tournament/basic/claim", true, true},
                      RouteCase{"crownGiftCard", "GIFT_CARD", "CROWN_GIFTCARD_WINNER", "/tournament/basic/claim", false, true},
                      RouteCase{"olderCrownGiftCardTag", "GIFT_CARD", "TOURNAMENT_GIFTCARD_WINNER",
                                "/tournament/basic/claim", false, true},
                      RouteCase{"tourney", "ATM_CASH_PCT", "TOURNEY_CASH_WINNER", "/tourney/claim", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedeemPopupTest, TheButtonWantsTwoEqualValidAddresses) {
    Open("ATM_CASH_PCT", 250, "25");
    struct Case {
        const char* first;
        const char* second;
        bool enabled;
    };
    // The pair "a" and "A" is refused because the part before the @ is compared with its case
    // kept. The doubled dot fails although both fields are equal, so equality alone is not enough.
    // The last pair shows that capitals in the domain do not make an address invalid.
    for (const Case& c : {Case{"", "", false}, Case{"a@example.test", "", false},
                          Case{"a@example.test", "A@example.test", false}, Case{"a@example.test", "b@example.test", false},
                          Case{"a..b@example.test", "a..b@example.test", false},
                          Case{"A@Example.TEST", "A@Example.TEST", true}}) {
        Type(c.first, c.second);
        EXPECT_EQ(RedeemEnabled(), c.enabled) << c.first << " / " << c.second;
    }
}

TEST_F(RedeemPopupTest, ACashoutRedemptionIsSentOnceAndConfirmedByItsAnswer) {
    Open("ATM_CASH_PCT", 250, "25");
    Type("pay@bücher.example", "pay@bücher.example");
    // The reply is set up before the redeem, so it is waiting when the request goes out.
    Answer("/cashout/redemption", {{"code", 200}});
    Redeem()->OnRedeem();
    EXPECT_FALSE(RedeemEnabled()) << "disabled while the redemption is under way";
    // A second press and a fresh address check both come while the first request is still open.
    // Neither may send again or enable the button, even though the two addresses are still valid
    // and equal.
    Redeem()->OnRedeem();
    Redeem()->CheckEmail();
    EXPECT_FALSE(RedeemEnabled());
    Settle();
    EXPECT_EQ(fake->CountRequests("/cashout/redemption"), 1u);
    // The domain "bücher.example" is sent in its ASCII form, "xn--bcher-kva.example", and the same
    // form is stored on the player below.
    EXPECT_EQ(LastBody("/cashout/redemption"),
              (json{{"uid", "p-1"}, {"miniGameId", "m-1"}, {"email", "pay@xn--bcher-kva.example"}}))
        << "what is sent is the checked, mapped form";
    EXPECT_EQ(player->playerCredentials.paypalInfo, "pay@xn--bcher-kva.example");
    EXPECT_TRUE(Panel().popupConfirmHolder->activeSelf());
    EXPECT_FALSE(Panel().popupHolder->activeSelf());
}

TEST_F(RedeemPopupTest, ARedemptionAnsweredAfterAnErrorPopupHidTheFormShowsItsConfirmation) {
    Open("ATM_CASH_PCT", 250, "25");
    Type("pay@example.test", "pay@example.test");
    Answer("/cashout/redemption", {{"code", 200}});
    Redeem()->OnRedeem();
    // The connection error hides the form while the redemption is sent again.
    ui->HidePopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup, true);
    // Without this check the later one could pass just because the popup had never been hidden.
    ASSERT_FALSE(Shown());
    Settle();
    EXPECT_EQ(fake->CountRequests("/cashout/redemption"), 1u);
    ASSERT_TRUE(Shown()) << "the answer brings the popup back";
    EXPECT_TRUE(Panel().popupConfirmHolder->activeSelf());
    EXPECT_FALSE(Panel().popupHolder->activeSelf());
}

TEST_F(RedeemPopupTest, AFormHiddenWithNothingUnderWayStaysHidden) {
    Open("ATM_CASH_PCT", 250, "25");
    ui->HidePopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup, true);
    // The completion event is raised by hand with no redemption sent, so the event alone must not
    // reopen the form.
    player->OnCollectCashoutMinigameRedeemComplete.Raise();
    Settle(1);
    EXPECT_FALSE(Shown());
}

TEST_F(RedeemPopupTest, TheFirstCloseAsksAndTheSecondGivesACompetitionPrizeUp) {
    Open("ATM_CASH_PCT", 2500, "CROWN_JACKPOT_WINNER");
    Redeem()->OnCloseButton();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Redeem()->redeemCancelPopup->activeSelf());
    // Going back from the question also resets it: the next close asks again, and it takes one
    // more to leave. That is why two closes follow here.
    Redeem()->OnUncancel();
    EXPECT_TRUE(Panel().popupHolder->activeSelf());
    Redeem()->OnCloseButton();
    Redeem()->OnCloseButton();
    Settle(1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Redeem()->didRedeem);
    EXPECT_EQ(fake->CountRequests("/claim"), 0u) << "the server is not told";
}

TEST_F(RedeemPopupTest, WithoutAPanelTheCancelDoesNothingAndTheCloseGivesUp) {
    Open("TOKENS", 25000, "");
    auto* popup = Redeem();
    // No panel matches this reward, so the cancel question has nothing to return to and a single
    // close has to be enough.
    EXPECT_FALSE(popup->currentPopupData.has_value());
    popup->OnCancel();
    EXPECT_FALSE(popup->redeemCancelPopup->activeSelf());
    popup->OnCloseButton();
    Settle(1);
    EXPECT_FALSE(Shown()) << "never a popup that cannot be left";
}

TEST_F(RedeemPopupTest, ATourneyPrizeWithoutItsHistoryRecordIsNotClaimed) {
    // Cleared before opening, so that the claim finds no record to take its event from.
    player->selectedTourneyHistoryData.reset();
    Open("ATM_CASH_PCT", 2500, "TOURNEY_CASH_WINNER");
    Type("a@example.test", "a@example.test");
    Redeem()->OnRedeem();
    Settle(2);
    EXPECT_EQ(fake->CountRequests("/tourney/claim"), 0u);
    // The popup must not count the prize as redeemed when nothing was sent.
    EXPECT_FALSE(Redeem()->didRedeem);
    EXPECT_TRUE(LogHas("no tourney history record"));
}

}  // namespace
