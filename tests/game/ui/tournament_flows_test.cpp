/*
 * Plays the two popup sequences that follow a tournament, the results after a reset and the claim
 * of a tourney prize, by closing popups as a player would and noting what comes next. The results
 * flow goes from royale to crown, with rewards or a consolation after the results, and a cash
 * prize adds a redeem popup and a PayPal order. Tests fill the player manager first, start a flow,
 * then press close buttons or raise the claim events by hand. The flow's started flag and the
 * counters of its end event tell whether it is waiting, over, or ended twice.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/fake_http_transport.h"
#include "game/competitions/tournament_popup.h"
#include "game/minigames/atm_cashout_redeem_popups.h"
#include "game/store/order_detail_paypal_popup.h"
#include "game/ui/error_popup.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;
using engine::FakeHttpTransport;
using TournamentType = GlobalEnums::TournamentType;

// A popup as the player sees it: its id and, for a tournament popup, its page.
struct Seen {
    UIPopupId id;
    // Stays NONE for a popup that is not a tournament one, so
    // Seen{UIPopupId::ATMCashoutRedeemPopup} can be compared without naming a page.
    TournamentType page = TournamentType::NONE;
    bool operator==(const Seen&) const = default;
};
// gtest finds this by argument lookup and uses it in failure messages, so a mismatch shows the
// names of the popup and page.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << engine::EnumToName(s.id) << "/" << engine::EnumToName(s.page);
}

// Makes one reward per code, with 2500 as the amount for ATM_CASH and 10 for the rest. An empty
// list gives an empty vector, which is not the same as the player having no rewards set.
std::vector<RewardResultData> Rewards(std::vector<std::string> codes) {
    std::vector<RewardResultData> rewards;
    for (auto& code : codes) rewards.push_back({"prize", code, code == "ATM_CASH" ? 2500 : 10});
    return rewards;
}

class TournamentFlowsTest : public UIFixture {
protected:
    void SetUp() override {
        // The base has to run first: it provides the ui and player objects that the following
        // lines use.
        UIFixture::SetUp();
        FinishTutorial();
        SignIn();
        player->freeDailyRolls.reset();
        // The end events are counted rather than flagged, so a test can tell a flow that ended
        // once from one that ended twice.
        ui->OnTournamentResetUIFlowComplete.Add([this] { ++resultsEnded; });
        ui->OnTourneyClaimRewardUIFlowComplete.Add([this] { ++claimsEnded; });
        // The flows' ends move the session start on; here it is over already, as after its first run.
        if (!DuringSessionStart()) ui->BeginSessionStartSequence(nullptr);
    }
    // SetUp asks this once the object is fully built, so an override takes effect. A fixture that
    // answers true must begin the session start itself, after it has set up its prizes.
    virtual bool DuringSessionStart() const { return false; }
    // The leaderboard holds one blank entry, since the tests need it to be there and not its
    // contents. An empty reward list leaves the player's earlier crown rewards as they were, so a
    // test that calls this twice must reset them itself.
    void Crown(int rank, std::vector<std::string> rewards) {
        player->previousCrownTournamentLeaderboard = std::vector<CrownTournamentLeaderboardEntryData>(1);
        player->previousCrownTournamentLeaderboardCurrentUserRank = rank;
        if (!rewards.empty()) player->crownTournamentRewards = Rewards(std::move(rewards));
    }
    void Royale(int rank, std::vector<std::string> rewards) {
        player->previousCrownRoyaleLeaderboard = std::vector<CrownRoyaleLeaderboardEntryData>(1);
        // The royale rank is a field of the user's own entry, so the optional has to be filled
        // before the rank can be written.
        player->previousCrownRoyaleLeaderboardCurrentUser = CrownRoyaleLeaderboardEntryData{};
        player->previousCrownRoyaleLeaderboardCurrentUser->rank = rank;
        if (!rewards.empty()) player->crownRoyaleRewards = Rewards(std::move(rewards));
    }
    Seen Current() const {
        auto* popup = ui->GetPopup(ui->CurrentPopupId());
        // With no popup current the cast gives null and the result is None with page NONE, which
        // ends the loop in the results test.
        auto* tournament = dynamic_cast<TournamentPopup*>(popup);
        return {ui->CurrentPopupId(), tournament ? tournament->Page() : TournamentType::NONE};
    }
    // The shown page's own close button (it carries the popup's id), or the popup's.
    void CloseCurrent() {
        auto* popup = ui->GetPopup(ui->CurrentPopupId());
        ASSERT_NE(popup, nullptr);
        if (auto* tournament = dynamic_cast<TournamentPopup*>(popup)) {
            // The page is picked before the press, because closing can move the popup on to
            // another page. A page other than ROYALE is taken to be the crown one.
            auto* page = tournament->Page() == TournamentType::ROYALE ? tournament->royaleTournament.Get()
                                                                      : tournament->crownTournament.Get();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->popupId, popup->popupId);
            page->OnCloseButton();
        } else if (auto* redeem = dynamic_cast<ATMCashoutRedeemPopups*>(popup)) {
            // The first close asks; the second gives the prize up.
            redeem->OnCloseButton();
            // The second press is made only if the popup is still up: with didRedeem set, the
            // first may already have closed it, and another press would hit a popup that is gone.
            if (redeem->gameObject()->activeInHierarchy()) redeem->OnCloseButton();
        } else {
            popup->OnCloseButton();
        }
        // Gives steps that the flow leaves to a later frame time to happen before the caller looks
        // at the current popup.
        app.RunFrames(2);
    }
    // What the rewards popup's collect does with a cash prize: the redeem popup for the address.
    void CollectCash(const char* tag) {
        // The reward is stored before the popup is shown, so it is there when the popup opens. The
        // tag says which prize it is and is read back later as extraInfo.
        player->cashoutRewardData = CashoutRewardData{"ATM_CASH_PCT", 2500, tag};
        // The true hides the popup that is current, here the rewards popup, so the flow sees its
        // own popup close while the redeem popup takes over.
        ui->ShowPopup(UIPopupId::ATMCashoutRedeemPopup, true);
    }
    // Gives null until the redeem popup has been created, so callers open it through CollectCash
    // or the claim button before using the result.
    ATMCashoutRedeemPopups* Redeem() {
        return dynamic_cast<ATMCashoutRedeemPopups*>(ui->GetPopup(UIPopupId::ATMCashoutRedeemPopup));
    }

    int resultsEnded = 0;
    int claimsEnded = 0;
};

// ---------------------------------------------------------------- results per rank and prize kind

struct ResultsCase {
    const char* name;
    std::optional<int> crownRank;  // none: no crown leaderboard
    // May be filled without a rank: the rewards are then given to the player with no crown
    // leaderboard beside them.
    std::vector<std::string> crownRewards;
    std::optional<int> royaleRank;
    std::vector<std::string> royaleRewards;
    std::vector<Seen> shown;  // closing each in turn
};
void PrintTo(const ResultsCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultsFlow : public TournamentFlowsTest, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsFlow, ShowsTheResultsThenTheRewardsOrConsolationAndEnds) {
    const auto& c = GetParam();
    if (c.crownRank) Crown(*c.crownRank, c.crownRewards);
    // Crown() would add a leaderboard too. Storing the rewards alone lets
    // royaleAloneEndsAfterItsRewards prove that crown rewards without a board do not bring up the
    // crown results.
    if (!c.crownRank && !c.crownRewards.empty()) player->crownTournamentRewards = Rewards(c.crownRewards);
    if (c.royaleRank) Royale(*c.royaleRank, c.royaleRewards);
    ui->StartTournamentResetUIFlow();
    std::vector<Seen> shown;
    // The longest case shows four popups, so ten rounds are ample. A popup that refuses to close
    // then fails the comparison below instead of looping forever.
    for (int guard = 0; guard < 10 && ui->CurrentPopupId() != UIPopupId::None; ++guard) {
        shown.push_back(Current());
        CloseCurrent();
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(ui->tournamentResetUIFlowStarted());
    EXPECT_EQ(resultsEnded, 1);
}

constexpr auto Results = UIPopupId::TournamentResultsPopup;
constexpr auto RewardsPopup = UIPopupId::TournamentRewardsPopup;
constexpr auto Consolation = UIPopupId::TournamentConsolationPopup;
constexpr auto C = TournamentType::CROWN;
constexpr auto R = TournamentType::ROYALE;

// Rank 2 lies within 1 to 3, so closing the results leads to the rewards; rank 4, 0 or -1 leads to
// the consolation. Without rewards neither follows, even at rank 2. When both boards are there the
// royale is gone through first: results, its rewards if it has some, then the same for the crown,
// which makes four popups in royaleRollsThenCrown.
INSTANTIATE_TEST_SUITE_P(
    RanksAndPrizes, ResultsFlow,
    ::testing::Values(
        ResultsCase{"crownTopThree", 2, {"ROLLS"}, std::nullopt, {}, {{Results, C}, {RewardsPopup, C}}},
        ResultsCase{"crownThirdPlace", 3, {"TOKENS"}, std::nullopt, {}, {{Results, C}, {RewardsPopup, C}}},
        ResultsCase{"crownFourthPlace", 4, {"ROLLS"}, std::nullopt, {}, {{Results, C}, {Consolation, C}}},
        // No place at all is not the top three.
        ResultsCase{"crownNoRank", 0, {"ROLLS"}, std::nullopt, {}, {{Results, C}, {Consolation, C}}},
        ResultsCase{"crownNegativeRank", -1, {"ROLLS"}, std::nullopt, {}, {{Results, C}, {Consolation, C}}},
        ResultsCase{"crownWithoutRewards", 2, {}, std::nullopt, {}, {{Results, C}}},
        ResultsCase{"royaleRollsThenCrown",
                    1,
                    {"TOKENS"},
                    1,
                    {"ROLLS"},
                    {{Results, R}, {RewardsPopup, R}, {Results, C}, {RewardsPopup, C}}},
        ResultsCase{"royaleWithoutRewardsGoesStraightToTheCrown",
                    3,
                    {"ROLLS"},
                    5,
                    {},
                    {{Results, R}, {Results, C}, {RewardsPopup, C}}},
        ResultsCase{"royaleAloneEndsAfterItsRewards",
                    std::nullopt,
                    {"ROLLS"},
                    2,
                    {"ROLLS"},
                    {{Results, R}, {RewardsPopup, R}}},
        ResultsCase{"bothLeaderboardsEmptyEndAtOnce", std::nullopt, {"ROLLS"}, std::nullopt, {}, {}},
        // A cash prize left uncollected: nothing of the flow shows any more, so it ends.
        ResultsCase{
            "crownCashNotCollected", 1, {"ATM_CASH"}, std::nullopt, {}, {{Results, C}, {RewardsPopup, C}}}));

TEST_F(TournamentFlowsTest, TheFlowStartsOnlyWithRewardsAndALeaderboard) {
    EXPECT_FALSE(ui->CheckStartTournamentResetUIFlow());
    player->crownTournamentRewards = Rewards({"ROLLS"});
    EXPECT_FALSE(ui->CheckStartTournamentResetUIFlow()) << "no leaderboard";
    // The rewards are the crown's and the board is the royale's: one of each kind is enough, they
    // need not belong to the same tournament.
    player->previousCrownRoyaleLeaderboard = std::vector<CrownRoyaleLeaderboardEntryData>(1);
    EXPECT_TRUE(ui->CheckStartTournamentResetUIFlow());
}

TEST_F(TournamentFlowsTest, TheRevealIsReportedOnceWithThePlayersRank) {
    // The two ranks differ, 7 and 2, so the check below can tell whose rank was reported.
    Royale(7, {"ROLLS"});
    Crown(2, {"ROLLS"});
    ui->StartTournamentResetUIFlow();
    auto royale = EventsNamed("Crown Royale Revealed");
    ASSERT_EQ(royale.size(), 1u);
    EXPECT_EQ(servicestest::TextOf(royale[0].properties, "Source"), "Gameplay");
    auto* rank = royale[0].properties->Find("Rank");
    ASSERT_NE(rank, nullptr);
    // std::get throws if the property holds another type, so this pins the rank as a 64-bit
    // integer as well as its value.
    EXPECT_EQ(std::get<int64_t>(*rank), 7);
    // The first close ends the royale results and the second its rewards, which brings up the
    // crown results.
    CloseCurrent();
    CloseCurrent();
    EXPECT_EQ(Current(), (Seen{Results, C}));
    EXPECT_TRUE(EventsNamed("Crown Tournament Revealed").empty()) << "the crown step reports nothing more";
}

// ---------------------------------------------------------------- cash prizes

TEST_F(TournamentFlowsTest, ARoyaleCashPrizeGivenUpLeadsToTheCrownResultsOrEnds) {
    for (bool crownRewards : {true, false}) {
        resultsEnded = 0;
        // Crown() leaves old rewards in place when given none, so without this the second round
        // would still hold the ROLLS of the first.
        player->crownTournamentRewards.reset();
        Royale(1, {"ATM_CASH"});
        Crown(2, crownRewards ? std::vector<std::string>{"ROLLS"} : std::vector<std::string>{});
        ui->StartTournamentResetUIFlow();
        CloseCurrent();  // results
        ASSERT_EQ(Current(), (Seen{RewardsPopup, R}));
        CollectCash("ROYALE_JACKPOT_WINNER");
        // Extra frames give the flow a chance to end by mistake while its own popups are hidden
        // and the redeem popup is up.
        app.RunFrames(2);
        EXPECT_TRUE(ui->tournamentResetUIFlowStarted()) << "waiting on the redeem popup";
        ASSERT_EQ(Current(), (Seen{UIPopupId::ATMCashoutRedeemPopup}));
        CloseCurrent();  // not redeemed
        // With crown rewards, rank 2 brings the results and then the rewards, hence two closes.
        // Without them the flow ends as the redeem popup closes, although a crown leaderboard
        // exists.
        if (crownRewards) {
            EXPECT_EQ(Current(), (Seen{Results, C}));
            CloseCurrent();
            CloseCurrent();
        }
        EXPECT_EQ(resultsEnded, 1);
        EXPECT_FALSE(ui->tournamentResetUIFlowStarted());
    }
}

TEST_F(TournamentFlowsTest, ARedeemedRoyaleCashPrizeShowsThePaypalOrderWhenTheClaimAnswers) {
    Royale(1, {"ATM_CASH"});
    Crown(5, {"ROLLS"});
    ui->StartTournamentResetUIFlow();
    CloseCurrent();
    CollectCash("ROYALE_JACKPOT_WINNER");
    // Set by hand in place of filling in the popup. The claim's answer is likewise raised by hand
    // further down, so the test decides how long the flow waits.
    Redeem()->didRedeem = true;
    CloseCurrent();
    // Nothing is on screen during these frames, which for an uncollected prize would end the flow.
    // A redeemed prize must keep it waiting for the claim.
    app.RunFrames(5);
    EXPECT_TRUE(ui->tournamentResetUIFlowStarted()) << "the claim is on its way";
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    player->OnClaimCrownRoyalePrizeComplete.Raise();
    ASSERT_EQ(Current(), (Seen{UIPopupId::OrderDetailPaypalPopup}));
    EXPECT_TRUE(ui->orderDetailPaypalFromCollectFlow);
    auto* paypal = dynamic_cast<OrderDetailPaypalPopup*>(ui->GetPopup(UIPopupId::OrderDetailPaypalPopup));
    ASSERT_TRUE(paypal->CurrentCashoutRewardData());
    // The tag given to CollectCash has come through the redeem popup and the claim to the order
    // popup.
    EXPECT_EQ(paypal->CurrentCashoutRewardData()->extraInfo, "ROYALE_JACKPOT_WINNER");
    CloseCurrent();
    EXPECT_EQ(Current(), (Seen{Results, C}));
    // The crown rank is 5, so the results are followed by the consolation and not by the rewards.
    CloseCurrent();
    EXPECT_EQ(Current(), (Seen{Consolation, C}));
    CloseCurrent();
    EXPECT_EQ(resultsEnded, 1);
}

TEST_F(TournamentFlowsTest, ACrownGiftCardPrizeEndsTheFlowWithItsRewardsPopup) {
    Crown(1, {"GIFT_CARD"});
    ui->StartTournamentResetUIFlow();
    CloseCurrent();
    ASSERT_EQ(Current(), (Seen{RewardsPopup, C}));
    // The gift card's redeem popup opens over the rewards, which close with no cash left to collect.
    player->cashoutRewardData = CashoutRewardData{"GIFT_CARD", 1, "CROWN_GIFTCARD_WINNER"};
    ui->ShowPopup(UIPopupId::ATMCashoutRedeemPopup, true);
    // No frame has run since the redeem popup opened, so the flow has to end while the rewards
    // popup is being closed. A cash prize would keep it waiting here.
    EXPECT_EQ(resultsEnded, 1);
}

// ---------------------------------------------------------------- flows that would wait forever

class FlowInSessionStartTest : public TournamentFlowsTest {
protected:
    bool DuringSessionStart() const override { return true; }
};

// The claim the flow waits for fails: its error popup answers for it, and once the player answered
// the flow is over and the session start goes on.
TEST_F(FlowInSessionStartTest, AClaimThatFailsEndsTheResultsFlowAndTheSessionStartGoesOn) {
    Crown(1, {"ATM_CASH"});
    // Gives the session start something to show after the tournament stage; its popup is the sign
    // that the sequence went on.
    player->offerWallRewards = std::vector<OfferWallResultData>(1);
    ui->BeginSessionStartSequence(nullptr);
    // The sequence starts the results flow by itself, so this test does not call
    // StartTournamentResetUIFlow.
    ASSERT_EQ(ui->SessionStartState(), Stage::TournamentResetUIFlow);
    CloseCurrent();
    CollectCash("CROWN_JACKPOT_WINNER");
    Redeem()->didRedeem = true;
    CloseCurrent();
    // Shown directly, in place of a claim request that fails. Its type matters little to the steps
    // here; what counts is that it is up while the flow waits.
    ErrorPopup::ShowError(ErrorType::ServerError);
    app.RunFrames(5);
    EXPECT_TRUE(ui->tournamentResetUIFlowStarted()) << "the player has not answered yet";
    ShownErrorPopup()->OnActionButton();
    // No frame has run since the press, so the flow must end, and the next stage show its popup,
    // within the button's own call.
    EXPECT_FALSE(ui->tournamentResetUIFlowStarted());
    EXPECT_EQ(resultsEnded, 1);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::OfferWallRewardClaimPopup) << "the session start went on";
    player->OnClaimCrownTournamentPrizeComplete.Raise();  // the claim sent again, answered late
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::OfferWallRewardClaimPopup) << "a late answer shows nothing";
}

TEST_F(TournamentFlowsTest, AFlowWhosePopupWentUnderAnotherEndsWhenThatOneCloses) {
    Crown(1, {"ATM_CASH"});
    ui->StartTournamentResetUIFlow();
    CloseCurrent();
    ASSERT_EQ(Current(), (Seen{RewardsPopup, C}));
    // No prize was collected, so the flow is not waiting for a claim. It holds on merely because
    // another popup is showing.
    ErrorPopup::ShowError(ErrorType::NoAdAvailableContinue);
    app.RunFrames(5);
    EXPECT_TRUE(ui->tournamentResetUIFlowStarted()) << "waits while the other popup shows";
    ShownErrorPopup()->OnActionButton();
    // The flow is given frames to notice that none of its popups is left on screen.
    app.RunFrames(2);
    EXPECT_FALSE(ui->tournamentResetUIFlowStarted());
    EXPECT_EQ(resultsEnded, 1);
}

// ---------------------------------------------------------------- the tourney claim flow

class TourneyClaimTest : public TournamentFlowsTest {
protected:
    void SetUp() override {
        TournamentFlowsTest::SetUp();
        // The template has to be in the list before ShowScreen, which makes the view from it. Its
        // bar records the count-ups that the claim tests read.
        ui->screensData.insert(ui->screensData.begin(),
                               {UIScreenId::VarnelsCashTournament, ScreenWithBar("Cash")});
        ui->ShowScreen(UIScreenId::VarnelsCashTournament, false, false);
        // The hud holds the bar by its base type, so it is cast back to reach the record. The
        // pointer is good for as long as this screen's view exists.
        bar = dynamic_cast<RecordingCurrenciesHud*>(
            ui->GetScreen(UIScreenId::VarnelsCashTournament)->hud->currenciesHud.Get());
    }
    // A finished tourney with a prize of the given currency and amount. The other values are
    // fixed, because the collect event is checked against them.
    TourneyHistoryData Entry(const char* currency, int amount) {
        TourneyHistoryData entry;
        entry.eventId = "ev-7";
        entry.rank = 2;
        entry.tourneyName = "Night Cup";
        entry.totalPlayers = 30;
        // 2026-03-01 02:30 UTC, the evening before in New York.
        entry.startedAt = 1772332200000;
        entry.prize = TourneyPrizePoolReward{};
        entry.prize->currencyCode = currency;
        entry.prize->amount = amount;
        return entry;
    }
    // The balance of 300 is the new total and not the prize, so it replaces the player's rolls
    // whatever amount was won.
    const char* kClaimOk = R"({"code":200,"balance":{"rolls":300}})";
    RecordingCurrenciesHud* bar = nullptr;
};

TEST_F(TourneyClaimTest, ARollsPrizeIsClaimedAtOnceAndTheBarsCountUpWhenItIsAnswered) {
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    // Queued before the press, since a rolls prize sends its claim at once with no popup in
    // between.
    fake->Enqueue(FakeHttpTransport::Reply(200, kClaimOk), "/tourney/claim");
    ui->OnClaimTourneyRewardButton(Entry("ROLLS", 150), "Results Page");
    EXPECT_TRUE(ui->tourneyClaimRewardUIFlowStarted());
    EXPECT_EQ(ui->tourneyClaimRewardSource(), "Results Page");
    // The flow is seen as started before this line and as over after it: the answer is taken in
    // while things settle.
    Settle();
    EXPECT_EQ(fake->CountRequests("/tourney/claim"), 1u);
    // A single count-up with a limit of 0.5 ran on the visible screen's bar, so the bar was not
    // told twice.
    EXPECT_EQ(bar->countUps(), (std::vector<float>{0.5f}));
    EXPECT_FALSE(ui->tourneyClaimRewardUIFlowStarted());
    EXPECT_EQ(claimsEnded, 1);
    auto collected = EventsNamed("Collect Varnel\u2019s Cash Prize");
    ASSERT_EQ(collected.size(), 1u);
    const auto& properties = collected[0].properties;
    EXPECT_EQ(servicestest::TextOf(properties, "Source"), "Results Page");
    EXPECT_EQ(servicestest::TextOf(properties, "Prize Type"), "ROLLS");
    EXPECT_EQ(std::get<int64_t>(*properties->Find("Prize Amount")), 150);
    EXPECT_EQ(std::get<int64_t>(*properties->Find("Place")), 2);
    EXPECT_EQ(servicestest::TextOf(properties, "Name of Tourney"), "Night Cup");
    EXPECT_EQ(std::get<int64_t>(*properties->Find("Number of Players")), 30);
    // 02:30 UTC on 1 March less five hours is 21:30 on 28 February, so formatting in UTC would
    // give 03/01/2026 instead.
    EXPECT_EQ(servicestest::TextOf(properties, "Date Entered"), "02/28/2026") << "in the device's local time";
}

TEST_F(TourneyClaimTest, ACashPrizeGoesThroughTheRedeemPopupAndEndsWithThePaypalOrder) {
    ui->OnClaimTourneyRewardButton(Entry("ATM_CASH", 1250), "Results Pop Up");
    ASSERT_EQ(ui->CurrentPopupId(), UIPopupId::ATMCashoutRedeemPopup);
    ASSERT_TRUE(Redeem()->CurrentCashoutRewardData());
    // The entry's ATM_CASH has become ATM_CASH_PCT for the redeem popup, while the amount of 1250
    // is passed on unchanged.
    EXPECT_EQ(Redeem()->CurrentCashoutRewardData()->type, "ATM_CASH_PCT");
    EXPECT_EQ(Redeem()->CurrentCashoutRewardData()->amount, 1250);
    EXPECT_EQ(Redeem()->CurrentCashoutRewardData()->extraInfo, "TOURNEY_CASH_WINNER");
    Redeem()->didRedeem = true;
    CloseCurrent();
    app.RunFrames(5);
    EXPECT_TRUE(ui->tourneyClaimRewardUIFlowStarted()) << "the claim is on its way";
    player->OnClaimTourneyPrizeComplete.Raise();
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::OrderDetailPaypalPopup);
    EXPECT_FALSE(player->cashoutRewardData) << "the PayPal popup has taken it";
    // The claim has been answered, but the flow lasts until the player closes the order popup.
    EXPECT_EQ(claimsEnded, 0);
    CloseCurrent();
    EXPECT_EQ(claimsEnded, 1);
    EXPECT_FALSE(ui->tourneyClaimRewardUIFlowStarted());
}

TEST_F(TourneyClaimTest, ACashPrizeGivenUpEndsTheFlow) {
    ui->OnClaimTourneyRewardButton(Entry("ATM_CASH", 1250), "Results Page");
    CloseCurrent();
    EXPECT_EQ(claimsEnded, 1);
}

TEST_F(TourneyClaimTest, NoPrizeStoresTheSelectionButStartsNothing) {
    // A currency that can be claimed but an amount of 0: the entry and the source are remembered,
    // yet no flow begins.
    ui->OnClaimTourneyRewardButton(Entry("ROLLS", 0), "Results Page");
    EXPECT_EQ(player->selectedTourneyHistoryData->eventId, "ev-7");
    EXPECT_EQ(ui->tourneyClaimRewardSource(), "Results Page");
    EXPECT_FALSE(ui->tourneyClaimRewardUIFlowStarted());
    ui->OnClaimTourneyRewardButton(Entry("TOKENS", 5), "Results Page");
    EXPECT_FALSE(ui->tourneyClaimRewardUIFlowStarted()) << "another currency starts nothing";
    ui->OnClaimTourneyRewardButton(std::nullopt, "Results Page");
    Settle();
    // Counted after the three presses together, so neither the zero amount, the other currency nor
    // the absent entry sent a request.
    EXPECT_EQ(fake->CountRequests("/tourney/claim"), 0u);
}

// A claim answered outside the flow (the flow ended when the claim failed) does nothing.
TEST_F(TourneyClaimTest, AClaimThatFailsMidFlowEndsItAndItsLateAnswerIsIgnored) {
    // Two failures are needed: the request is re-sent once by itself, and the error popup comes
    // after the second one.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(500)).For("/tourney/claim").Times(2));
    ui->OnClaimTourneyRewardButton(Entry("ROLLS", 150), "Results Page");
    ASSERT_TRUE(app.RunUntil([&] { return ShownErrorPopup() != nullptr; }, 10));
    EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
    EXPECT_TRUE(ui->tourneyClaimRewardUIFlowStarted());
    // This answer has to be waiting before the press, because the button sends the claim again.
    fake->Enqueue(FakeHttpTransport::Reply(200, kClaimOk), "/tourney/claim");
    ShownErrorPopup()->OnActionButton();
    EXPECT_FALSE(ui->tourneyClaimRewardUIFlowStarted());
    EXPECT_EQ(claimsEnded, 1);
    Settle();
    EXPECT_EQ(fake->CountRequests("/tourney/claim"), 3u) << "sent, re-sent, and sent again by the player";
    EXPECT_EQ(player->playerData.balance.rolls, 300) << "the player manager took the answer";
    // A claim answered within the flow would have left one count-up of 0.5 here. The late one
    // updates the balance and nothing on screen.
    EXPECT_TRUE(bar->countUps().empty()) << "but the flow was over";
    EXPECT_TRUE(EventsNamed("Collect Varnel\u2019s Cash Prize").empty());
    // Still 1 after the late answer, so the end was not raised a second time.
    EXPECT_EQ(claimsEnded, 1);
}

}  // namespace
