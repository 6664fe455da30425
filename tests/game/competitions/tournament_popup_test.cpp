/*
 * Checks the container that holds a crown and a royale page and shows one of them at a time.
 * SetPage stores the tier and switches the pages, and the tabs either do that in place or swap the
 * entry container for the leaderboard one, depending on the enrolment records. The other tests
 * follow closing: a page's close button must close its container, and a hidden container must pass
 * the highlight drop to both pages. Containers are kept and shown again, so what survives a hide
 * and what a new show resets is part of what is checked.
 */
#include "game/competitions/tournament_popup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/game_fixture.h"

namespace {

using TournamentType = GlobalEnums::TournamentType;
using UIPopupId = GlobalEnums::UIPopupId;

// A page that counts the highlight drops its container passes on.
class RecordingPage : public UIPopup {
public:
    int highlightsDropped = 0;
    void DisableHighlights() override { ++highlightsDropped; }
};

class TournamentPopupTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Records the id of each closed popup, so a test can check which one closed and that it
        // closed once.
        ui->OnClosePopup.Add([this](UIPopupId id, bool) { closes.push_back(id); });
    }
    TournamentPopup* Show(UIPopupId id) {
        // Gives null both when the popup is refused and when it is not a tournament container, so
        // callers assert on the result before using it.
        auto* popup = dynamic_cast<TournamentPopup*>(ui->ShowPopup(id, true));
        Settle(2);
        return popup;
    }
    // Reads the page's own switch and ignores its parents, so the answer tells which page is
    // selected and does not depend on the container being visible.
    static bool Shown(const engine::Ref<UIPopup>& page) { return page && page->gameObject()->activeSelf(); }
    void SetStatuses(std::optional<bool> crownEnrolled, std::optional<bool> royaleEnrolled) {
        // Both records are dropped first, so an empty argument means that no status has arrived,
        // which is a different case from a status that says not enrolled.
        player->crownTournamentStatusData.reset();
        player->crownRoyaleStatusData.reset();
        if (crownEnrolled) {
            player->crownTournamentStatusData.emplace();
            player->crownTournamentStatusData->enrolled = *crownEnrolled;
        }
        if (royaleEnrolled) {
            player->crownRoyaleStatusData.emplace();
            player->crownRoyaleStatusData->enrolled = *royaleEnrolled;
        }
    }
    std::vector<UIPopupId> closes;
};

TEST_F(TournamentPopupTest, ThePageShowsOneTierAndEveryShowStartsWithNone) {
    auto* board = Show(UIPopupId::TournamentLeaderboardPopup);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Page(), TournamentType::NONE);
    EXPECT_FALSE(Shown(board->crownTournament));
    EXPECT_FALSE(Shown(board->royaleTournament));
    struct Case {
        int page;
        TournamentType stored;
        bool crown, royale;
    };
    // The pages are given as plain numbers to reach values outside the enum's own. Both 3 and -1
    // must be stored as NONE, the same as 0, with neither page showing.
    const Case cases[] = {
        {1, TournamentType::CROWN, true, false},  {2, TournamentType::ROYALE, false, true},
        {0, TournamentType::NONE, false, false},  {3, TournamentType::NONE, false, false},
        {-1, TournamentType::NONE, false, false},
    };
    // The cases run one after another on the same open container, so going from crown to royale
    // also shows that the earlier page is switched off, and the 0 case that both can be.
    for (const auto& c : cases) {
        board->SetPage(static_cast<TournamentType>(c.page));
        EXPECT_EQ(board->Page(), c.stored) << c.page;
        EXPECT_EQ(Shown(board->crownTournament), c.crown) << c.page;
        EXPECT_EQ(Shown(board->royaleTournament), c.royale) << c.page;
    }
    EXPECT_EQ(board->crownTournament->popupId, UIPopupId::TournamentLeaderboardPopup) << "pages carry its id";
    EXPECT_EQ(board->royaleTournament->popupId, UIPopupId::TournamentLeaderboardPopup);

    board->SetPage(TournamentType::ROYALE);
    ui->HidePopup(UIPopupId::TournamentLeaderboardPopup, false);
    EXPECT_EQ(board->Page(), TournamentType::ROYALE) << "kept while hidden, for the flows to read";
    EXPECT_EQ(Show(UIPopupId::TournamentLeaderboardPopup), board);
    EXPECT_EQ(board->Page(), TournamentType::NONE) << "a new show starts on no page";
}

TEST_F(TournamentPopupTest, AContainerWithoutARoyalePageStoresRoyaleAndShowsNothing) {
    auto* consolation = Show(UIPopupId::TournamentConsolationPopup);
    ASSERT_NE(consolation, nullptr);
    ASSERT_FALSE(consolation->royaleTournament);
    // The tier is stored even though there is no page to show for it. The crown page must not come
    // up in its place.
    consolation->SetPage(TournamentType::ROYALE);
    EXPECT_EQ(consolation->Page(), TournamentType::ROYALE);
    EXPECT_FALSE(Shown(consolation->crownTournament));
}

// On 54 a tab of a tier the player is enrolled in opens its leaderboard (58); on 58 a tab of a tier
// the player is not enrolled in opens its entry (54); otherwise the tab switches the page in place.
struct TabCase {
    const char* name;
    UIPopupId from;
    // The raw number a tab passes to SwitchPage: 1 is crown, 2 is royale, and 3 lies outside the
    // range.
    int tab;
    std::optional<bool> crownEnrolled, royaleEnrolled;
    // The popup expected in front once the tab has been handled, and below it the tier that popup
    // should be on.
    UIPopupId current;
    TournamentType page;
};

class TournamentTabs : public TournamentPopupTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TournamentTabs, SwitchToTheOtherContainerOnlyWhereEnrolmentSaysSo) {
    const auto& c = GetParam();
    SetStatuses(c.crownEnrolled, c.royaleEnrolled);
    auto* from = Show(c.from);
    ASSERT_NE(from, nullptr);
    // Starts on crown whichever tab is tested, so the page left behind in a hidden container has a
    // known value to compare with.
    from->SetPage(TournamentType::CROWN);
    // SwitchPage is called through the concrete container types, and the casts let one test body
    // serve both. For a given case one of the two casts gives null and its line does nothing.
    if (auto* entry = dynamic_cast<TournamentEntryPopup*>(from)) entry->SwitchPage(c.tab);
    if (auto* board = dynamic_cast<TournamentLeaderboardPopup*>(from)) board->SwitchPage(c.tab);
    // A tab may hide one container and show another, so the result is read after both steps have
    // had time to finish.
    Settle(2);
    EXPECT_EQ(ui->CurrentPopupId(), c.current);
    auto* current = dynamic_cast<TournamentPopup*>(ui->GetPopup(c.current));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Page(), c.page);
    if (c.current != c.from) {
        EXPECT_FALSE(from->gameObject()->activeSelf()) << "the first container was hidden";
        EXPECT_EQ(from->Page(), TournamentType::CROWN) << "and left on its page";
    }
}

constexpr auto Entry = UIPopupId::TournamentEntryPopup;
constexpr auto Board = UIPopupId::TournamentLeaderboardPopup;
constexpr auto C = TournamentType::CROWN;
constexpr auto R = TournamentType::ROYALE;
constexpr auto N = TournamentType::NONE;

// A missing status does not cause a move from either side: the entry stays because the player is
// not known to be enrolled, and the board stays because they are not known to be unenrolled. Tab 3
// stays on the entry with no page, even with both tiers enrolled. The names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TournamentTabs,
    ::testing::Values(TabCase{"entryRoyaleEnrolled", Entry, 2, false, true, Board, R},
                      TabCase{"entryRoyaleNotEnrolled", Entry, 2, false, false, Entry, R},
                      TabCase{"entryRoyaleNoStatusYet", Entry, 2, std::nullopt, std::nullopt, Entry, R},
                      TabCase{"entryCrownEnrolled", Entry, 1, true, false, Board, C},
                      TabCase{"entryOutOfRange", Entry, 3, true, true, Entry, N},
                      TabCase{"boardCrownNotEnrolled", Board, 1, false, true, Entry, C},
                      TabCase{"boardCrownEnrolled", Board, 1, true, false, Board, C},
                      TabCase{"boardRoyaleNoStatusYet", Board, 2, true, std::nullopt, Board, R},
                      TabCase{"boardRoyaleNotEnrolled", Board, 2, true, false, Entry, R}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentPopupTest, APagesCloseButtonClosesTheContainer) {
    for (UIPopupId id : {UIPopupId::TournamentEntryPopup, UIPopupId::TournamentWinnersPopup,
                         UIPopupId::TournamentResultsPopup, UIPopupId::TournamentRewardsPopup,
                         UIPopupId::TournamentLeaderboardPopup, UIPopupId::TournamentConsolationPopup}) {
        // Showing and closing the previous container left its id in the list, and the check below
        // expects exactly one close.
        closes.clear();
        auto* container = Show(id);
        ASSERT_NE(container, nullptr) << static_cast<int>(id);
        container->SetPage(TournamentType::CROWN);
        // The button belongs to the page, but the page carries the container's popup id, so the
        // close must be reported for the container and hide it.
        container->crownTournament->OnCloseButton();
        Settle(2);
        EXPECT_EQ(closes, std::vector<UIPopupId>{id});
        EXPECT_FALSE(container->gameObject()->activeSelf());
    }
}

TEST_F(TournamentPopupTest, HidingTheContainerDropsTheHighlightsOfBothPages) {
    // The template is replaced before the popup is first shown in this test, so that the container
    // is built with pages that count the calls they get.
    for (auto& data : ui->popupsData)
        if (data.id == UIPopupId::TournamentRewardsPopup)
            data.popupTemplate = {
                "RecordingContainer", [](engine::GameObject& root) {
                    auto* container = root.AddComponent<TournamentRewardsPopup>();
                    container->crownTournament =
                        engine::GameObject::Create("Crown", &root)->AddComponent<RecordingPage>();
                    container->royaleTournament =
                        engine::GameObject::Create("Royale", &root)->AddComponent<RecordingPage>();
                    root.SetActive(false);
                }};
    auto* container = Show(UIPopupId::TournamentRewardsPopup);
    ASSERT_NE(container, nullptr);
    // Confirms that the container really came from the replaced template. The static casts below
    // rely on this for the crown page, and the same template makes the royale one.
    ASSERT_NE(dynamic_cast<RecordingPage*>(container->crownTournament.Get()), nullptr);
    container->SetPage(TournamentType::ROYALE);
    ui->HidePopup(UIPopupId::TournamentRewardsPopup, false);
    // A count of exactly 1 also shows that choosing a page beforehand did not drop highlights by
    // itself.
    EXPECT_EQ(static_cast<RecordingPage*>(container->crownTournament.Get())->highlightsDropped, 1);
    EXPECT_EQ(static_cast<RecordingPage*>(container->royaleTournament.Get())->highlightsDropped, 1)
        << "also the page that was hidden";
}

TEST_F(TournamentPopupTest, AnOpenerThatGetsNoContainerBackLeavesThePageAsItWas) {
    auto* board =
        TournamentPopup::ShowOnPage(UIPopupId::TournamentLeaderboardPopup, TournamentType::ROYALE, true);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Page(), TournamentType::ROYALE);
    // The refused show asks for crown while royale is open. The opener has to return before it
    // sets the page, or the open popup would change tier although the caller was told that nothing
    // was shown.
    EXPECT_EQ(TournamentPopup::ShowOnPage(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN, true),
              nullptr)
        << "already the current popup";
    EXPECT_EQ(board->Page(), TournamentType::ROYALE);
}

}  // namespace
