/*
 * Runs the popups a player meets at the start of a session, with player data prepared for the
 * stages a test wants. `BeginSessionStartSequence` shows the first stage that has something to
 * show, closing that popup leads to the next, and after the last one the callback runs and the
 * state becomes Done. The tests cover this order, the tutorial shortcut, the content of the refund
 * and results popups, the closes that must not move the sequence on, and last the separate chain
 * on the homepage. Data has to be prepared before the sequence begins or the homepage check is
 * made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/net/fake_http_transport.h"
#include "game/core/server_time.h"
#include "game/minigames/daily_reward_watch_ad_popup.h"
#include "game/store/iap_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;
using engine::FakeHttpTransport;

// Bits that can be combined, one for each stage `Prepare` can fill: `kRefund | kAtmAlert` is 1 + 8
// = 9, and `kEverything` is 1 + 2 + 4 + 8 + 16 = 31.
enum StageMask : unsigned {
    kRefund = 1,
    kTournament = 2,
    kDailyRoll = 4,
    kAtmAlert = 8,
    kOfferWall = 16,
    kEverything = 31,
};

class SessionStartTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Sets the texts here so that the dialog can be compared word for word, with {NAME} and
        // {RL} filled in from the tourney.
        engine::Localization::SetTerm("TXT_TOURNEY_REFUND_TITLE", "Refund");
        engine::Localization::SetTerm("TXT_TOURNEY_REFUND_DESC", "{NAME} ended early: {RL} rolls come back.");
        engine::Localization::SetTerm("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_CONTINUE", "Continue");
        // The tutorial has to be over, since the sequence otherwise ends at once without showing
        // anything.
        FinishTutorial();
        SignIn();
        // Registers a plain popup under this id for the test that opens and closes the
        // out-of-rolls store.
        ui->popupsData.push_back({UIPopupId::OutOfRollsIapPopup, PlainPopup("OutOfRolls")});
        // Only what a test prepares is waiting for the player.
        player->freeDailyRolls.reset();
    }
    void TearDown() override {
        // The terms are held statically and would otherwise reach the tests that run later.
        engine::Localization::Clear();
        UIFixture::TearDown();
    }

    // What each stage has to show.
    void Prepare(unsigned stages) {
        // Taken once so that the times below share one base. Stages whose bit is not set are left
        // as they are, not emptied.
        const int64_t now = ServerTime::Current();
        if (stages & kRefund) {
            TourneyHistoryData refundable;
            // This id, name and fee come back in the refund tests: 40 is the number of rolls the
            // dialog promises.
            refundable.eventId = "ev-1";
            refundable.tourneyName = "Night Cup";
            refundable.entryFee = 40;
            refundable.playerSessionState = "REFUNDABLE";
            player->tourneyHistory = std::vector<TourneyHistoryData>{refundable};
        }
        if (stages & kTournament) {
            player->crownTournamentRewards =
                std::vector<RewardResultData>{RewardResultData{"prize", "ROLLS", 50}};
            player->previousCrownTournamentLeaderboard = std::vector<CrownTournamentLeaderboardEntryData>(1);
            player->previousCrownTournamentLeaderboardCurrentUserRank = 2;
        }
        // Available since one second ago, so the roll is on offer whatever moment of the second
        // the test runs in.
        if (stages & kDailyRoll)
            player->freeDailyRolls = FreeDailyRollsData{std::nullopt, now - 1, 0, 0, std::nullopt};
        if (stages & kAtmAlert) {
            player->atmAttackReportData = ATMAttackReportData{now - 10, {AttackUserData{}}};
        }
        if (stages & kOfferWall) player->offerWallRewards = std::vector<OfferWallResultData>(1);
    }

    // Closes each popup the sequence shows, with its own button, until none shows; the ids in order.
    std::vector<UIPopupId> CloseAll() {
        std::vector<UIPopupId> shown;
        // The guard ends the loop after 20 popups if one refuses to close or has no container; the
        // list is then longer than expected and the comparison fails instead of hanging.
        for (int guard = 0; guard < 20 && ui->CurrentPopupId() != UIPopupId::None; ++guard) {
            shown.push_back(ui->CurrentPopupId());
            auto* popup = ui->GetPopup(ui->CurrentPopupId());
            if (auto* container = popup ? popup->GetComponent<UIPopup>() : nullptr)
                container->OnCloseButton();
            // Gives the close a few frames to take effect before the next popup is read.
            app.RunFrames(3);
        }
        return shown;
    }

    int callbacks = 0;
};

// ---------------------------------------------------------------- the stages in order

struct StagesCase {
    const char* name;
    unsigned stages;
    // The expected ids in order of showing; empty when the callback should run without any popup.
    std::vector<UIPopupId> shown;
};
void PrintTo(const StagesCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionStages : public SessionStartTest, public ::testing::WithParamInterface<StagesCase> {};

// Runs a whole sequence for one combination of stages. The callback count catches both a sequence
// that stalls (0) and one that ends more than once (2 or more).
TEST_P(SessionStages, ShowAtMostOnePopupEachInOrderAndEndOnce) {
    const auto& c = GetParam();
    Prepare(c.stages);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    auto shown = CloseAll();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(ui->SessionStartState(), Stage::Done);
    // Done is final for the run: nothing shows again.
    Prepare(kEverything);
    // Everything is prepared anew before this, so a false result comes from the final state and
    // not from a lack of things to show.
    EXPECT_FALSE(ui->CheckSessionStartPopups());
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
}

// The tournament bit yields two popups, the results and then the rewards, so "everything" expects
// six popups from five bits. The last row leaves gaps: after the refund the tournament and daily
// roll stages have nothing, and the alert comes next.
INSTANTIATE_TEST_SUITE_P(
    EachSkippedOrShown, SessionStages,
    ::testing::Values(StagesCase{"nothing", 0, {}},
                      StagesCase{"refund", kRefund, {UIPopupId::TourneyGenericPopup}},
                      StagesCase{"tournamentResults",
                                 kTournament,
                                 {UIPopupId::TournamentResultsPopup, UIPopupId::TournamentRewardsPopup}},
                      StagesCase{"dailyRoll", kDailyRoll, {UIPopupId::DailyRewardWatchAdPopup}},
                      StagesCase{"atmAlert", kAtmAlert, {UIPopupId::ATMSecurityPopup}},
                      StagesCase{"offerWall", kOfferWall, {UIPopupId::OfferWallRewardClaimPopup}},
                      // The store never initialises on this client, so the starter pack is never offered.
                      StagesCase{"everything",
                                 kEverything,
                                 {UIPopupId::TourneyGenericPopup, UIPopupId::TournamentResultsPopup,
                                  UIPopupId::TournamentRewardsPopup, UIPopupId::DailyRewardWatchAdPopup,
                                  UIPopupId::ATMSecurityPopup, UIPopupId::OfferWallRewardClaimPopup}},
                      StagesCase{"someStagesSkipped",
                                 kRefund | kAtmAlert,
                                 {UIPopupId::TourneyGenericPopup, UIPopupId::ATMSecurityPopup}}));

TEST_F(SessionStartTest, DuringTheTutorialTheCallbackRunsAtOnceAndNothingShowsLaterInTheRun) {
    // Puts the player back into the tutorial, which `SetUp` had finished.
    player->userAppStatus->onBoardingStep = "ROLL_1_STEP";
    Prepare(kEverything);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(ui->SessionStartState(), Stage::Done);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    // Finishing the tutorial afterwards must not revive the sequence: it is already Done, even
    // though all the stages still have their data.
    FinishTutorial();
    EXPECT_FALSE(ui->CheckSessionStartPopups());
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
}

// Popups closed before the roll loop began the sequence (an error on the loading screen) leave the
// stages alone: their popups belong to the world and would go with the scene change unanswered.
TEST_F(SessionStartTest, ClosesBeforeTheBeginningLeaveTheStagesForTheWorld) {
    // Two stages are filled so that an early advance would show: if the error's close touched the
    // sequence, the state would no longer be Start.
    Prepare(kRefund | kOfferWall);
    ErrorPopup::ShowError(ErrorType::InternetConnection);
    ui->HidePopup(UIPopupId::ErrorPopup, false);
    EXPECT_EQ(ui->SessionStartState(), Stage::Start);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::TourneyGenericPopup) << "the first stage shows in the world";
    // The close brings up the offer wall popup straight away, as the stages between have no data,
    // and closing that one ends the sequence.
    Close(UIPopupId::TourneyGenericPopup);
    Close(UIPopupId::OfferWallRewardClaimPopup);
    EXPECT_EQ(callbacks, 1);
}

// A new player's daily rolls are available from the second of the sign-up: whether the world
// opens within that second or the next must not change what the player is offered.
class DailyRollAvailability : public SessionStartTest, public ::testing::WithParamInterface<int64_t> {};

// Zero seconds counts as available: waits of 60 and 1 give no popup, 0 and -1 do. Comparing the
// two conditions checks both directions with one line.
TEST_P(DailyRollAvailability, IsOfferedFromTheSecondItIsAvailableOn) {
    const int64_t wait = GetParam();
    player->freeDailyRolls = FreeDailyRollsData{std::nullopt, ServerTime::Current() + wait, 0, 0, std::nullopt};
    ui->BeginSessionStartSequence([] {});
    EXPECT_EQ(ui->CurrentPopupId() == UIPopupId::DailyRewardWatchAdPopup, wait <= 0);
}

INSTANTIATE_TEST_SUITE_P(SecondsToWait, DailyRollAvailability, ::testing::Values(60, 1, 0, -1));

// ---------------------------------------------------------------- the refund stage

TEST_F(SessionStartTest, ARefundableTourneyShowsOnlyTheRefundDialogAndKeepsTheLastEnteredId) {
    // Two tourneys compete here: "ev-1" can be refunded and "ev-2" is the last one entered. The
    // refund must win, and the id of the other must survive so that its results can still be
    // shown.
    Prepare(kRefund);
    TourneyHistoryData last;
    last.eventId = "ev-2";
    player->tourneyHistory->push_back(last);
    player->playerLocalData.lastEnteredTourneyInstanceId = "ev-2";
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    auto* popup = dynamic_cast<GenericTwoButtonPopup*>(ui->GetPopup(UIPopupId::TourneyGenericPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::TourneyGenericPopup);
    EXPECT_EQ(popup->titleText->text(), "Refund");
    EXPECT_EQ(popup->messageText->text(), "Night Cup ended early: 40 rolls come back.");
    EXPECT_EQ(popup->messageText->GetParsedText(), "Night Cup ended early: 40 rolls come back.");
    EXPECT_EQ(popup->button1Text->text(), "Continue");
    // The dialog leaves a single way out, the first button; the second button and the close button
    // are hidden.
    EXPECT_FALSE(popup->button2->gameObject()->activeSelf());
    EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(player->selectedRefundableTourneyHistoryData->eventId, "ev-1");
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "ev-2") << "kept for the next run";
}

// The tourney's name is the server's text: markup in it shows as it reads.
TEST_F(SessionStartTest, TheRefundDialogShowsTheTourneysNameLiterally) {
    Prepare(kRefund);
    player->tourneyHistory->front().tourneyName = "<color=red>Night</color> Cup";
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    auto* popup = dynamic_cast<GenericTwoButtonPopup*>(ui->GetPopup(UIPopupId::TourneyGenericPopup));
    ASSERT_NE(popup, nullptr);
    // Compares the parsed text because that is what the player sees: tags taken as markup would be
    // missing from it, while `text()` would hold them either way.
    EXPECT_EQ(popup->messageText->GetParsedText(), "<color=red>Night</color> Cup ended early: 40 rolls come back.");
}

// With nothing to refund, the entry whose id matches the remembered one is selected and shown, and
// the memory is cleared so that the results do not return in the next session.
TEST_F(SessionStartTest, TheLastEnteredTourneyShowsItsResultsAndIsForgotten) {
    TourneyHistoryData last;
    last.eventId = "ev-2";
    last.playerSessionState = "COMPLETE";
    player->tourneyHistory = std::vector<TourneyHistoryData>{last};
    player->playerLocalData.lastEnteredTourneyInstanceId = "ev-2";
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::TourneyLeaderboardPopup);
    EXPECT_EQ(player->selectedTourneyHistoryData->eventId, "ev-2");
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "");
    // Loads the local data again, so the empty id must come from storage and not just from the
    // object in memory.
    player->LoadPlayerLocalData();
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "") << "saved";
}

// No history entry has this id, so there are no results to show. The sequence goes straight to its
// end, and the id stays for a later run.
TEST_F(SessionStartTest, AnUnknownLastEnteredTourneyIsKeptAndTheStagePassed) {
    player->playerLocalData.lastEnteredTourneyInstanceId = "ev-9";
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "ev-9");
}

// Confirming moves the sequence on at once; the bars count up when the refund is answered.
TEST_F(SessionStartTest, ConfirmingTheRefundAdvancesAtOnceAndTheBarsCountUpOnTheAnswer) {
    // The screen needs a currency bar that records its count-ups, and it must be showing before
    // the refund is confirmed.
    ui->screensData.insert(ui->screensData.begin(), {UIScreenId::Gameplay, ScreenWithBar("Gameplay")});
    ui->ShowScreen(UIScreenId::Gameplay, false, false);
    auto* bar =
        dynamic_cast<RecordingCurrenciesHud*>(ui->GetScreen(UIScreenId::Gameplay)->hud->currenciesHud.Get());
    Prepare(kRefund | kAtmAlert);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    auto* popup = dynamic_cast<GenericTwoButtonPopup*>(ui->GetPopup(UIPopupId::TourneyGenericPopup));
    // Queued before the click, because confirming sends the request and the reply has to be
    // waiting for it.
    fake->Enqueue(FakeHttpTransport::Reply(200, R"({"code":200,"balance":{"rolls":140}})"),
                  "/tourney/session/refund");
    ASSERT_TRUE(popup->button1->Click());
    // Checked before `Settle()`, while the answer is still outstanding: the next popup is up, but
    // the bar has not moved.
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::ATMSecurityPopup) << "no wait for the answer";
    EXPECT_TRUE(bar->countUps().empty());
    Settle();
    EXPECT_EQ(fake->CountRequests("/tourney/session/refund"), 1u);
    // One entry means that the bar counted up once, and the balance of 140 is the value from the
    // server's reply.
    EXPECT_EQ(bar->countUps(), (std::vector<float>{0.5f}));
    EXPECT_EQ(player->playerData.balance.rolls, 140);
}

// ---------------------------------------------------------------- closes that do not move on

// An accepted offer leads to the daily-reward game after the connecting wait, whether a video was
// shown or none was ready: the sequence stops there and its continuation never runs.
TEST_F(SessionStartTest, TheDailyRollPopupAcceptedOpensTheDailyRewardGameAndStopsTheSequence) {
    // The offer wall is filled as well, so a sequence that wrongly went on would have a popup to
    // show.
    Prepare(kDailyRoll | kOfferWall);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    auto* popup = dynamic_cast<DailyRewardWatchAdPopup*>(ui->GetPopup(UIPopupId::DailyRewardWatchAdPopup));
    ASSERT_NE(popup, nullptr);
    popup->OnAcceptAdButton();
    EXPECT_TRUE(ui->IsConnectingWidgetShown());
    // 300 frames, five seconds at 60 a second, enough for the connecting wait to end and the scene
    // to change.
    app.RunFrames(60 * 5);
    EXPECT_FALSE(Shown(UIPopupId::DailyRewardWatchAdPopup));
    EXPECT_FALSE(ui->IsConnectingWidgetShown());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "DailyReward");
    EXPECT_NE(ui->CurrentPopupId(), UIPopupId::OfferWallRewardClaimPopup) << "no next stage";
    EXPECT_EQ(callbacks, 0);
}

TEST_F(SessionStartTest, TheDailyRollPopupClosedOnTheWayToTheDailyRewardGameStopsTheSequence) {
    Prepare(kDailyRoll | kOfferWall);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    // A pending move to the daily reward screen is what marks this close as one on the way to the
    // game; an ordinary close would bring up the offer wall popup.
    ui->nextScreenIds.push_back(UIScreenId::DailyReward);
    Close(UIPopupId::DailyRewardWatchAdPopup);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    // Emptied again so that the pending screen does not affect the teardown.
    ui->nextScreenIds.clear();
}

struct ErrorCase {
    ErrorType type;
    // Whether closing this error lets the sequence go on to its next stage.
    bool movesOn;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << ErrorPopup::ViewSource(c.type);
}

class ErrorCloses : public SessionStartTest, public ::testing::WithParamInterface<ErrorCase> {};

// The error closes while the sequence stands at the offer wall, its last stage, so moving on means
// reaching Done and running the callback once. For the other types the state must stay put and the
// callback count at 0.
TEST_P(ErrorCloses, MoveTheSequenceOnOnlyForTheConnectionAndPurchaseErrors) {
    Prepare(kAtmAlert | kOfferWall);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    // The error replaces the alert, whose close moves the sequence to the offer-wall stage.
    ErrorPopup::ShowError(GetParam().type);
    // An assert, because the checks after it mean nothing if the error did not first push the
    // sequence to this stage.
    ASSERT_EQ(ui->SessionStartState(), Stage::OfferWall);
    ui->HidePopup(UIPopupId::ErrorPopup, false);
    EXPECT_EQ(ui->SessionStartState() == Stage::Done, GetParam().movesOn);
    EXPECT_EQ(callbacks, GetParam().movesOn ? 1 : 0);
}

// The first three types leave the sequence where it is; the last three, for the connection and the
// purchases, move it on.
INSTANTIATE_TEST_SUITE_P(Types, ErrorCloses,
                         ::testing::Values(ErrorCase{ErrorType::ServerError, false},
                                           ErrorCase{ErrorType::NoAdAvailableContinue, false},
                                           ErrorCase{ErrorType::AccountLocked, false},
                                           ErrorCase{ErrorType::InternetConnection, true},
                                           ErrorCase{ErrorType::IapError, true},
                                           ErrorCase{ErrorType::IapCanceled, true}));

TEST_F(SessionStartTest, TheOutOfRollsStoreClosedTwiceWithNoRollsRaisesTheButtonEachTimeButMovesOnOnce) {
    Prepare(kRefund | kAtmAlert | kOfferWall);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    int raised = 0;
    ui->OnShowOutOfRollsFloatingButtonAction.Add([&] { ++raised; });
    // The close handling depends on the balance: with 0 rolls it raises the floating button, with
    // 5 it takes it away.
    player->playerData.balance.rolls = 0;
    ui->ShowPopup(UIPopupId::OutOfRollsIapPopup, false);
    Close(UIPopupId::OutOfRollsIapPopup);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(ui->showOutOfRollsFloatingButton);
    // The first close takes the sequence from the refund to the alerts. The second raises the
    // button again but must leave the stage alone, or the player would lose the alert without
    // seeing it.
    EXPECT_EQ(ui->SessionStartState(), Stage::ATMAlerts) << "moved on once";
    ui->ShowPopup(UIPopupId::OutOfRollsIapPopup, false);
    Close(UIPopupId::OutOfRollsIapPopup);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(ui->SessionStartState(), Stage::ATMAlerts) << "not again";
    // With rolls in hand the close clears the flag, and `raised` stays at 2 because the event is
    // not sent.
    player->playerData.balance.rolls = 5;
    ui->ShowPopup(UIPopupId::OutOfRollsIapPopup, false);
    Close(UIPopupId::OutOfRollsIapPopup);
    EXPECT_FALSE(ui->showOutOfRollsFloatingButton);
    EXPECT_EQ(raised, 2);
}

// A purchase from the starter pack: the success popup replaces the starter pack without moving the
// sequence on; its own close moves it on.
TEST_F(SessionStartTest, AStorePopupReplacedByThePurchaseOutcomeDoesNotMoveTheSequenceOn) {
    Prepare(kRefund | kOfferWall);
    ui->BeginSessionStartSequence([this] { ++callbacks; });
    ui->ShowPopup(UIPopupId::StarterPackIapPopup, false);
    auto* store = IAPManager::Instance();
    // The start comes before the success so that the starter pack is replaced while a purchase is
    // in progress.
    store->OnIapBuyStart.Raise();
    store->OnIapValidatePurchaseSuccess.Raise(100);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::PurchaseSuccessfulPopup);
    // The stage has not changed although the starter pack is gone. Had the replacement counted as
    // a close, the offer wall stage would be used up behind the success popup.
    EXPECT_EQ(ui->SessionStartState(), Stage::TourneyRefund);
    Close(UIPopupId::PurchaseSuccessfulPopup);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::OfferWallRewardClaimPopup);
}

// The manager's own handler runs before every later subscriber: they find the next popup shown.
TEST_F(SessionStartTest, LaterSubscribersHearOfACloseAfterTheSequenceShowedTheNextPopup) {
    Prepare(kRefund | kOfferWall);
    // Stays None unless the handler hears of the refund's close, so a missed event fails the check
    // too.
    UIPopupId currentWhenHeard = UIPopupId::None;
    ui->OnClosePopup.Add([&](UIPopupId id, bool) {
        if (id == UIPopupId::TourneyGenericPopup) currentWhenHeard = ui->CurrentPopupId();
    });
    // A null callback is accepted; the order of the popups does not depend on it.
    ui->BeginSessionStartSequence(nullptr);
    Close(UIPopupId::TourneyGenericPopup);
    EXPECT_EQ(currentWhenHeard, UIPopupId::OfferWallRewardClaimPopup);
}

// ---------------------------------------------------------------- the homepage chain

TEST_F(SessionStartTest, TheHomepageChainShowsOneOfItsPopupsAtATimeAndGoesOnAfterRateUs) {
    // Makes sure that the chain starts with nothing to offer, so the results below come from the
    // data set after it.
    EXPECT_FALSE(ui->CheckMainMenuPopups()) << "nothing to show";
    player->enteredBoardGame = true;
    // Together with the board game entry above, this gives the rate-us popup its turn, which the
    // first check did not.
    player->playerLocalData.sessions = 3;
    Prepare(kAtmAlert);
    EXPECT_TRUE(ui->CheckMainMenuPopups());
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::MainMenu);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::RateUsPopup) << "rate-us comes first";
    Close(UIPopupId::RateUsPopup);
    // No second call is made here: the close of rate-us itself brings up the alert, and showing
    // that marks it as shown for this session.
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::ATMSecurityPopup) << "the chain goes on after rate-us";
    EXPECT_TRUE(player->securityPopupPerSessionShown);
    Close(UIPopupId::ATMSecurityPopup);
    // The alert's close does not continue the chain, so the hint needs a call of its own. It
    // counts as something shown, though it is no popup, and it stores the current server time.
    EXPECT_TRUE(ui->CheckMainMenuPopups()) << "the breakables hint";
    EXPECT_EQ(player->playerLocalData.breakablesToolTipLastShowTime, ServerTime::Current());
    // Rate-us and the alert have had their turn and the hint's stored time is still fresh, so
    // nothing is left to show.
    EXPECT_FALSE(ui->CheckMainMenuPopups()) << "each once per run, the hint once in its interval";
}

}  // namespace
