/*
 * Checks how crown and Royale leaderboard rows draw an entry: place, background, prize, picture,
 * text hooks and canvas sorting. Rows are copied from the template of the real leaderboard page,
 * so the template's wiring is tested along with the code. Init fills a row from an entry and the
 * player's own rank, and several tests call it twice so that the second drawing has to undo the
 * first. A Royale row also looks at the player's Royale status during Init, so tests that depend
 * on it set it beforehand.
 */
#include "game/competitions/tournament_entries.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/competitions/tournament_leaderboard_popups.h"
#include "tests/game/competitions/tournament_pages_fixture.h"

namespace {

using competitionstest::Royale;

class TournamentEntriesTest : public competitionstest::TournamentPagesFixture {
protected:
    // Shows the leaderboard on the first call and reuses it afterwards, so one test can make
    // several rows.
    TournamentLeaderboardPopup* Board() {
        if (!ui->GetPopup(UIPopupId::TournamentLeaderboardPopup)) ui->ShowPopup(UIPopupId::TournamentLeaderboardPopup, true);
        return dynamic_cast<TournamentLeaderboardPopup*>(ui->GetPopup(UIPopupId::TournamentLeaderboardPopup));
    }
    // A row made from the leaderboard's own row template, as the page makes it.
    template <class Row, class Page>
    Row* MakeRow(engine::Ref<UIPopup> page) {
        // Row and Page must belong together: the cast reaches the page's own template, and Row is
        // the component looked up on the copy.
        auto* typed = dynamic_cast<Page*>(page.Get());
        auto& rowTemplate = typed->entryTemplate;
        return Build([&](engine::GameObject* canvas) {
            // The template keyword is needed because the type of the copy depends on Page.
            return engine::Instantiate(rowTemplate, canvas)->template GetComponent<Row>();
        });
    }
    CrownTournamentEntry* CrownRow() {
        return MakeRow<CrownTournamentEntry, CrownTournamentLeaderboardPopup>(Board()->crownTournament);
    }
    RoyaleTournamentEntry* RoyaleRow() {
        return MakeRow<RoyaleTournamentEntry, RoyaleTournamentLeaderboardPopup>(Board()->royaleTournament);
    }
    // Names the background by comparing sprites, in the order first, player, normal; a sprite
    // shared by two roles would get the earlier name.
    static std::string Background(const TournamentEntry& row) {
        auto sprite = row.background->sprite;
        if (sprite == row.firstBackground) return "first";
        if (sprite == row.playerBackground) return "player";
        if (sprite == row.normalBackground) return "normal";
        return "other";
    }
    // The place as the row reads it.
    static std::string Place(const TournamentEntry& row, const engine::Ref<engine::Localize>& percent = nullptr) {
        // Joins the visible parts with a bar and skips hidden ones. If a row left both its plain
        // and its special place showing, the result would hold a bar and match no expected text.
        std::string shown;
        auto add = [&](const std::string& part) {
            if (part != "<hidden>") shown += (shown.empty() ? "" : "|") + part;
        };
        add(Line(row.rankingLoc));
        add(Line(row.specialRankingLoc));
        if (percent) add(Line(percent));
        return shown;
    }
};

// ------------------------------------------------------------------ the crown row

struct CrownRowCase {
    const char* name;
    // The row counts as the player's own when the two are equal, even at 0.
    int rank, playerRank;
    const char* place;
    const char* background;
    bool crownIcon;
};

class CrownRowInit : public TournamentEntriesTest, public ::testing::WithParamInterface<CrownRowCase> {};

TEST_P(CrownRowInit, ThePlaceTextAndBackgroundFollowTheRank) {
    const auto& c = GetParam();
    auto* row = CrownRow();
    // One setting for each of the ranks 1 to 3, looked up below by rank minus one.
    ASSERT_EQ(row->specialPlacementsSettings.size(), 3u);
    // Drawn first as another place, so that every part has been shown once.
    row->Init(CrownEntry(2), 2);
    // 42 is the crown count, read back below to show that the second drawing replaced the first.
    row->Init(CrownEntry(c.rank, 42), c.playerRank);
    EXPECT_EQ(Place(*row), c.place);
    EXPECT_EQ(Background(*row), c.background);
    EXPECT_EQ(Shown(row->crownIcon.Get()), c.crownIcon);
    EXPECT_EQ(Line(row->crownsAmount), "42");
    EXPECT_EQ(Line(row->firstName), "P" + std::to_string(c.rank));
    // Places below third have no gradient to compare. For rank 3 the setting at index 2 is
    // expected.
    if (c.rank >= 1 && c.rank <= 3) {
        auto* gradient = row->specialRankingText->GetComponent<TextGradient>();
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->preset, row->specialPlacementsSettings[c.rank - 1].gradient);
    }
}

// The first-place background wins over the player's own, but third place takes the player's
// background while keeping its special text. The icon goes with rank 1 alone. Zero and negative
// ranks take the plain path and get the same ending as the others, as in -3th.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrownRowInit,
    ::testing::Values(CrownRowCase{"firstIsThePlayer", 1, 1, "first", "first", true},
                      CrownRowCase{"first", 1, 5, "first", "first", true},
                      CrownRowCase{"thirdIsThePlayer", 3, 3, "third", "player", false},
                      CrownRowCase{"fourthPlain", 4, 7, "4th (4)", "normal", false},
                      CrownRowCase{"playerBelowTheSpecials", 12, 12, "12th (12)", "player", false},
                      CrownRowCase{"rankZero", 0, 0, "0th (0)", "player", false},
                      CrownRowCase{"negativeRank", -3, 5, "-3th (-3)", "normal", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentEntriesTest, ACrownRowShowsItsPrizeItemOnlyWithAPicture) {
    auto* row = CrownRow();
    // The last argument is the prize picture. A crown row shows the item for it and leaves the
    // cash part hidden.
    row->Init(CrownEntry(1, 10, "", "https://cdn.example/prize.png"), 1);
    EXPECT_FALSE(Shown(row->cashPrizeObject.Get()));
    EXPECT_TRUE(Shown(row->nonCashPrizeObject.Get()));
    // The item shown by the first drawing must disappear again.
    row->Init(CrownEntry(2, 10, "", ""), 1);
    EXPECT_FALSE(Shown(row->cashPrizeObject.Get()));
    EXPECT_FALSE(Shown(row->nonCashPrizeObject.Get())) << "no picture, no prize";
}

TEST_F(TournamentEntriesTest, AnEmptyPictureShowsTheDefaultWithoutADownload) {
    auto* row = CrownRow();
    // Emptied first, so the default can't simply be left over from the template.
    row->playerIcon->SetSprite(nullptr);
    row->Init(CrownEntry(5, 1, ""), 1);
    EXPECT_EQ(row->playerIcon->sprite, row->defaultIconSprite);
    row->Init(CrownEntry(5, 1, "https://cdn.example/p5.png"), 1);
    // Exactly one request also proves that the earlier drawing with an empty picture sent none.
    EXPECT_EQ(fake->Requests().size(), 1u) << "a picture is fetched";
    fake->ClearRequests();
    // Goes from a real picture to none: the default must return at once, and the frames run
    // afterwards must not start a download.
    row->Init(CrownEntry(6, 1, ""), 1);
    EXPECT_EQ(row->playerIcon->sprite, row->defaultIconSprite);
    Settle(3);
    EXPECT_TRUE(fake->Requests().empty());
}

// ------------------------------------------------------------------ the Royale row

struct RoyaleRowCase {
    const char* name;
    int rank, percentage;
    const char* place;
};

class RoyaleRowPlace : public TournamentEntriesTest, public ::testing::WithParamInterface<RoyaleRowCase> {};

TEST_P(RoyaleRowPlace, FarDownPlacesReadAsAPercentage) {
    const auto& c = GetParam();
    auto* row = RoyaleRow();
    // Drawn first as a percentage, so that part is visible and has to be hidden again for the
    // cases that show a place.
    row->Init(RoyaleEntry(40, 80), 1);
    row->Init(RoyaleEntry(c.rank, c.percentage), 1);
    EXPECT_EQ(Place(*row, row->percentRankingLoc), c.place);
}

// The percentage must be above 25: 26 reads as top 26%, while 25 at the same rank reads as the
// 40th place. A special place such as 2 keeps its own text even at 90.
INSTANTIATE_TEST_SUITE_P(Cases, RoyaleRowPlace,
                         ::testing::Values(RoyaleRowCase{"specialWinsOverPercentage", 2, 90, "second"},
                                           RoyaleRowCase{"above25", 40, 26, "top 26%"},
                                           RoyaleRowCase{"exactly25", 40, 25, "40th (40)"},
                                           RoyaleRowCase{"low", 4, 3, "4th (4)"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoyalePrizeCase {
    const char* name;
    bool cash;
    const char* url;
    bool cashShown, itemShown;
    // Compared when the cash part is shown. The entry holds 1250 cents, which reads $12.5 without
    // the trailing zero.
    const char* amount;
};

class RoyaleRowPrize : public TournamentEntriesTest, public ::testing::WithParamInterface<RoyalePrizeCase> {};

TEST_P(RoyaleRowPrize, ACashPlaceShowsItsAmountAndAnItemPlaceItsItem) {
    const auto& c = GetParam();
    player->crownRoyaleStatusData = Royale(true, false, 0);  // the prize shows to eligible players only
    auto* row = RoyaleRow();
    // Shows a cash prize of 99 first, so a case that expects no cash or another amount fails if
    // the old prize stays.
    row->Init(RoyaleEntry(1, 0, true, "https://cdn.example/a.png", 99), 1);
    row->Init(RoyaleEntry(5, 0, c.cash, c.url, 1250), 1);
    EXPECT_EQ(Shown(row->cashPrizeObject.Get()), c.cashShown);
    EXPECT_EQ(Shown(row->nonCashPrizeObject.Get()), c.itemShown);
    if (c.cashShown) {
        EXPECT_EQ(Line(row->cashPrizeAmountLoc), c.amount);
    }
}

// The picture decides whether there is a prize at all: a cash place without one shows neither
// part, just like an item place. With one, the cash flag picks the part.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoyaleRowPrize,
    ::testing::Values(RoyalePrizeCase{"cash", true, "https://cdn.example/c.png", true, false, "$12.5"},
                      RoyalePrizeCase{"cashWithoutPicture", true, "", false, false, ""},
                      RoyalePrizeCase{"item", false, "https://cdn.example/i.png", false, true, ""},
                      RoyalePrizeCase{"itemWithoutPicture", false, "", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentEntriesTest, TheRoyaleRowHidesItsLockedPartsFromPlayersNotEligible) {
    auto* row = RoyaleRow();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(row->hideIfLocked.empty());
    struct Case {
        std::optional<CrownRoyaleStatusData> status;
        bool shown;
    };
    // No status counts as not eligible. The shown case comes first, so the next one has to hide
    // parts that were visible.
    const Case cases[] = {{Royale(true, false, 0), true}, {Royale(false, false, 0), false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        player->crownRoyaleStatusData = c.status;
        row->Init(RoyaleEntry(8), 1);
        for (auto& part : row->hideIfLocked) EXPECT_EQ(Shown(part.Get()), c.shown);
    }
}

// ------------------------------------------------------------------ text hooks

TEST_F(TournamentEntriesTest, TheRowHooksWriteTheShownEntryAndLeaveEmptyTextsAlone) {
    auto* crown = CrownRow();
    auto* royale = RoyaleRow();
    struct Case {
        const char* name;
        // Hooks change the text in place: the case hands over its input and compares the same
        // string afterwards.
        std::function<void(std::string&)> hook;
        std::string in, out;
    };
    // Freshly made rows have no entry yet.
    auto* freshCrown = CrownRow();
    auto* freshRoyale = RoyaleRow();
    // The casts give both rows their common base type, which the list needs.
    for (auto* hookRow : {static_cast<TournamentEntry*>(freshCrown), static_cast<TournamentEntry*>(freshRoyale)}) {
        // With no entry to read from, both placeholders must stay as they are.
        std::string text = "# {amount}";
        hookRow->OnUpdateRankingText(text);
        hookRow->OnUpdateCashPrizeAmountText(text);
        EXPECT_EQ(text, "# {amount}");
    }
    crown->Init(CrownEntry(7), 1);
    royale->Init(RoyaleEntry(31, 47, true, "", 1500), 1);
    // Each hash is replaced, not just the first. The crown row leaves the amount placeholder
    // alone. The Royale hook writes the number without a sign, so the dollar in the result comes
    // from the input text: 1500 cents give 15.
    const std::vector<Case> cases = {
        {"everyHash", [&](std::string& t) { crown->OnUpdateRankingText(t); }, "#/#", "7/7"},
        {"crownHasNoAmount", [&](std::string& t) { crown->OnUpdateCashPrizeAmountText(t); }, "{amount}", "{amount}"},
        {"royaleRank", [&](std::string& t) { royale->OnUpdateRankingText(t); }, "No. #", "No. 31"},
        {"percentage", [&](std::string& t) { royale->OnUpdatePercentageRankingText(t); }, "{PLACEMENT}%", "47%"},
        {"wholeDollars", [&](std::string& t) { royale->OnUpdateCashPrizeAmountText(t); }, "${amount}", "$15"},
        {"emptyStaysEmpty", [&](std::string& t) { royale->OnUpdateRankingText(t); }, "", ""},
        {"noPlaceholder", [&](std::string& t) { royale->OnUpdatePercentageRankingText(t); }, "plain", "plain"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        c.hook(text);
        EXPECT_EQ(text, c.out) << c.name;
    }
    // A new Init changes what the hooks write: 1250 cents now give 12.5, with the cents kept when
    // they are not zero.
    royale->Init(RoyaleEntry(2, 0, true, "", 1250), 1);
    std::string cents = "{amount}";
    royale->OnUpdateCashPrizeAmountText(cents);
    EXPECT_EQ(cents, "12.5");
}

TEST_F(TournamentEntriesTest, TheRaisesLiftTheRowAndItsPrizeAndDropToZero) {
    auto* row = CrownRow();
    // The row and its prize sit on separate canvases, so they are raised to different orders to
    // show that neither call writes to the other's.
    row->ActivateObjCanvasOverrideSorting(true, 4);
    row->ActivatePrizeCanvasOverrideSorting(true, 6);
    EXPECT_TRUE(row->objCanvasOverrideSorting->overrideSorting);
    EXPECT_EQ(row->objCanvasOverrideSorting->sortingOrder, 4);
    EXPECT_EQ(row->prizeCanvasOverrideSorting->sortingOrder, 6);
    // The order passed along with false is ignored: both canvases go back to 0, not to 4 and 6.
    row->ActivateObjCanvasOverrideSorting(false, 4);
    row->ActivatePrizeCanvasOverrideSorting(false, 6);
    EXPECT_FALSE(row->objCanvasOverrideSorting->overrideSorting);
    EXPECT_EQ(row->objCanvasOverrideSorting->sortingOrder, 0);
    EXPECT_FALSE(row->prizeCanvasOverrideSorting->overrideSorting);
    EXPECT_EQ(row->prizeCanvasOverrideSorting->sortingOrder, 0);
}

}  // namespace
