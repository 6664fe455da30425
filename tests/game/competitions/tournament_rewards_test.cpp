/*
 * Checks what the tournament prize pages show and what collecting does. A test stores the rewards,
 * and for crown pages the leaderboard and rank, then shows a page, taps collect and answers the
 * request picked by a part of its URL. Cash and gift cards lead to the redeem popup without a
 * claim being sent, while tokens, rolls and energy send one claim to the tier's address, and the
 * page closes on a good answer. Two parameterised suites cover the amounts shown and the claim
 * routes; the single tests cover pictures, empty and late answers, tracking and animation.
 */
#include "game/competitions/tournament_reward_popups.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/minigames/atm_cashout_redeem_popups.h"
#include "tests/game/competitions/tournament_pages_fixture.h"

namespace {

using TournamentType = GlobalEnums::TournamentType;
using UIPopupId = GlobalEnums::UIPopupId;

// The map sorts by code, so the rewards come out in alphabetical order whatever order a case lists
// them in: GIFT_CARD before ATM_CASH in a case still gives ATM_CASH first. A code can occur once
// per prize.
std::vector<RewardResultData> Rewards(const std::map<std::string, int>& amounts) {
    std::vector<RewardResultData> rewards;
    for (auto& [code, amount] : amounts) rewards.push_back({"TOURNAMENT", code, amount});
    return rewards;
}

class TournamentRewardsTest : public competitionstest::TournamentPagesFixture {
protected:
    void SetUp() override {
        TournamentPagesFixture::SetUp();
        ui->OnClosePopup.Add([this](UIPopupId id, bool) { closed.push_back(id); });
    }
    // Builds five entries, each with a picture URL that carries its rank, so a request tells whose
    // picture was asked for. The player's rank is stored apart from the list and may be 0 or above
    // 5 for a player without an entry.
    void Crown(int rank, const std::map<std::string, int>& amounts) {
        auto list = CrownList(5);
        for (auto& e : list) e.rewardImageUrl = "https://cdn.example/prize" + std::to_string(e.rank) + ".png";
        player->previousCrownTournamentLeaderboard = list;
        player->previousCrownTournamentLeaderboardCurrentUserRank = rank;
        player->crownTournamentRewards = Rewards(amounts);
    }
    // The group that is switched on and off is the text's grandparent, so the text needs two
    // ancestors. An unset reference gives the same answer as a hidden group, which lets one string
    // comparison check both visibility and amount.
    static std::string Group(const engine::Ref<engine::Text>& value) {
        auto* group = value ? value->transform()->parent()->parent()->gameObject() : nullptr;
        return group && group->activeInHierarchy() ? value->text() : "<hidden>";
    }
    static bool Playing(const engine::Ref<engine::Animator>& animator, const std::string& state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // Adds 1 for each sent URL that holds the tier's claim path. Answered requests still count, so
    // the number stays at 1 after the reply and reaches 2 when a later showing claims again.
    int Claims(const std::string& tier) const {
        int sent = 0;
        for (auto& url : UrlsSent()) sent += url.find("/tournament/" + tier + "/claim") != std::string::npos;
        return sent;
    }
    // The redeem popup may not exist yet, and that counts as not shown.
    bool RedeemShown() const {
        auto* redeem = ui->GetPopup(UIPopupId::ATMCashoutRedeemPopup);
        return redeem && redeem->gameObject()->activeInHierarchy();
    }
    std::vector<UIPopupId> closed;
};

// ------------------------------------------------------------------ what the crown page shows

struct ShowCase {
    const char* name;
    // Picks the animation: 1 plays FirstPlace, 2 and 3 play SecondPlace, and 7 plays neither.
    int rank;
    std::map<std::string, int> amounts;
    // The safe picture goes with either cash or a gift card. The paypal flag covers two pictures,
    // which must appear together.
    bool safe, paypal, giftCard;
    const char* cash;  // "<hidden>" when its group is hidden
    const char* tokens;
    const char* rolls;
    const char* energy;
    const char* animation;  // "" for none
};

// The fixture is a plain one shared with the TEST_F tests, so the parameter is added through
// WithParamInterface instead of TestWithParam.
class RewardShown : public TournamentRewardsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RewardShown, ThePicturesAndAmountsShowThePrizeTheCollectClaims) {
    const auto& c = GetParam();
    Crown(c.rank, c.amounts);
    auto* page = ShowPage<CrownTournamentRewardPopup>(UIPopupId::TournamentRewardsPopup, TournamentType::CROWN);
    ASSERT_NE(page, nullptr);
    Settle(1);
    EXPECT_EQ(Shown(page->safeCashRewardImage.Get()), c.safe);
    EXPECT_EQ(Shown(page->paypalSafeImage.Get()), c.paypal);
    EXPECT_EQ(Shown(page->paypalImage.Get()), c.paypal);
    EXPECT_EQ(Shown(page->giftCardImage.Get()), c.giftCard);
    // The cash text lies one level below its group and the other amounts two, so Group would look
    // at the wrong object here.
    auto* cashGroup = page->cashValueText->transform()->parent()->gameObject();
    EXPECT_EQ(cashGroup->activeInHierarchy() ? page->cashValueText->text() : "<hidden>", c.cash);
    EXPECT_EQ(Group(page->tokensValueText), c.tokens);
    EXPECT_EQ(Group(page->tollsValueText), c.rolls);
    EXPECT_EQ(Group(page->energyValueText), c.energy);
    // The shared layout must show as soon as one of the three currencies does, and hide when none
    // does, as with cash and a gift card alone.
    const bool anyCurrency = std::string(c.tokens) != "<hidden>" || std::string(c.rolls) != "<hidden>" ||
                             std::string(c.energy) != "<hidden>";
    EXPECT_EQ(Shown(page->currenciesLayout.Get()), anyCurrency);
    // An expected "" equals neither name, so such a case demands that neither state is playing.
    for (const char* state : {"FirstPlace", "SecondPlace"})
        EXPECT_EQ(Playing(page->animator, state), std::string(c.animation) == state) << state;
}

// Cash is given in cents and written without trailing zeros: 5000 gives $50 and 2550 gives $25.5.
// A gift card's amount is written as it stands, so 50 also gives $50. The case name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardShown,
    ::testing::Values(
        ShowCase{"firstWithCashAndRolls", 1, {{"ATM_CASH", 5000}, {"ROLLS", 20}}, true, true, false, "$50",
                 "<hidden>", "20", "<hidden>", "FirstPlace"},
        ShowCase{"thirdWithAGiftCardAndTokens", 3, {{"GIFT_CARD", 50}, {"TOKENS", 1000}}, true, false, true, "$50",
                 "1000", "<hidden>", "<hidden>", "SecondPlace"},
        ShowCase{"secondWithTokensOnly", 2, {{"TOKENS", 300}}, false, false, false, "<hidden>", "300", "<hidden>",
                 "<hidden>", "SecondPlace"},
        ShowCase{"centsInShortestForm", 2, {{"ATM_CASH", 2550}, {"ATM_ENERGY", 3}}, true, true, false, "$25.5",
                 "<hidden>", "<hidden>", "3", "SecondPlace"},
        // Collecting claims the cash: the page shows the cash, not the gift card.
        ShowCase{"cashAndAGiftCard", 1, {{"ATM_CASH", 2550}, {"GIFT_CARD", 25}}, true, true, false, "$25.5",
                 "<hidden>", "<hidden>", "<hidden>", "FirstPlace"},
        ShowCase{"rankOutsideTheTopThree", 7, {{"ROLLS", 5}}, false, false, false, "<hidden>", "<hidden>", "5",
                 "<hidden>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentRewardsTest, ThePrizePictureIsThatOfThePlayersOwnEntry) {
    struct Case {
        int rank;
        int fetched;  // the entry whose picture is asked for; 0 for none
    };
    // Ranks 0 and 9 have no entry among the five, so no picture may be asked for.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 0}, Case{9, 0}}) {
        // Without this the pictures requested in earlier rounds would be counted again.
        fake->ClearRequests();
        Crown(c.rank, {{"TOKENS", 1}});
        ShowPage<CrownTournamentRewardPopup>(UIPopupId::TournamentRewardsPopup, TournamentType::CROWN);
        std::vector<std::string> pictures;
        for (auto& url : UrlsSent())
            if (url.find("cdn.example") != std::string::npos) pictures.push_back(url);
        if (c.fetched == 0) {
            EXPECT_TRUE(pictures.empty()) << c.rank;
        } else {
            // Each of the five entries has a URL, so exactly one request shows that the page
            // leaves the other players' pictures alone.
            ASSERT_EQ(pictures.size(), 1u) << c.rank;
            EXPECT_NE(pictures[0].find("prize" + std::to_string(c.fetched) + ".png"), std::string::npos);
        }
        // The download ends, so the next picture is not queued behind it.
        fake->Respond("cdn.example", engine::FakeHttpTransport::Reply(404));
        ui->HidePopup(UIPopupId::TournamentRewardsPopup, false);
        Settle(3);
    }
}

// ------------------------------------------------------------------ collecting

struct ClaimCase {
    const char* name;
    TournamentType tier;
    // Chooses both the popup id and the rank: 6, outside the list of five, for the consolation
    // page and 2 for the prize page.
    bool consolation;
    std::map<std::string, int> amounts;
    const char* redeemType;  // "" when the claim goes straight to the server
    const char* redeemTag;
};

class RewardClaim : public TournamentRewardsTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(RewardClaim, CollectSendsOneClaimByTheRouteOfThePrize) {
    const auto& c = GetParam();
    Crown(c.consolation ? 6 : 2, c.amounts);
    for (auto& e : *player->previousCrownTournamentLeaderboard) e.rewardImageUrl = "";  // no picture download
    // Both tiers hold the same rewards, so the page's tier alone decides between the basic and the
    // royale claim address and the tag.
    player->crownRoyaleRewards = Rewards(c.amounts);
    const auto id = c.consolation ? UIPopupId::TournamentConsolationPopup : UIPopupId::TournamentRewardsPopup;
    // The page is taken by the type the prize pages share, which lets one body run the crown,
    // royale and consolation cases.
    auto* page = ShowPage<TournamentPrizePage>(id, c.tier);
    ASSERT_NE(page, nullptr);
    const std::string tier = c.tier == TournamentType::ROYALE ? "royale" : "basic";

    page->OnClaimBtn();
    page->OnClaimBtn();  // a second tap while the first is on its way
    Settle(2);
    // Tests the first character: an empty string starts with the terminator, which is false, and
    // goes on to the direct claim.
    if (*c.redeemType) {
        EXPECT_TRUE(RedeemShown());
        ASSERT_TRUE(player->cashoutRewardData);
        EXPECT_EQ(player->cashoutRewardData->type, c.redeemType);
        EXPECT_EQ(player->cashoutRewardData->extraInfo, c.redeemTag);
        EXPECT_EQ(Claims(tier), 0) << "the redeem popup claims once it has the address";
        return;
    }
    EXPECT_FALSE(RedeemShown());
    EXPECT_EQ(Claims(tier), 1);
    EXPECT_FALSE(page->collectButton->interactable) << "collect waits for the answer";
    EXPECT_TRUE(closed.empty());
    RespondTo("/tournament/" + tier + "/claim", R"({"code":200,"balance":{"rolls":40,"tokens":7}})");
    // Comparing the whole list also catches a page that closes twice or closes another popup with
    // it.
    EXPECT_EQ(closed, std::vector<UIPopupId>{id});
    EXPECT_EQ(player->playerData.balance.rolls, 40);
    EXPECT_EQ(Claims(tier), 1);
    EXPECT_FALSE(player->cashoutRewardData);
}

// Cash goes before a gift card: with both won, the redeem popup gets ATM_CASH_PCT and the jackpot
// tag, even with 10 cents against a card of 50. Cases with an empty redeem type expect the claim
// to go straight to the server.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardClaim,
    ::testing::Values(
        ClaimCase{"crownCash", TournamentType::CROWN, false, {{"ATM_CASH", 5000}, {"ROLLS", 20}}, "ATM_CASH_PCT",
                  "CROWN_JACKPOT_WINNER"},
        ClaimCase{"crownGiftCard", TournamentType::CROWN, false, {{"GIFT_CARD", 50}}, "GIFT_CARD",
                  "CROWN_GIFTCARD_WINNER"},
        ClaimCase{"crownCashBeforeGiftCard", TournamentType::CROWN, false, {{"GIFT_CARD", 50}, {"ATM_CASH", 10}},
                  "ATM_CASH_PCT", "CROWN_JACKPOT_WINNER"},
        ClaimCase{"crownTokens", TournamentType::CROWN, false, {{"TOKENS", 300}}, "", ""},
        ClaimCase{"royaleCash", TournamentType::ROYALE, false, {{"ATM_CASH", 25000}}, "ATM_CASH_PCT",
                  "ROYALE_JACKPOT_WINNER"},
        ClaimCase{"royaleTokens", TournamentType::ROYALE, false, {{"TOKENS", 100}}, "", ""},
        ClaimCase{"consolation", TournamentType::CROWN, true, {{"ROLLS", 15}, {"ATM_ENERGY", 2}}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentRewardsTest, AnEmptyClaimAnswerCompletesNothingAndAFreshShowingCollectsAgain) {
    Crown(2, {{"TOKENS", 300}});
    // A known balance makes it visible that the empty answer changed nothing: it must still be 5
    // afterwards.
    player->playerData.balance.rolls = 5;
    auto* page = ShowPage<CrownTournamentRewardPopup>(UIPopupId::TournamentRewardsPopup, TournamentType::CROWN);
    page->OnClaimBtn();
    RespondTo("/tournament/basic/claim", "");
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::ErrorPopup) << "the server error answers for the claim";
    EXPECT_EQ(player->playerData.balance.rolls, 5);
    ui->HidePopup(UIPopupId::ErrorPopup, false);
    // The page object is reused, so the old pointer stays good, and the new showing must enable
    // the collect button that the first tap had disabled.
    ShowPage<CrownTournamentRewardPopup>(UIPopupId::TournamentRewardsPopup, TournamentType::CROWN);
    EXPECT_TRUE(page->collectButton->interactable);
    page->OnClaimBtn();
    Settle(2);
    // The count covers both showings: one claim that failed and one that is still waiting for its
    // answer.
    EXPECT_EQ(Claims("basic"), 2);
}

TEST_F(TournamentRewardsTest, AClaimAnsweredAfterThePageClosedClosesNothing) {
    Crown(2, {{"TOKENS", 300}});
    auto* page = ShowPage<CrownTournamentRewardPopup>(UIPopupId::TournamentRewardsPopup, TournamentType::CROWN);
    page->OnClaimBtn();
    ui->HidePopup(UIPopupId::TournamentRewardsPopup, false);
    // Drops the close made by the test itself, so whatever is in the list later was caused by the
    // late answer.
    closed.clear();
    // Another popup has to be in front when the answer comes; if the old claim closed the current
    // popup, this one would vanish.
    ShowPage<CrownTournamentRewardPopup>(UIPopupId::TournamentWinnersPopup, TournamentType::CROWN);
    RespondTo("/tournament/basic/claim", R"({"code":200,"balance":{"rolls":40}})");
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::TournamentWinnersPopup);
}

TEST_F(TournamentRewardsTest, TheConsolationShowsOnlyWhatWasWonAndReportsItBeforeTheClaim) {
    // Tokens are present with amount 0, which must hide their group just as a missing reward
    // would.
    Crown(6, {{"ROLLS", 15}, {"ATM_ENERGY", 2}, {"TOKENS", 0}});
    auto* page =
        ShowPage<CrownTournamentConsolationPopup>(UIPopupId::TournamentConsolationPopup, TournamentType::CROWN);
    EXPECT_EQ(Group(page->rankedTextTokens), "<hidden>");
    EXPECT_EQ(Group(page->rankedTextRolls), "15");
    EXPECT_EQ(Group(page->rankedTextEnergy), "2");
    page->OnClaimBtn();
    // No answer is given to the claim in this test, so both events must have been tracked without
    // waiting for one.
    std::vector<std::string> collects;
    for (auto& name : TrackedNames())
        if (name == "Crown Tournament Rewards Collect") collects.push_back(name);
    EXPECT_EQ(collects.size(), 2u) << "the page's own and the player manager's";
}

TEST_F(TournamentRewardsTest, TheRoyalePageShowsItsCashAndPlaysItsAnimation) {
    // Neither a leaderboard nor a rank is set here: the royale page draws its amount, 25000 cents
    // as $250, and starts its animation from the rewards alone.
    player->crownRoyaleRewards = Rewards({{"ATM_CASH", 25000}});
    auto* page = ShowPage<RoyaleTournamentRewardPopup>(UIPopupId::TournamentRewardsPopup, TournamentType::ROYALE);
    Settle(1);
    EXPECT_EQ(Line(page->winnerCashValueText), "$250");
    EXPECT_TRUE(Playing(page->animator, "FirstPlace"));
    ui->HidePopup(UIPopupId::TournamentRewardsPopup, false);
    // Hiding the page must switch the animator off.
    EXPECT_FALSE(page->animator->enabled());
}

}  // namespace
