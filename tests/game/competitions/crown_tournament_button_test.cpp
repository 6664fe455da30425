/*
 * Exercises the crown tournament button, built under the UI canvas: which of its two tiers it
 * shows, the rank or locked text, the countdown and the popup a tap opens. The tests write the
 * statuses straight into the player manager before building the button, because it takes its tier
 * when shown and holds it in currentTournamentType. A later status change reaches it through a
 * player event, a hide and show, or the end of its switch animation. The countdown test moves the
 * device clock by hand and runs a frame so the text is redrawn.
 */
#include "game/competitions/crown_tournament_button.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/competitions/tournament_popup.h"
#include "game/scenes/competitions_templates.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace {

using TournamentType = GlobalEnums::TournamentType;
using UIPopupId = GlobalEnums::UIPopupId;
using competitionstest::Crown;
using competitionstest::Royale;

class CrownTournamentButtonTest : public competitionstest::CompetitionsFixture {
protected:
    // Set the statuses and periods before calling this: the button wakes when the build ends and
    // reads its tier then.
    CrownTournamentButton* Button() {
        return Build([](engine::GameObject* canvas) {
            return CompetitionsTemplates::BuildCrownTournamentButton(canvas, {0, 0});
        });
    }
    // Reads the rank from the group of the tier the button holds now. A hidden text gives a
    // marker, so it can't be mistaken for a visible but empty one.
    static std::string RankShown(const CrownTournamentButton& b) {
        auto* text = b.GetCurrentCrownObjects().rankText.Get();
        return Shown(text) ? text->text() : "<hidden>";
    }
};

// What the button shows for the two statuses the server last sent.
struct TierCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters and digits.
    const char* name;
    std::optional<CrownTournamentStatusData> crown;
    std::optional<CrownRoyaleStatusData> royale;
    // ROYALE is expected where the crown rank is 1 and the Royale status is both eligible and
    // enrolled. If either status is absent the tier is NONE, even for a crown leader.
    TournamentType tier;
    bool crownGroup, royaleGroup;
    const char* rank;
    bool locked;
};

class ButtonTiers : public CrownTournamentButtonTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(ButtonTiers, TheTierTheRankAndTheLockedTextFollowTheStatuses) {
    const auto& c = GetParam();
    // Must come before the button is built, or the button would start on the tier of the earlier
    // statuses.
    SetStatuses(c.crown, c.royale);
    auto* button = Button();
    EXPECT_EQ(button->GetTournamentType(), c.tier);
    EXPECT_EQ(button->currentTournamentType, c.tier) << "taken when shown";
    EXPECT_EQ(Shown(button->tournamentCrownObjects.contentBase.Get()), c.crownGroup);
    EXPECT_EQ(Shown(button->royaleCrownObjects.contentBase.Get()), c.royaleGroup);
    // Without a tier neither group is shown, so the rank and locked values in those rows are
    // placeholders that are not compared.
    if (c.tier == TournamentType::NONE) return;
    EXPECT_EQ(RankShown(*button), c.rank);
    EXPECT_EQ(Shown(button->GetCurrentCrownObjects().lockedText.Get()), c.locked);
}

// The rank comes from the shown tier's own status: the royale row shows 4, not the crown rank of
// 1. Ranks of 0 and -1 hide the text, and being enrolled is enough to hide the locked text even
// without a rank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTiers,
    ::testing::Values(TierCase{"noStatuses", std::nullopt, std::nullopt, TournamentType::NONE, false, false,
                               "", true},
                      TierCase{"noRoyaleStatus", Crown(true, 1), std::nullopt, TournamentType::NONE, false,
                               false, "", true},
                      TierCase{"crownLocked", Crown(false, 0), Royale(false, false, 0), TournamentType::CROWN,
                               true, false, "<hidden>", true},
                      TierCase{"crownThird", Crown(true, 3), Royale(true, false, 0), TournamentType::CROWN,
                               true, false, "3", false},
                      TierCase{"leaderNotInTheRoyale", Crown(true, 1), Royale(true, false, 0),
                               TournamentType::CROWN, true, false, "1", false},
                      TierCase{"leaderNotEligible", Crown(true, 1), Royale(false, true, 2),
                               TournamentType::CROWN, true, false, "1", false},
                      TierCase{"royale", Crown(true, 1), Royale(true, true, 4), TournamentType::ROYALE, false,
                               true, "4", false},
                      TierCase{"royaleUnranked", Crown(true, 1), Royale(true, true, 0),
                               TournamentType::ROYALE, false, true, "<hidden>", false},
                      TierCase{"negativeRank", Crown(true, -1), Royale(false, false, 0),
                               TournamentType::CROWN, true, false, "<hidden>", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrownTournamentButtonTest, TheCountdownTicksToTheTiersEndAndStopsAtZero) {
    SetStatuses(Crown(true, 2), Royale(false, false, 0));
    // The two tiers end an hour apart, so the first reading of 01:00:00 also proves that the crown
    // tier's end was taken.
    SetPeriods(kNow + 3600, kNow + 7200);
    auto* button = Button();
    auto* time = button->tournamentCrownObjects.remainingTimeText.Get();
    EXPECT_EQ(time->text(), "01:00:00");
    // 61 seconds off 3600 leaves 3539, which is 58 minutes and 59 seconds.
    engine::DeviceClock::Advance(61'000);
    app.RunFrame(0.016);
    EXPECT_EQ(time->text(), "00:58:59") << "every frame while shown";
    // Now 61 seconds past the end: the difference is negative and the text must stop at zero.
    engine::DeviceClock::Advance(3600'000);
    app.RunFrame(0.016);
    EXPECT_EQ(time->text(), "00:00:00") << "an ended period shows zero until new settings come";
}

TEST_F(CrownTournamentButtonTest, ATapOpensTheLeaderboardWhenEnrolledElseTheEntryOnTheTiersPage) {
    struct Case {
        const char* name;
        std::optional<CrownTournamentStatusData> crown;
        std::optional<CrownRoyaleStatusData> royale;
        UIPopupId opened;
        TournamentType page;
    };
    const Case cases[] = {
        {"enrolled crown", Crown(true, 3), Royale(true, false, 0), UIPopupId::TournamentLeaderboardPopup,
         TournamentType::CROWN},
        {"locked crown", Crown(false, 0), Royale(false, false, 0), UIPopupId::TournamentEntryPopup,
         TournamentType::CROWN},
        {"royale", Crown(true, 1), Royale(true, true, 5), UIPopupId::TournamentLeaderboardPopup,
         TournamentType::ROYALE},
        {"no statuses", std::nullopt, std::nullopt, UIPopupId::TournamentEntryPopup, TournamentType::NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the popup left by the previous case, so the check of the current popup can't pass
        // on a stale one.
        ui->HidePopup(ui->CurrentPopupId(), true);
        SetStatuses(c.crown, c.royale);
        auto* button = Button();
        button->OnButton();
        Settle(2);
        EXPECT_EQ(ui->CurrentPopupId(), c.opened);
        // The leaderboard and the entry popup are both read through their common type, which tells
        // the page they opened on.
        auto* container = dynamic_cast<TournamentPopup*>(ui->GetPopup(c.opened));
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->Page(), c.page);
        // Each case builds its own button, so this one is removed before the statuses change for
        // the next.
        engine::Destroy(button->gameObject());
        Settle(1);
    }
}

// The tier changes only on the events the button listens to while shown.
TEST_F(CrownTournamentButtonTest, ADiceGameEndRefreshesTheTierWhileShownAndAnEndWithoutARoyaleStatusKeepsIt) {
    // Eligible and enrolled in the Royale, but second in the crown tier: the rank alone holds the
    // button on CROWN.
    SetStatuses(Crown(true, 2), Royale(true, true, 0));
    auto* button = Button();
    ASSERT_EQ(button->currentTournamentType, TournamentType::CROWN);
    StartWithGame();
    // The reply lifts the crown rank to 1, which completes the conditions for the Royale, and
    // gives the Royale rank 7 that the button must then show.
    Answer(
        "/v9/dicegame/end",
        R"({"code":200,"tournament":{"crownsHitWon":1,"basicStatus":{"enrolled":true,"userLeaderboardRank":1},
                "royaleStatus":{"eligible":true,"enrolled":true,"userLeaderboardRank":7}}})");
    player->DiceGameEnd("world_0", 0, 0);
    Settle();
    EXPECT_EQ(button->currentTournamentType, TournamentType::ROYALE);
    EXPECT_EQ(RankShown(*button), "7");

    // A part that says nothing of the Royale tier leaves its status: the HUD keeps its tier.
    StartWithGame();
    // No royaleStatus in this reply. The stored one, with rank 7, has to survive, since a missing
    // status would turn the tier to NONE.
    Answer(
        "/v9/dicegame/end",
        R"({"code":200,"tournament":{"crownsDoubleWin":1,"basicStatus":{"enrolled":true,"userLeaderboardRank":1}}})");
    player->DiceGameEnd("world_0", 0, 0);
    Settle();
    ASSERT_TRUE(player->crownRoyaleStatusData);
    EXPECT_EQ(player->crownRoyaleStatusData->userLeaderboardRank, 7);
    EXPECT_EQ(button->currentTournamentType, TournamentType::ROYALE);

    button->gameObject()->SetActive(false);
    // Would send the button back to CROWN if it heard the event raised next.
    player->crownRoyaleStatusData->enrolled = false;
    player->OnDiceRollEndComplete.Raise();
    EXPECT_EQ(button->currentTournamentType, TournamentType::ROYALE) << "hidden, it does not listen";
    button->gameObject()->SetActive(true);
    EXPECT_EQ(button->currentTournamentType, TournamentType::CROWN) << "shown again, it looks afresh";
}

TEST_F(CrownTournamentButtonTest, TheSwitchAnimationsEndAndAZindleStrikeClaimRefreshTheTier) {
    SetStatuses(Crown(true, 2), Royale(true, true, 1));
    auto* button = Button();
    // Writing the status raises no event, so the button still holds CROWN on the next line
    // although the Royale conditions are now met.
    player->crownTournamentStatusData->userLeaderboardRank = 1;
    EXPECT_EQ(button->currentTournamentType, TournamentType::CROWN);
    button->OnCrownRoyaleswitchAnimationEnd();
    EXPECT_EQ(button->currentTournamentType, TournamentType::ROYALE);
    player->crownTournamentStatusData->userLeaderboardRank = 2;
    // Raised with false on purpose: the button must look at the statuses again all the same, and a
    // crown rank of 2 takes it back to CROWN.
    player->OnClaimWatchAdZindleStrikeComplete.Raise(false);
    EXPECT_EQ(button->currentTournamentType, TournamentType::CROWN) << "whatever the claim's outcome";
}

}  // namespace
