/*
 * Puts the membership card's tracker button and popups through the card's states. A test stores a
 * card on the player, lets a few frames run with Settle, then reads the widgets, the popup on top
 * or the reported events. The tracker is built on the first call to Tracker(), so the card stored
 * before that call is the one it wakes with. Popups take a one-time reveal flag from the ui
 * object, and time is given as seconds around kNow, which keeps the countdown texts exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/rewards_templates.h"
#include "game/store/membership_card_button.h"
#include "game/store/membership_card_popups.h"
#include "tests/game/store/rewards_fixture.h"

namespace {

using Status = GlobalEnums::MembershipCardHolderStatus;
using UIPopupId = GlobalEnums::UIPopupId;

class MembershipCardTest : public rewardstest::RewardsFixture {
protected:
    // Builds the tracker on the first call and returns the kept one afterwards. A test that cares
    // what the tracker sees on waking must set or reset the card before calling this.
    MembershipCardButton* Tracker() {
        if (!tracker_) {
            // Built as the gameplay screen builds it: inside a template, so it wakes with its fields set.
            MembershipCardButton* built = nullptr;
            engine::Instantiate({"Tracker", [&built](engine::GameObject& root) {
                                     built = RewardsTemplates::BuildMembershipCardTracker(root, {0, 0});
                                 }},
                                ui->uiCanvas());
            tracker_ = built;
        }
        return tracker_.Get();
    }
    // The tracker's parent object. A locked card switches off this parent, so visibility is read
    // here and not on the tracker. Calling it builds the tracker if there is none yet.
    engine::GameObject* Holder() { return Tracker()->transform()->parent()->gameObject(); }

    engine::Ref<MembershipCardButton> tracker_;
};

struct TrackerCase {
    const char* name;
    Status status;
    // Piece numbers run from 1 to 6, and the bar is their count over six: {1, 2, 5} gives 3 / 6 =
    // 0.5.
    std::vector<int32_t> pieces;
    // Added to kNow to make the card's expiry; a negative value is a card that has already run
    // out.
    int64_t secondsLeft;
    float bar;  // the progress bar after the first frames
    bool available;
    bool complete;
    const char* timer;
};

void PrintTo(const TrackerCase& c, std::ostream* os) { *os << c.name; }

class TrackerLooks : public MembershipCardTest, public ::testing::WithParamInterface<TrackerCase> {};

TEST_P(TrackerLooks, FollowTheCardEveryFrame) {
    const auto& c = GetParam();
    // The card is in place before Tracker() builds the button, so even the first waking sees it.
    SetCard(c.status, c.pieces, kNow + c.secondsLeft);
    auto* card = Tracker();
    // A quarter is no count of sixths, so a bar still at 0.25 later proves that nothing wrote to
    // it. The mystery box case relies on that.
    card->progressSlider->SetValueWithoutNotify(0.25f);  // an earlier look
    card->availableLayout->SetActive(true);
    card->completeLayout->SetActive(false);
    // Shown again: the bar follows the card.
    card->gameObject()->SetActive(false);
    card->gameObject()->SetActive(true);
    Settle(2);
    EXPECT_FLOAT_EQ(card->progressSlider->value(), c.bar);
    EXPECT_FALSE(card->progressSlider->interactable);
    EXPECT_EQ(card->availableLayout->activeSelf(), c.available);
    EXPECT_EQ(card->completeLayout->activeSelf(), c.complete);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, hence 01:02:05. An expiry 50 seconds in
    // the past stops at 00:00:00 and does not go negative.
    EXPECT_EQ(card->completeTimerText->text(), c.timer);
    EXPECT_TRUE(Holder()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackerLooks,
    ::testing::Values(
        TrackerCase{"revealedHalf", Status::REVEALED, {1, 2, 5}, 100, 0.5f, true, false, ""},
        TrackerCase{"fivePieces", Status::REVEALED, {1, 2, 3, 4, 5}, 100, 5.0f / 6.0f, true, false, ""},
        TrackerCase{"completeCountsDown", Status::REVEALED, {1, 2, 3, 4, 5, 6}, 3725, 1, false, true, "01:02:05"},
        TrackerCase{"expiredShowsZero", Status::REVEALED, {1, 2, 3, 4, 5, 6}, -50, 1, false, true, "00:00:00"},
        // A mystery box leaves the tracker as it was.
        TrackerCase{"mysteryBox", Status::MYSTERY_BOX, {1}, 100, 0.25f, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MembershipCardTest, ALockedCardHidesTheHolderAndNoCardChangesNothing) {
    // The card is removed before the tracker exists, so it wakes with no card at all and must
    // leave its holder shown.
    player->membershipCardData.reset();
    auto* card = Tracker();
    Settle(2);
    EXPECT_TRUE(Holder()->activeSelf()) << "no card yet";
    SetCard(Status::LOCKED, {});
    Settle(2);
    EXPECT_FALSE(Holder()->activeSelf());
    EXPECT_TRUE(card) << "the tracker itself stays";
}

TEST_F(MembershipCardTest, APieceLandingRefreshesTheBarOfARevealedCardOnly) {
    // Three pieces would fill half the bar, but the card is not revealed, so the landing piece has
    // to leave the bar at 0.
    SetCard(Status::MYSTERY_BOX, {1, 2, 3});
    auto* card = Tracker();
    Settle(2);
    card->OnEndCollect();
    EXPECT_FLOAT_EQ(card->progressSlider->value(), 0);
    // No Settle follows this change, so the step to 4 / 6 is read straight after OnEndCollect.
    SetCard(Status::REVEALED, {1, 2, 3, 4});
    card->OnEndCollect();
    EXPECT_FLOAT_EQ(card->progressSlider->value(), 4.0f / 6.0f);
}

TEST_F(MembershipCardTest, TheTapOpensTheCardsPopupAndIsAlwaysReported) {
    auto* card = Tracker();
    card->OnMCButton();  // no card: nothing opens
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    SetCard(Status::REVEALED, {1, 2});
    card->OnMCButton();
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::MembershipCardRevealedPopup);
    // Closed before the second tap, so the popup found next was opened by that tap.
    ui->HidePopup(UIPopupId::MembershipCardRevealedPopup, false);
    SetValidCard();
    card->OnMCButton();
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::MembershipCardCompletePopup);
    const auto taps = Tracked("Clicked Tracker");
    // All three taps are counted, including the first one that opened nothing. The assert also
    // guards the index below.
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[0], (PropertyTable{{"Type", std::string("Membership Card Tracker")},
                                      {"Source", std::string("Homepage")}}));
}

TEST_F(MembershipCardTest, TheRevealedCardShowsItsPiecesAndPlaysTheRevealOncePerReveal) {
    SetCard(Status::REVEALED, {1, 2, 5});
    ui->doRevealMembershipCardRevealedPopup = true;
    ui->ShowPopup(UIPopupId::MembershipCardRevealedPopup, true);
    auto* popup = Popup<MembershipCardRevealedPopup>(UIPopupId::MembershipCardRevealedPopup);
    ASSERT_NE(popup, nullptr);
    int reveals = 0;
    popup->OnReveal.Add([&reveals] { ++reveals; });
    // The first showing raised the reveal before this test could listen: show it again as the roll
    // loop does for the next reveal.
    ui->HidePopup(UIPopupId::MembershipCardRevealedPopup, false);
    ui->doRevealMembershipCardRevealedPopup = true;
    ui->ShowPopup(UIPopupId::MembershipCardRevealedPopup, true);
    EXPECT_EQ(reveals, 1);
    // The showing uses up the flag. That is why the reopening at the end, with the flag unset,
    // leaves the count at 1.
    EXPECT_FALSE(ui->doRevealMembershipCardRevealedPopup);
    std::vector<bool> pieces;
    // The list is zero-based while the pieces count from 1, so pieces 1, 2 and 5 light the entries
    // 0, 1 and 4.
    for (auto& piece : popup->puzzlePieces) pieces.push_back(piece->activeSelf());
    EXPECT_EQ(pieces, (std::vector<bool>{true, true, false, false, true, false}));
    Settle(1);
    EXPECT_TRUE(Sees("3 of 6 pieces")) << Seen();

    ui->HidePopup(UIPopupId::MembershipCardRevealedPopup, false);
    ui->ShowPopup(UIPopupId::MembershipCardRevealedPopup, true);  // reopened from the tracker
    EXPECT_EQ(reveals, 1);
}

TEST_F(MembershipCardTest, ContinueOnTheCompletionOutsideAWorldOnlyCloses) {
    // 90 seconds ahead, read below as 00:01:30.
    SetValidCard(kNow + 90);
    ui->doRevealMembershipCardCompletePopup = true;
    ui->ShowPopup(UIPopupId::MembershipCardCompleteRevealPopup, true);
    auto* popup = Popup<MembershipCardCompleteRevealPopup>(UIPopupId::MembershipCardCompleteRevealPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(ui->doRevealMembershipCardCompletePopup);
    Settle(1);
    EXPECT_EQ(popup->expireTimeText->text(), "00:01:30");
    // No world is loaded in this test, so Continue has nowhere to go on to: both the popup id and
    // its object must be gone afterwards.
    popup->OnContinueButton();
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(MembershipCardTest, TheCompleteCardCountsDownItsValidity) {
    SetValidCard(kNow + 100);
    ui->ShowPopup(UIPopupId::MembershipCardCompletePopup, true);
    Settle(1);
    EXPECT_TRUE(Sees("Redeem within 00:01:40")) << Seen();
    // The device clock takes milliseconds. After moving 40 seconds on, 60 of the 100 remain, so
    // the text must be worked out anew from the clock while the popup stays open.
    engine::DeviceClock::Set((kNow + 40) * 1000);
    Settle(1);
    EXPECT_TRUE(Sees("Redeem within 00:01:00")) << Seen();
}

}  // namespace
