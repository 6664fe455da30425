// The tourneys tab: the rows, the join with its fee check and interstitial, the join answers and
// the out-of-rolls sequence.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "game/competitions/tourney_prize_pool_popup.h"
#include "game/ui/error_popup.h"
#include "game/store/iap_manager.h"
#include "tests/game/competitions/varnels_cash_fixture.h"
#include "tests/game/store/store_fixture.h"

namespace {

using nlohmann::json;
using competitionstest::VarnelsCashFixture;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;
using TabItemId = GlobalEnums::TabItemId;

// The answer to a paid join: the balance is down to 0 and a session exists. Its instance id, ev-1,
// is what the player must hold afterwards.
const char* kJoined =
    R"({"code":200,"balance":{"rolls":0},"userSession":{"instanceId":"ev-1","templateId":"t-1","sessionDuration":60}})";

// Adds nothing to the fixture. It gives these tests a suite of their own and the parameterised
// ones below a common base.
class TourneysTab : public VarnelsCashFixture {};

TEST_F(TourneysTab, RowsFollowTheTemplatesWithTheirHeadlinePrizeAndTheLaterFreeOne) {
    // After the id and the fee come the flag for a free entry, the flag for an interstitial before
    // the join, and a number that rises with the row.
    json templates = json::array({Template("a", 10, true, false, 0), Template("b", 20, false, false, 1),
                                  Template("c", 0, true, false, 2)});
    // The second template gets a pool of tokens alone, which uses the third reward element, index
    // 2, and not the first two.
    templates[1]["prizePool"] = json::array({{{"currencyCode", "TOKENS"}, {"amount", 700}, {"rank", 1}}});
    OpenScreen(templates);
    const auto rows = TourneyRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->tourneyNameText[0]->text(), "Cup a");
    EXPECT_EQ(rows[0]->entryFeeText.rewardAmountText->text(), "Entry fee (rolls): 10");
    // 5000 + 2500 cents of cash lead over the 50 rolls.
    EXPECT_EQ(rows[0]->prizePoolRewards[0].rewardAmountText->text(), "Prize pool: $75");
    // The pool does hold rolls, but only the leading currency is shown and the rolls element stays
    // empty.
    EXPECT_EQ(rows[0]->prizePoolRewards[1].rewardAmountText->text(), "");
    EXPECT_EQ(rows[1]->prizePoolRewards[2].rewardAmountText->text(), "Prize pool (tokens): 700");
    EXPECT_EQ(rows[0]->numberOfPlayersText->GetComponent<engine::Text>()->text(), "6 players");
    EXPECT_EQ(Tourneys()->GetFreeTourney(), rows[2]) << "the later of two free templates";
    EXPECT_TRUE(rows[0]->freeElements[0]->activeSelf());
    EXPECT_FALSE(rows[1]->freeElements[0]->activeSelf());
}

// Play with the rolls held against the fee: the join leaves, or the store's sequence starts.
struct PlayCase {
    const char* name;
    int rolls;
    int fee;
    bool free;
    bool joins;
};

class TourneysPlay : public TourneysTab, public ::testing::WithParamInterface<PlayCase> {};

// One flag decides all three expectations, because a press on Play has exactly one result: a join
// request, or the start of the out-of-rolls sequence with its first popup.
TEST_P(TourneysPlay, JoinsOnlyWhenTheRollsPayTheFee) {
    const auto& c = GetParam();
    player->playerData.balance.rolls = c.rolls;
    OpenScreen(json::array({Template("t-1", c.fee, c.free)}));
    // The store has nothing to sell in these cases. The keep-playing popup must show regardless.
    Answer("/iap/products", R"({"code":200,"iapProducts":[]})");
    TourneyRows()[0]->OnPlayButton();
    Settle();
    EXPECT_EQ(Sent("/tourney/join"), c.joins ? 1 : 0);
    EXPECT_EQ(Tourneys()->outOfRollsFlowStarted, !c.joins);
    EXPECT_EQ(PopupShown(UIPopupId::KeepPlayingIapPopup), !c.joins);
    if (c.joins) {
        const auto joined = LastTracked("Entered Varnel\u2019s Cash Tournament");
        ASSERT_TRUE(joined);
        EXPECT_EQ(Text(joined, "Source"), "Homepage");
        EXPECT_EQ(Text(joined, "Prize Type"), "CASH");
        // The prize pool is tracked in cents, 5000 + 2500 = 7500, while the row shows the same sum
        // as $75.
        EXPECT_EQ(std::get<int64_t>(*joined->Find("Prize Pool")), 7500);
        EXPECT_EQ(player->selectedAvailableTourneyData->templateId, "t-1");
    }
}

// Ten rolls pay a fee of 10, so equality is enough, and nine do not. The free template joins with
// 0 rolls even though it names a fee of 5.
INSTANTIATE_TEST_SUITE_P(Cases, TourneysPlay,
                         ::testing::Values(PlayCase{"RollsEqualTheFee", 10, 10, false, true},
                                           PlayCase{"OneRollShort", 9, 10, false, false},
                                           PlayCase{"FreeEntryNeedsNoRolls", 0, 5, true, true},
                                           PlayCase{"NoRolls", 0, 10, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The join has to wait for the ad to close, so the request count is checked both while the ad is
// up and after it is closed.
TEST_F(TourneysTab, AnInterstitialComesFirstWhenReadyAndTheJoinFollowsItsClose) {
    StartAds(true);
    player->playerData.balance.rolls = 50;
    // The last flag makes this template ask for an interstitial before its join.
    OpenScreen(json::array({Template("t-1", 10, false, true)}));
    TourneyRows()[0]->OnPlayButton();
    Settle();
    EXPECT_EQ(Sent("/tourney/join"), 0) << "not before the ad ends";
    ASSERT_TRUE(Ads()->Kit().AdScreenShown());
    Ads()->Kit().CloseAd();
    Settle();
    EXPECT_EQ(Sent("/tourney/join"), 1);
    // The wait has to be over once the join has left, otherwise the next ad to close would join
    // again.
    EXPECT_FALSE(Tourneys()->interstitialPending());
}

TEST_F(TourneysTab, WithoutAReadyInterstitialTheJoinLeavesAtOnce) {
    // The template still asks for an interstitial, but none is ready. The player must not be held
    // up by that.
    StartAds(false);
    player->playerData.balance.rolls = 50;
    OpenScreen(json::array({Template("t-1", 10, false, true)}));
    TourneyRows()[0]->OnPlayButton();
    Settle();
    EXPECT_EQ(Sent("/tourney/join"), 1);
    EXPECT_FALSE(Ads()->Kit().AdScreenShown());
}

// However the pending interstitial ends without its own close, a later interstitial joins nothing.
struct DropCase {
    const char* name;
    bool hideTab;   // the player leaves the screen while the ad is up
    bool adFails;   // the ad cannot play
    // Checked right after the drop and again after the later interstitial, so the total must not
    // change between the two.
    int joinsAfterDrop;
};

class InterstitialDrop : public TourneysTab, public ::testing::WithParamInterface<DropCase> {};

TEST_P(InterstitialDrop, ALaterInterstitialNeverJoinsByItself) {
    const auto& c = GetParam();
    StartAds(true);
    player->playerData.balance.rolls = 50;
    OpenScreen(json::array({Template("t-1", 10, false, true)}));
    // Set before Play is pressed, as the press is what tries to show the ad.
    Ads()->Kit().script.showFails = c.adFails;
    TourneyRows()[0]->OnPlayButton();
    Settle();
    if (c.hideTab) {
        // The tab is hidden while its ad is still up, and the ad closes afterwards. The player has
        // left, so this close must not spend their rolls on a join.
        ui->HideScreen(UIScreenId::VarnelsCashTournament);
        Ads()->Kit().CloseAd();
        Settle();
    }
    EXPECT_FALSE(Tourneys()->interstitialPending());
    EXPECT_EQ(Sent("/tourney/join"), c.joinsAfterDrop);
    // Another caller's interstitial closes later.
    Ads()->Kit().script.showFails = false;
    app.RunFrames(30);
    // The empty handler plays the other caller, and the dismissal is then raised directly. If the
    // tab were still listening for its own ad, this would send a join nobody asked for.
    Ads()->OnInterstitialVideoViewed.Add([] {});
    Ads()->AdIADismissed();
    Settle();
    EXPECT_EQ(Sent("/tourney/join"), c.joinsAfterDrop);
}

// With the tab hidden the count is 0 and stays 0. With the failed ad the join goes ahead without
// it, so the count is 1 and must not become 2.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialDrop,
                         ::testing::Values(DropCase{"TabHidden", true, false, 0},
                                           DropCase{"AdFailsAndTheJoinGoesAhead", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TourneysTab, TheNotActiveAnswerHidesTheRowUntilTheNextTemplates) {
    player->playerData.balance.rolls = 50;
    OpenScreen(json::array({Template("t-1", 10), Template("t-2", 10, false, false, 1)}));
    // The answer with this code means the join did not happen. Only the row that was played goes:
    // of t-1 and t-2, t-2 is left.
    Answer("/tourney/join", R"({"code":114})");
    TourneyRows()[0]->OnPlayButton();
    Settle();
    EXPECT_TRUE(PopupShown(UIPopupId::TourneyGenericPopup));
    ASSERT_EQ(TourneyRows().size(), 1u);
    EXPECT_EQ(TourneyRows()[0]->tourneyData->templateId, "t-2");
    // A refused join must not stay pending after its answer.
    EXPECT_FALSE(Tourneys()->joinPending());
    // The popup's one button closes it; the next templates list the template again.
    ui->HidePopup(UIPopupId::TourneyGenericPopup, false);
    ui->HideScreen(UIScreenId::VarnelsCashTournament);
    // The same two templates arrive again and both are listed, so the hiding lasts only as long as
    // the list it was made for.
    OpenScreen(json::array({Template("t-1", 10), Template("t-2", 10, false, false, 1)}));
    EXPECT_EQ(TourneyRows().size(), 2u);
}

// The join answer loads the tourney scene with its screen queued, also once the tab was left: the
// rolls are paid and the session exists.
class JoinAnswer : public TourneysTab, public ::testing::WithParamInterface<bool> {};

TEST_P(JoinAnswer, LoadsTheTourneySceneWithItsScreenQueued) {
    const bool hiddenFirst = GetParam();
    // The scene is registered with an empty builder, so that it can be loaded by name without any
    // content.
    app.RegisterScene(PlayerManager::tourneyWorldId, [] {});
    player->playerData.balance.rolls = 50;
    OpenScreen(json::array({Template("t-1", 10)}));
    Answer("/tourney/join", kJoined);
    TourneyRows()[0]->OnPlayButton();
    // The answer is handled in the Settle below, so the tab is hidden between the request and its
    // answer.
    if (hiddenFirst) ui->HideScreen(UIScreenId::VarnelsCashTournament);
    std::vector<std::string> loaded;
    // The listener has to be added before Settle, or the load would go unseen. It writes to the
    // local list by reference, and the comparison below also fails if the scene loads twice.
    app.sceneLoaded.Add([&](const std::string& name) { loaded.push_back(name); });
    Settle();
    EXPECT_EQ(loaded, std::vector<std::string>{PlayerManager::tourneyWorldId});
    ASSERT_TRUE(player->playerTourneySessionData);
    EXPECT_EQ(player->playerTourneySessionData->instanceId, "ev-1");
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinAnswer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterTheTabWasHidden" : "WhileShown"; });

// The sequence's reaction to each close, for a fee of 10.
struct CloseCase {
    const char* name;
    UIPopupId closed;
    bool forced;
    int rolls;
    bool offerRuns;
    UIPopupId shownAfter;  // None: nothing new
    bool stillRuns;
};

class OutOfRollsClose : public TourneysTab, public ::testing::WithParamInterface<CloseCase> {};

// Starts the sequence with 0 rolls against a fee of 10, then reports one close to the tab and
// looks at which popup follows and whether the sequence goes on.
TEST_P(OutOfRollsClose, EachCloseMovesTheSequenceOn) {
    const auto& c = GetParam();
    player->playerData.balance.rolls = 0;
    OpenScreen(json::array({Template("t-1", 10)}));
    // The product's "duration" holds the moment the offer ends, in seconds, not a length. It lies
    // ten minutes ahead for a running offer and five seconds back for one that is over.
    const int64_t end = c.offerRuns ? kNow + 600 : kNow - 5;
    Answer("/iap/products", json{{"code", 200},
                                 {"iapProducts", json::array({storetest::Product("pellory.varnels.prod.outofrolls",
                                                                                 "OUT_OF_ROLLS", 1, {{"duration", end}})})}}
                                .dump());
    TourneyRows()[0]->OnPlayButton();
    Settle();
    // The store starts with its first catalogue; the offer counts once the store sells it.
    ASSERT_TRUE(app.RunUntil([] { return IAPManager::Instance()->IsInitialized(); }, 2));
    ASSERT_TRUE(PopupShown(UIPopupId::KeepPlayingIapPopup));
    // This close is forced, and a forced close leaves the sequence where it is. The tab then gets
    // the case's own close through the direct call below.
    ui->HidePopup(UIPopupId::KeepPlayingIapPopup, true);
    // The balance changes only now, as a purchase or a gift would change it while the sequence
    // runs.
    player->playerData.balance.rolls = c.rolls;
    Tourneys()->OnClosePopup(c.closed, c.forced);
    Settle(2);
    EXPECT_EQ(ui->CurrentPopupId(), c.shownAfter);
    EXPECT_EQ(Tourneys()->outOfRollsFlowStarted, c.stillRuns);
}

// With 10 rolls the fee is covered and the sequence ends. With 0 rolls a running offer comes
// first, while 3 rolls or an offer that is over go straight to the popup for more rolls. Closing
// that popup ends the sequence even with 0 rolls. Forced closes and popups outside the sequence
// change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRollsClose,
    ::testing::Values(
        CloseCase{"KeepPlayingWithEnoughRollsEnds", UIPopupId::KeepPlayingIapPopup, false, 10, true, UIPopupId::None, false},
        CloseCase{"KeepPlayingWithNoRollsAndTheOffer", UIPopupId::KeepPlayingIapPopup, false, 0, true,
                  UIPopupId::OutOfRollsIapPopup, true},
        CloseCase{"KeepPlayingWithSomeRolls", UIPopupId::KeepPlayingIapPopup, false, 3, true,
                  UIPopupId::GetMoreRollsPopup, true},
        CloseCase{"KeepPlayingOfferOver", UIPopupId::KeepPlayingIapPopup, false, 0, false,
                  UIPopupId::GetMoreRollsPopup, true},
        CloseCase{"KeepPlayingForced", UIPopupId::KeepPlayingIapPopup, true, 0, true, UIPopupId::None, true},
        CloseCase{"OfferForced", UIPopupId::OutOfRollsIapPopup, true, 0, true, UIPopupId::None, true},
        CloseCase{"OfferWithoutEnough", UIPopupId::OutOfRollsIapPopup, false, 3, true, UIPopupId::GetMoreRollsPopup,
                  true},
        CloseCase{"PurchasePaidEnough", UIPopupId::PurchaseSuccessfulPopup, false, 40, true, UIPopupId::None, false},
        CloseCase{"GetMoreRollsEnds", UIPopupId::GetMoreRollsPopup, false, 0, true, UIPopupId::None, false},
        CloseCase{"OtherPopup", UIPopupId::RateUsPopup, false, 0, true, UIPopupId::None, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TourneysTab, ClosesOutsideItsSequenceChangeNothing) {
    player->playerData.balance.rolls = 3;
    OpenScreen(json::array({Template("t-1", 10)}));
    // With a tourney selected and 3 rolls against a fee of 10, everything is ready for the next
    // popup except that the sequence was never started. That alone has to hold it back, for
    // example when a purchase is made elsewhere.
    Tourneys()->lastSelectefTourneyData = TourneyRows()[0]->tourneyData;
    for (auto closed : {UIPopupId::PurchaseSuccessfulPopup, UIPopupId::KeepPlayingIapPopup,
                        UIPopupId::OutOfRollsIapPopup, UIPopupId::IapNotInitializedPopup}) {
        // Raised through the UI's own event, so the tab's subscription is tested along with its
        // handler.
        ui->OnClosePopup.Raise(closed, false);
        Settle(2);
        EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None) << static_cast<int>(closed);
    }
}

TEST_F(TourneysTab, AFailedPurchaseActsForThePopupItCameFromThenOffersFreeRolls) {
    player->playerData.balance.rolls = 0;
    OpenScreen(json::array({Template("t-1", 10)}));
    Answer("/iap/products", R"({"code":200,"iapProducts":[]})");
    TourneyRows()[0]->OnPlayButton();
    Settle();
    ASSERT_TRUE(PopupShown(UIPopupId::KeepPlayingIapPopup));
    // The purchase failed in the keep-playing popup: the error popup took its place.
    ui->ShowPopup(UIPopupId::ErrorPopup, true);
    auto* error = dynamic_cast<ErrorPopup*>(ui->GetPopup(UIPopupId::ErrorPopup));
    ASSERT_TRUE(error);
    // The type marks the error as a failed purchase. Closing it then counts as closing the popup
    // before it, keep-playing. With 0 rolls and no offer in the store, that leads to the popup for
    // more rolls.
    error->activeType = ErrorType::IapError;
    ui->HidePopup(UIPopupId::ErrorPopup, false);
    Settle(2);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::GetMoreRollsPopup);
    EXPECT_TRUE(Tourneys()->outOfRollsFlowStarted);
    // An error popup whose previous popup is itself does not loop.
    ui->HidePopup(UIPopupId::GetMoreRollsPopup, true);
    // Sets the sequence running again by hand, so that the second part does not depend on how the
    // first one ended.
    Tourneys()->outOfRollsFlowStarted = true;
    ui->ShowPopup(UIPopupId::ErrorPopup, true);
    ui->ShowPopup(UIPopupId::ErrorPopup, true);
    ui->HidePopup(UIPopupId::ErrorPopup, false);
    Settle(2);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::GetMoreRollsPopup);
}

TEST_F(TourneysTab, PlayInThePrizeTableClosesItAndStartsTheSameJoin) {
    // One roll does not pay the fee of 10, so Play in the prize table has to end in the same
    // out-of-rolls sequence as Play in a row.
    player->playerData.balance.rolls = 1;
    OpenScreen(json::array({Template("t-1", 10)}));
    Answer("/iap/products", R"({"code":200,"iapProducts":[]})");
    TourneyRows()[0]->OnEntryButton();
    Settle(1);
    auto* table = dynamic_cast<TourneyPrizePoolPopup*>(ui->GetPopup(UIPopupId::TourneyPrizePoolPopup));
    ASSERT_TRUE(table && PopupShown(UIPopupId::TourneyPrizePoolPopup));
    EXPECT_EQ(table->tourneyData->templateId, "t-1");
    table->OnPlayButton();
    Settle();
    EXPECT_FALSE(PopupShown(UIPopupId::TourneyPrizePoolPopup));
    EXPECT_TRUE(Tourneys()->outOfRollsFlowStarted);
    // The source tells the two ways in apart: a join from a row is tracked as "Homepage".
    EXPECT_EQ(Tourneys()->joinTourneySource, "Prize Table");
    EXPECT_TRUE(PopupShown(UIPopupId::KeepPlayingIapPopup));
}

// The scroll for the hint: a row inside the view goes to the top, a row below it to where it ends
// at the view's bottom.
struct ScrollCase {
    const char* name;
    float rowY;  // anchored, downwards from the content's top
    float rowHeight;
    // The normalized scroll position, 1 at the top of the content and 0 at its bottom.
    float expected;
};

class ScrollToEntry : public TourneysTab, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollToEntry, PlacesTheRowAtTheBottomOfTheView) {
    const auto& c = GetParam();
    VarnelsCashScreenTourneysTab* tab = nullptr;
    TourneyAvailableEntry* row = nullptr;
    Build([&](engine::GameObject* canvas) {
        auto* view = engine::GameObject::Create("View", canvas);
        view->AddComponent<engine::RectTransform>()->SetSizeDelta({500, 400});
        auto* content = engine::GameObject::Create("Content", view);
        auto* contentRect = content->AddComponent<engine::RectTransform>();
        // With pivot and anchors at the top, an offset of 0 is the content scrolled to its top.
        // The content is 1400 tall under a view of 400, which leaves 1000 to scroll.
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetPlacement({0.5f, 1}, {0.5f, 1}, {500, 1400}, {0, 0});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = contentRect;
        scroll->horizontal = false;
        // This movement type does not hold the content within bounds, so the result is the
        // position ScrollToEntry chose and not one corrected by the scroll view.
        scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
        auto* go = engine::GameObject::Create("Row", content);
        go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 1}, {0.5f, 1}, {500, c.rowHeight},
                                                                 {0, c.rowY});
        row = go->AddComponent<TourneyAvailableEntry>();
        tab = view->AddComponent<VarnelsCashScreenTourneysTab>();
        tab->scrollRect = scroll;
        return view;
    });
    tab->ScrollToEntry(row);
    EXPECT_NEAR(tab->scrollRect->verticalNormalizedPosition(), c.expected, 1e-4);
}

// The row's end is its distance from the top plus its height. At -300 it ends at 500, which is 100
// below the view of 400: 100 of 1000 gives 1 - 0.1 = 0.9. At -1200 it ends at 1400, the full 1000
// further down, which gives 0. At -200 it ends exactly at 400 and nothing has to move.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollToEntry,
                         ::testing::Values(ScrollCase{"InsideTheView", -100, 200, 1},
                                           ScrollCase{"EndingAtTheViewsBottom", -200, 200, 1},
                                           ScrollCase{"OneHundredBelow", -300, 200, 0.9f},
                                           ScrollCase{"AtTheEnd", -1200, 200, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TourneysTab, LockScrollStopsTheVerticalScroll) {
    OpenScreen();
    // The lock is called on the screen and has to reach the scroll view of its tab. Unlocking must
    // turn the vertical scroll on again, or the list would stay stuck.
    Screen()->LockScroll(true);
    EXPECT_FALSE(Tourneys()->scrollRect->vertical);
    Screen()->LockScroll(false);
    EXPECT_TRUE(Tourneys()->scrollRect->vertical);
}

}  // namespace
