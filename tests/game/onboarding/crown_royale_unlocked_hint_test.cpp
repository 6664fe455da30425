/*
 * Checks the hint that opens the tournament entry popup on its royale page, under an overlay,
 * while the roll loop is resetting the tournaments. Setup marks both competitions as due for a
 * reset, and a helper brings the session to the end of the reset's own popups, where
 * TournamentResetComplete is offered to the hints. While the hint is current the loop waits;
 * closing the popup, not tapping the overlay, ends it and lets the reset finish. Tests that don't
 * need the loop offer the event straight to the manager.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game/competitions/tournament_entry_popups.h"
#include "game/competitions/tournament_popup.h"
#include "game/onboarding/crown_royale_unlocked_hint.h"
#include "tests/game/onboarding/onboarding_hints_fixture.h"

namespace {

using UIPopupId = GlobalEnums::UIPopupId;
using TournamentType = GlobalEnums::TournamentType;

class CrownRoyaleUnlockedHitTest : public hints_test::HintsFixture {
protected:
    void SetUp() override {
        HintsFixture::SetUp();
        hint = Hint<CrownRoyaleUnlockedHit>();
        // Keeps the board's breakables hint from taking a RollReady that comes after the reset,
        // which would spoil the checks for no current hint.
        player->playerLocalData.didShowBreakablesHint = true;
        ASSERT_NE(hint, nullptr);
        CrownRoyaleStatusData royale;
        royale.eligible = true;
        // The reset flags double as a probe: still true means the loop is waiting, false means the
        // reset went through.
        royale.reset = true;
        player->crownRoyaleStatusData = royale;
        CrownTournamentStatusData crown;
        crown.reset = true;
        player->crownTournamentStatusData = crown;
    }
    TournamentPopup* Entry() const {
        return dynamic_cast<TournamentPopup*>(ui->GetPopup(UIPopupId::TournamentEntryPopup));
    }
    // The popup must exist and be active along with its parents, so one that was created earlier
    // and then hidden counts as not shown.
    bool EntryShown() const {
        auto* entry = Entry();
        return entry && entry->gameObject()->activeInHierarchy();
    }
    // The roll loop has finished the period's popups while resetting the tournaments.
    void FinishTournamentResetPopups() {
        // The test jumps straight into the reset, so it also has to supply the state that came
        // before it.
        session->stateBeforeTournamentReset = GameplayState::RollReady;
        session->SetState(GameplayState::TournamentReset);
        session->OnTournamentResetUIFlowComplete();
        app.RunFrame(1.0 / 60);
    }

    std::shared_ptr<CrownRoyaleUnlockedHit> hint;
};

TEST_F(CrownRoyaleUnlockedHitTest, TheRoyalePageOpensUnderTheOverlayAndTheResetWaitsForItsClose) {
    FinishTournamentResetPopups();
    ASSERT_EQ(onboarding->currentHint(), hint.get());
    ASSERT_TRUE(EntryShown());
    EXPECT_EQ(Entry()->Page(), TournamentType::ROYALE);
    auto* overlay = hint->screen.Get();
    ASSERT_TRUE(Shown(overlay));
    EXPECT_TRUE(ReadBackLocalData().didShowCrownRoyaleUnlockedHint) << "saved as it shows";
    EXPECT_TRUE(player->crownRoyaleStatusData->reset) << "the roll loop waits";

    AfterIntro();
    overlay->OnTap();
    EXPECT_FALSE(Shown(overlay));
    EXPECT_TRUE(EntryShown()) << "the entry popup stays";
    // The tap takes the overlay away but leaves the hint current, so the reset is still held up
    // here.
    EXPECT_EQ(onboarding->currentHint(), hint.get());

    ui->HidePopup(UIPopupId::TournamentEntryPopup, false);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    ASSERT_FALSE(hintsDone.empty());
    // Just the first entry is compared, since the released loop goes on and may offer further
    // events to the hints.
    EXPECT_EQ(hintsDone.front(), Type::TournamentResetComplete);
    EXPECT_FALSE(player->crownRoyaleStatusData->reset) << "the reset finished";
    EXPECT_FALSE(player->crownTournamentStatusData->reset);

    // A later popup 54 close belongs to no hint.
    hintsDone.clear();
    TournamentPopup::ShowOnPage(UIPopupId::TournamentEntryPopup, TournamentType::CROWN, true);
    ui->HidePopup(UIPopupId::TournamentEntryPopup, false);
    EXPECT_TRUE(hintsDone.empty());
}

TEST_F(CrownRoyaleUnlockedHitTest, AnyCloseOfTheEntryPopupEndsTheHintEvenBeforeTheTap) {
    // Both ways of closing the popup have to release the waiting event, so the same steps run once
    // for each.
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "its own close");
        // The first pass sets this flag as the hint shows; without clearing it the second pass
        // would be declined.
        player->playerLocalData.didShowCrownRoyaleUnlockedHint = false;
        hintsDone.clear();
        ASSERT_TRUE(onboarding->CheckShowHint(Type::TournamentResetComplete));
        // Taken before the popup closes, because the overlay outlives the hint and is still needed
        // for the tap at the end of the pass.
        auto* overlay = hint->screen.Get();
        ui->HidePopup(UIPopupId::TournamentEntryPopup, forced);
        EXPECT_EQ(onboarding->currentHint(), nullptr);
        EXPECT_EQ(hintsDone, std::vector<Type>{Type::TournamentResetComplete});
        EXPECT_TRUE(Shown(overlay)) << "the overlay stays until tapped";
        AfterIntro();
        // Removes the overlay that is left, so the next pass does not start with it on the screen.
        overlay->OnTap();
    }
}

TEST_F(CrownRoyaleUnlockedHitTest, AfterARestartTheHintIsDeclinedAndTheResetGoesOn) {
    ASSERT_TRUE(onboarding->CheckShowHint(Type::TournamentResetComplete));
    ui->HidePopup(UIPopupId::TournamentEntryPopup, false);
    player->playerLocalData = PlayerLocalData{};
    player->LoadPlayerLocalData();
    // Makes sure the flag really came back from the file; otherwise the decline below would prove
    // nothing about a restart.
    ASSERT_TRUE(player->playerLocalData.didShowCrownRoyaleUnlockedHint);

    hintsDone.clear();
    FinishTournamentResetPopups();
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_FALSE(EntryShown());
    ASSERT_FALSE(hintsDone.empty());
    EXPECT_EQ(hintsDone.front(), Type::TournamentResetComplete) << "released at once";
    EXPECT_FALSE(player->crownRoyaleStatusData->reset);
}

TEST_F(CrownRoyaleUnlockedHitTest, WithoutATemplateTheResetIsNotHeldUp) {
    // With no overlay to show, the hint must let go of the event at once, or the reset would wait
    // for a popup that does not open.
    hint->screenTemplate = {};
    FinishTournamentResetPopups();
    EXPECT_EQ(onboarding->currentHint(), nullptr);
    EXPECT_FALSE(EntryShown());
    EXPECT_FALSE(player->crownRoyaleStatusData->reset);
    // The flag stays unsaved, so the hint can still be shown at a later reset.
    EXPECT_FALSE(ReadBackLocalData().didShowCrownRoyaleUnlockedHint) << "still to come";
}

TEST_F(CrownRoyaleUnlockedHitTest, TheOverlayRaisesTheRoyalePageUntilTapped) {
    ASSERT_TRUE(onboarding->CheckShowHint(Type::TournamentResetComplete));
    auto* page = dynamic_cast<RoyaleTournamentEntryPopup*>(Entry()->royaleTournament.Get());
    ASSERT_NE(page, nullptr);
    auto* overlay = dynamic_cast<CrownRoyaleUnlockedHitScreen*>(hint->screen.Get());
    ASSERT_NE(overlay, nullptr);
    // The overlay has to hold the very page that is open, since it changes the sorting of that
    // page's canvases.
    EXPECT_EQ(overlay->royaleTournamentEntryPopup(), page);
    struct Layer {
        const char* name;
        engine::Canvas* canvas;
        // The sorting order expected while the canvas is raised, for instance 5 for the title and
        // 4 for the prize highlight.
        int raisedOrder;
    };
    // The canvas pointers are collected once, so the checks before and after the tap look at the
    // same objects.
    const Layer layers[] = {{"title", page->titleCanvasOverrideSortingObjects.Get(), 5},
                            {"jackpot title", page->jackpotTitleCanvasOverrideSortingObjects.Get(), 5},
                            {"prize highlight", page->prizeHighlightCanvasOverrideSortingObjects.Get(), 4}};
    for (const Layer& layer : layers) {
        ASSERT_NE(layer.canvas, nullptr) << layer.name;
        EXPECT_TRUE(layer.canvas->overrideSorting) << layer.name;
        EXPECT_EQ(layer.canvas->sortingOrder, layer.raisedOrder) << layer.name;
    }
    AfterIntro();
    overlay->OnTap();
    // Switching the override off is what is checked here; the order number left in the canvas is
    // not.
    for (const Layer& layer : layers) EXPECT_FALSE(layer.canvas->overrideSorting) << layer.name;
    EXPECT_TRUE(EntryShown());
}

}  // namespace
