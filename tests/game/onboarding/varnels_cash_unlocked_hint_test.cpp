/*
 * Follows the hint that leads from the world's tourney button to a free tourney in the VarnelsCash
 * screen. Unlock sets the mode's lock, Enter offers world states, and OpenTourneys queues a list
 * and shows the screen, whose arrival decides on the second overlay. One hint object carries its
 * state across these overlays: currentHint tells whether it is still running, while the saved
 * didShowVarnelsCashUnlockedHint flag tells whether it is finished for good. A list must be queued
 * before the screen opens, and the lock set before the event that depends on it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/net/fake_http_transport.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "game/competitions/tourney_available_entry.h"
#include "game/competitions/varnels_cash_button.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/competitions/varnels_cash_tourneys_tab.h"
#include "game/homepage/homepage_screen.h"
#include "game/onboarding/varnels_cash_unlocked_hint.h"
#include "game/ui/widgets/offset_to_target.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

using UIScreenId = GlobalEnums::UIScreenId;

class VarnelsCashUnlockedHintTest : public hints_test::HintsFixture {
protected:
    void SetUp() override {
        HintsFixture::SetUp();
        hint = Hint<VarnelsCashUnlockedHint>();
        ASSERT_NE(hint, nullptr);
        // Marked as already seen, so that the breakables hint does not compete for the states
        // offered here.
        player->playerLocalData.didShowBreakablesHint = true;
    }
    void Unlock(bool unlocked = true) {
        // Zero rolls remaining means unlocked; 3 stands for any count that still locks the mode.
        // The button is reset afterwards because it has to take up the new count.
        player->rollsRemainingToUnlockTourney = unlocked ? 0 : 3;
        if (auto* button = screen->tourneyButton.Get()) button->ResetButton();
    }
    // Shows the VarnelsCash screen with a paid tourney on offer, and a free one below it when asked,
    // and lets the list arrive: the tab offers its event itself.
    VarnelsCashScreen* OpenTourneys(bool freeRow) {
        nlohmann::json templates = nlohmann::json::array({Template("t-paid", 10, false, 0)});
        if (freeRow) templates.push_back(Template("t-free", 0, true, 1));
        // Queued before the screen is shown, because showing it is what asks for the list; Settle
        // then lets the reply arrive.
        fake->Enqueue(engine::FakeHttpTransport::Reply(
                          200, nlohmann::json{{"code", 200}, {"templates", templates}}.dump()),
                      "/tourney/templates/");
        ui->ShowScreen(UIScreenId::VarnelsCashTournament, true, false);
        Settle();
        return dynamic_cast<VarnelsCashScreen*>(ui->GetScreen(UIScreenId::VarnelsCashTournament));
    }
    // The fee and the free flag are independent fields, so a caller has to keep them in agreement:
    // 10 with false, 0 with true.
    static nlohmann::json Template(const std::string& id, int fee, bool free, int sortIndex) {
        return {{"templateId", id},     {"name", "Cup " + id}, {"sortIndex", sortIndex}, {"entryFee", fee},
                {"numberOfPlayers", 6}, {"freeEntry", free},   {"prizePool", nlohmann::json::array()}};
    }
    bool Lifted(VarnelsCashButton* button) const { return button->canvasOverrideSorting->overrideSorting; }

    std::shared_ptr<VarnelsCashUnlockedHint> hint;
};

TEST_F(VarnelsCashUnlockedHintTest, TheWorldsOverlayPointsAtTheEntryAndItsTapOpensTheModeOnce) {
    // The homepage was shown before the mode unlocked: its entry still reads locked.
    ui->ShowScreen(UIScreenId::MainMenu, true, false);
    app.RunFrame(1.0 / 60);
    auto* homepage = dynamic_cast<HomepageScreen*>(ui->GetScreen(UIScreenId::MainMenu));
    ASSERT_NE(homepage, nullptr);
    ui->ShowScreen(UIScreenId::Gameplay, false, false);
    app.RunFrame(1.0 / 60);
    // Resets only the world's button. The homepage keeps an entry of its own, which stays in its
    // locked look and serves as the control at the end of the test.
    Unlock();

    Enter(GameplayState::RollReady);
    auto* overlay = dynamic_cast<VarnelsCashUnlockedScreen1*>(hint->screen1.Get());
    ASSERT_TRUE(Shown(overlay));
    auto* entry = screen->tourneyButton.Get();
    EXPECT_TRUE(Lifted(entry));
    ASSERT_FALSE(overlay->tooltipElementsOffsets.empty());
    auto* pointer = overlay->tooltipElementsOffsets[0].Get();
    EXPECT_TRUE(pointer->gameObject()->activeSelf());
    EXPECT_EQ(pointer->pointPlace.Get(), entry->transform());

    AfterIntro();
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(Lifted(entry));
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::VarnelsCashTournament);
    // Had the tap also pressed the homepage's entry, that entry, still locked, would have shown
    // its unlock tooltip.
    EXPECT_FALSE(homepage->tourneyButton->unlockTooltip->activeSelf()) << "only the entry pointed at is pressed";
    EXPECT_EQ(onboarding->currentHint(), hint.get()) << "the hint goes on on the VarnelsCash screen";
    EXPECT_FALSE(player->playerLocalData.didShowVarnelsCashUnlockedHint);
}

struct ListRow {
    std::string name;
    // The lock at the moment the list arrives, not when the hint began.
    bool unlocked;
    bool freeRow;
    // Whether the overlay on the list is shown.
    bool accepted;
    // Whether the saved flag says that the hint must not come again.
    bool flagSet;
};

class VarnelsCashListTest : public VarnelsCashUnlockedHintTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(VarnelsCashListTest, TheLoadedListDecides) {
    const ListRow& row = GetParam();
    Unlock();
    Enter(GameplayState::RollReady);
    ASSERT_EQ(onboarding->currentHint(), hint.get());
    // The mode is unlocked first so that the hint becomes current in the world, and only then
    // given the row's lock. This lets a locked list meet a hint that is already running.
    Unlock(row.unlocked);
    OpenTourneys(row.freeRow);

    EXPECT_EQ(Shown(hint->screen2.Get()), row.accepted);
    // With a free row listed, whether the hint stays current is left open here; only the overlay
    // and the flag are checked.
    if (!row.freeRow) {
        EXPECT_EQ(onboarding->currentHint(), nullptr) << "nothing free: the hint is over for now";
    }
    EXPECT_EQ(ReadBackLocalData().didShowVarnelsCashUnlockedHint, row.flagSet);
}

// Only an unlocked mode without a free tourney sets the flag. A locked mode without one ends the
// hint too, but leaves the flag clear so that it can return.
INSTANTIATE_TEST_SUITE_P(
    Lists, VarnelsCashListTest,
    ::testing::Values(ListRow{"AFreeTourneyIsPointedAt", true, true, true, false},
                      ListRow{"NoFreeTourneyEndsTheHintForGood", true, false, false, true},
                      ListRow{"ALockedModeWithAFreeRowWaits", false, true, false, false},
                      ListRow{"ALockedModeWithoutAFreeRowKeepsTheHint", false, false, false, false}),
    [](const ::testing::TestParamInfo<ListRow>& info) { return info.param.name; });

TEST_F(VarnelsCashUnlockedHintTest, OnlyTheVarnelsCashScreenAnswersTheListEvent) {
    Unlock();
    // The mode is unlocked but its screen is not open. This must not be mistaken for a list
    // without a free tourney, which would set the flag and end the hint for good.
    EXPECT_FALSE(onboarding->CheckShowHint(Type::TourneyScreen));
    EXPECT_FALSE(ReadBackLocalData().didShowVarnelsCashUnlockedHint);
}

TEST_F(VarnelsCashUnlockedHintTest, TheListsOverlayRaisesTheFreeRowOnceLaidOutAndPutsItBack) {
    Unlock();
    auto* tourneys = OpenTourneys(true);
    ASSERT_NE(tourneys, nullptr);
    auto* overlay = dynamic_cast<VarnelsCashUnlockedScreen2*>(hint->screen2.Get());
    ASSERT_TRUE(Shown(overlay)) << "no world overlay is needed first";
    auto* free = tourneys->GetFreeTourney();
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(free->tourneyData && free->tourneyData->freeEntry);
    EXPECT_EQ(overlay->freeTourney.Get(), free);
    EXPECT_EQ(overlay->tourneyScreen.Get(), tourneys);
    EXPECT_TRUE(overlay->allowTap) << "the overlay allows taps itself";
    EXPECT_TRUE(free->canvasOverrideSorting->overrideSorting);
    ASSERT_FALSE(free->nonPlayButtons.empty());
    for (auto& button : free->nonPlayButtons) EXPECT_FALSE(button->interactable) << "only Play stays usable";
    auto* scroll = tourneys->tourneysTab->scrollRect.Get();
    // Scrolling is off while the overlay is up, so the raised row cannot slide away from the
    // bubble that points at it.
    EXPECT_FALSE(scroll->vertical) << "the list is held at the row";
    EXPECT_TRUE(overlay->speechBubbleOffset->gameObject()->activeSelf());
    EXPECT_EQ(overlay->speechBubbleOffset->pointPlace.Get(), free->entryFeeText.rewardAmountText->transform());

    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(free->canvasOverrideSorting->overrideSorting);
    // The tap must undo each change made to the row and the list, or the player would be left with
    // dead buttons and a list that does not scroll.
    for (auto& button : free->nonPlayButtons) EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_EQ(onboarding->currentHint(), hint.get()) << "the session's overlay is still to come";
    EXPECT_FALSE(ReadBackLocalData().didShowVarnelsCashUnlockedHint);
}

TEST_F(VarnelsCashUnlockedHintTest, TheSessionsMinutesAreRoundedHalvesToEven) {
    struct Case {
        double seconds;
        int64_t minutes;
    };
    // 90 s is 1.5 minutes and gives 2, 150 s is 2.5 and also gives 2, and 210 s is 3.5 and gives
    // 4. Rounding halves up would turn 150 s into 3. 59 s shows that values off the half go to the
    // nearest minute.
    for (const Case& c : {Case{90, 2}, Case{150, 2}, Case{210, 4}, Case{59, 1}, Case{0, 0}})
        EXPECT_EQ(VarnelsCashUnlockedScreen3::MinutesLeft(c.seconds), c.minutes) << c.seconds << " s";
}

TEST_F(VarnelsCashUnlockedHintTest, WithoutASessionItsEventIsDeclined) {
    Unlock();
    // The event alone is not enough: with no session there are no minutes to show, so no overlay
    // is made and the flag stays clear.
    EXPECT_FALSE(onboarding->CheckShowHint(Type::TourneyMinigameManagerSetState));
    EXPECT_EQ(hint->screen3.Get(), nullptr);
    EXPECT_FALSE(ReadBackLocalData().didShowVarnelsCashUnlockedHint);
}

TEST_F(VarnelsCashUnlockedHintTest, TheRemoteSwitchKeepsOnlyTheWorldsOverlayAway) {
    Remote(R"({"display_varnels_cash": false})");
    Unlock();
    Enter(GameplayState::RollReady);
    // The switch is off before RollReady is offered, so the first overlay is never created, yet
    // the list's overlay below still appears without it.
    EXPECT_EQ(hint->screen1.Get(), nullptr);
    OpenTourneys(true);
    EXPECT_TRUE(Shown(hint->screen2.Get()));
}

}  // namespace
