/*
 * Exercises the winners lists from the stored records to what the screen shows: rows bound to a
 * record, the pictures they download, the buttons that ask for a list, and the popups those
 * buttons open. A test puts its data in place first, as queued HTTP answers or as lists on the
 * player, then acts and lets the engine run with Settle before it reads texts, sprites and tracked
 * events. Requests end at a fake transport, which lets a test count them and hold an answer back.
 * Localization terms and country names are global, so they are set before a test and cleared after
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/localization.h"
#include "engine/net/fake_http_transport.h"
#include "game/competitions/row_container.h"
#include "game/competitions/tournament_popup.h"
#include "game/competitions/tournament_winners_popups.h"
#include "game/competitions/winner_entry.h"
#include "game/competitions/winners_button.h"
#include "game/core/texture_cache_manager.h"
#include "game/core/utils.h"
#include "game/scenes/competitions_templates.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace {

using engine::FakeHttpTransport;
using TournamentType = GlobalEnums::TournamentType;
using UIPopupId = GlobalEnums::UIPopupId;
using WinnerType = WinnerEntry::WinnerType;

// A 2 × 3 PNG.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x03\x08\x06"
    "\x00"
    "\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x68\x70\x50\xf8\x0f\xc2\x0c\x18\x0c"
    "\x00"
    "\x93\x93\x0b\x3b\xa6\x99\x4e\x6a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// Adds the terms a winner row needs to the common fixture, with helpers that build a row, bind a
// record to it and read back the visible icon and picture.
class WinnersTest : public competitionstest::CompetitionsFixture {
protected:
    void SetUp() override {
        CompetitionsFixture::SetUp();
        engine::Localization::SetTerm("TXT_WINNER_TIME_PAST", "{time_past} ago");
        // The country list is itself JSON inside a localization term. A row looks its two-letter
        // code up there, so US is shown as United States, and a code other than US or CA has no
        // name in these tests.
        engine::Localization::SetTerm(
            "TXT_COUNTRIES_INFOS",
            R"([{"name":"United States","alpha2":"US"},{"name":"Canada","alpha2":"CA"}])");
        // Comes after the new term is set, so that names kept from an earlier list are not used in
        // place of the two above.
        Utils::ClearCountryNames();
    }
    // Clears what this class added before the base class takes down the rest, so no term or
    // country name reaches the next test.
    void TearDown() override {
        engine::Localization::Clear();
        Utils::ClearCountryNames();
        CompetitionsFixture::TearDown();
    }
    // The row is made from its template under the fixture's canvas, so the text fields, icons and
    // default sprite are those the template wired, not ones set by the test.
    WinnerEntry* Row() {
        return Build([](engine::GameObject* canvas) {
            return engine::Instantiate(CompetitionsTemplates::WinnerEntryTemplate(), canvas)
                ->GetComponent<WinnerEntry>();
        });
    }
    // Builds a cashout record. The amount is in cents and the time in seconds, on the same clock
    // as kNow. No picture and an empty picture address are different inputs, and the tests use
    // both.
    static WinnerData Winner(const char* name, const char* type, int32_t cents, int64_t createdAt,
                             std::optional<std::string> picture = std::nullopt, const char* country = "US") {
        WinnerData w;
        w.firstName = name;
        // A null pointer must not be assigned to a string, so null leaves the field as a new
        // record has it. That stands for an answer without the key, whereas "" is stored as an
        // empty type.
        if (type) w.type = type;
        w.winAmount = cents;
        w.createdAt = createdAt;
        w.countryCode = country;
        w.profileImageUrl = std::move(picture);
        return w;
    }
    // May be called again and again on one row. Several tests depend on that to see what a new
    // record replaces and what it leaves alone.
    static void Bind(WinnerEntry* row, WinnerData winner, WinnerType type = WinnerType::Cashout) {
        row->SetData(WinnerEntry::WinnerEntryData(std::move(winner), type));
    }
    // The caption of the one prize-kind icon the row shows.
    static std::string IconShown(const WinnerEntry& row) {
        std::string shown;
        // Captions are joined with a plus sign, so a row that wrongly shows two icons yields
        // something like "Cash+Jackpot" and fails the comparison, and a row with no active icon
        // yields an empty string.
        for (const auto& icon : row.cashoutIconTypes)
            if (icon.icon->gameObject()->activeSelf())
                shown += (shown.empty() ? "" : "+") +
                         icon.icon->gameObject()->GetComponentInChildren<engine::Text>()->text();
        return shown;
    }
    static std::string PictureOf(const engine::Image* image) {
        return image->sprite && image->sprite->texture ? image->sprite->texture->name : "<none>";
    }
    // Reward and claim time are fixed, the latter 7200 seconds or two hours before kNow, so that
    // the name and the picture are all that differs between two tournament winners.
    static TournamentWinnerEntryData TournamentWinner(const char* name, const char* picture) {
        TournamentWinnerEntryData w;
        w.firstName = name;
        w.profileImageUrl = picture;
        w.rewardType = "ATM_CASH_PCT";
        w.rewardAmount = 10000;
        w.jackpotClaimTime = kNow - 7200;
        return w;
    }
};

TEST_F(WinnersTest, ARowShowsTheWinnerTheMoneyTheKindsIconAndTheTimeSince) {
    struct Case {
        const char* type;  // null: no key
        int32_t cents;
        int64_t ago;
        const char* cash;
        const char* icon;
        const char* timePast;
    };
    // Ages are cut down, not rounded: 3599 s is 59.98 minutes and reads 59m, while 3600 s reads
    // 1h. Hours run on past one day, so 99 * 3600 + 59 * 60 = 359940 s is still 99h, and at 100
    // hours the text changes to days, 360000 / 86400 = 4.17, hence 4d. Types are compared with
    // their case, and a type that is unknown, empty or absent gets the Jackpot icon.
    const Case cases[] = {
        {"GIFT_CARD", 1005, 59, "$10.05", "Gift card", "59s ago"},
        {"ATM_CASH_PCT", 1000, 3599, "$10.00", "Cash", "59m ago"},
        {"ATM_JACKPOT", 5, 3600, "$0.05", "Jackpot", "1h ago"},
        {"gift_card", 250000, 99 * 3600 + 59 * 60, "$2500.00", "Jackpot", "99h ago"},
        {"", 0, 100 * 3600, "$0.00", "Jackpot", "4d ago"},
        {nullptr, 1, 0, "$0.01", "Jackpot", "0s ago"},
        {"TOKENS", 100, 1, "$1.00", "Tokens", "1s ago"},
    };
    // One row serves all the cases, so an icon or a text left over from the case before shows up
    // as a mismatch.
    auto* row = Row();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "<no type>");
        Bind(row, Winner("Ava", c.type, c.cents, kNow - c.ago));
        EXPECT_EQ(row->playerNameText->text(), "Ava");
        EXPECT_EQ(row->locationText->text(), "United States");
        EXPECT_EQ(row->cashText->text(), c.cash);
        EXPECT_EQ(IconShown(*row), c.icon);
        EXPECT_EQ(row->timePastText->text(), c.timePast);
    }
    // The row still says United States from the last case, so the empty text also proves that an
    // unknown country clears the old one.
    Bind(row, Winner("Bo", "ROLLS", 1, kNow, std::nullopt, "ZZ"), WinnerType::CrownRoyale);
    EXPECT_EQ(row->locationText->text(), "") << "a code not in the country list";
    EXPECT_EQ(row->winnerType, WinnerType::CrownRoyale);
}

TEST_F(WinnersTest, ARowFetchesAnotherPlayersPictureOnlyOverHttpsAndOnlyWhenItChanged) {
    // The answer is good for five requests, so a needless second download would succeed unnoticed
    // if the requests were not counted below.
    fake->Enqueue(
        FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kPng)).For("pictures.test").Times(5));
    auto* row = Row();
    const auto fallback = row->defaultSprite;
    // Without this check a null default would make the later comparisons with fallback pass for a
    // row that shows nothing.
    ASSERT_NE(fallback, nullptr);
    Bind(row, Winner("Ava", "ATM_JACKPOT", 1, kNow, "https://pictures.test/ava.png"));
    Settle(5);
    EXPECT_EQ(PictureOf(row->playerIcon.Get()), "https://pictures.test/ava.png");
    // The amount differs from the first record and the address does not, so the row is bound to
    // new data and yet has no reason to load again.
    Bind(row, Winner("Ava", "ATM_JACKPOT", 2, kNow, "https://pictures.test/ava.png"));
    Settle(5);
    EXPECT_EQ(fake->CountRequests("pictures.test"), 1u) << "the same address loads nothing";

    // Ava's picture is still on the row when the first of these is bound, so the default sprite
    // has to be put back and not merely left in place.
    for (const char* address :
         {"http://pictures.test/bo.png", "ftp://pictures.test/bo.png", "", "pictures.test"}) {
        Bind(row, Winner("Bo", "ATM_JACKPOT", 1, kNow, std::string(address)));
        Settle(5);
        EXPECT_EQ(row->playerIcon->sprite, fallback) << address;
    }
    // There is no Settle before the check: the default sprite must be back by the time the binding
    // returns.
    Bind(row, Winner("Cy", "ATM_JACKPOT", 1, kNow));
    EXPECT_EQ(row->playerIcon->sprite, fallback) << "no address";
    EXPECT_EQ(fake->CountRequests("pictures.test"), 1u) << "nothing but https is asked for";

    // A picture past the size limit is no picture.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(
                                                200, kPng + std::string(TextureCacheManager::MaxImageBytes, '\0')))
                      .For("huge.png"));
    // The body is the 74 bytes of the PNG followed by MaxImageBytes zeros, so it is 74 bytes over
    // the limit although it begins with a complete picture. The request does go out, and the
    // picture is turned down once the answer is there.
    Bind(row, Winner("Di", "ATM_JACKPOT", 1, kNow, "https://large.test/huge.png"));
    Settle(5);
    EXPECT_EQ(fake->CountRequests("huge.png"), 1u);
    EXPECT_EQ(row->playerIcon->sprite, fallback) << PictureOf(row->playerIcon.Get());
}

// A row re-bound while its picture is still on its way shows the picture of its new record only.
TEST_F(WinnersTest, ADownloadThatEndsAfterTheRowWasBoundAgainIsDropped) {
    // Loads this picture once so that the later binding to the same address can be served from the
    // cache, without waiting for a download.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kPng)).For("cached.png"));
    auto* row = Row();
    Bind(row, Winner("Cy", "ATM_JACKPOT", 1, kNow, "https://pictures.test/cached.png"));
    Settle(5);
    ASSERT_EQ(PictureOf(row->playerIcon.Get()), "https://pictures.test/cached.png");

    // The answer is held back for eight polls. After Settle(2) it is still on its way when the row
    // gets its next record, and Settle(15) then gives it ample time to arrive late.
    fake->Enqueue(
        FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kPng)).For("slow.png").AfterPolls(8));
    Bind(row, Winner("Ava", "ATM_JACKPOT", 1, kNow, "https://pictures.test/slow.png"));
    Settle(2);
    Bind(row, Winner("Bo", "ATM_JACKPOT", 1, kNow, "https://pictures.test/cached.png"));
    EXPECT_EQ(PictureOf(row->playerIcon.Get()), "https://pictures.test/cached.png") << "cached: at once";
    Settle(15);
    EXPECT_EQ(PictureOf(row->playerIcon.Get()), "https://pictures.test/cached.png")
        << "Ava's picture came too late";

    fake->Enqueue(
        FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kPng)).For("slower.png").AfterPolls(8));
    Bind(row, Winner("Di", "ATM_JACKPOT", 1, kNow, "https://pictures.test/slower.png"));
    Settle(2);
    // Here the new record brings no picture of its own, so nothing newer could cover up the late
    // one. The new binding alone has to make the old download void.
    Bind(row, Winner("Ed", "ATM_JACKPOT", 1, kNow, ""));
    Settle(15);
    EXPECT_EQ(row->playerIcon->sprite, row->defaultSprite) << "a row without a picture keeps its default";
}

// One kind of button with the path it asks, the answer it gets and the texture name expected.
// GoogleTest appends the name to the test's name, so it must be unique and made of letters, digits
// or underscores.
struct ButtonCase {
    const char* name;
    WinnersButton::WinnersType type;
    const char* path;
    const char* answer;
    const char* picture;  // what the button shows after the answer
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base next
// to the one the fixture already has.
class WinnersButtons : public WinnersTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(WinnersButtons, AShownButtonAsksForItsListAndShowsTheLatestWinnersPicture) {
    const auto& c = GetParam();
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kPng)).For("pictures.test"));
    Answer(c.path, c.answer);
    auto* button = Build([&](engine::GameObject* canvas) {
        return CompetitionsTemplates::BuildWinnersButton(canvas, c.type, {300, 90}, {0, 0});
    });
    // Has to cover two requests in a row, because the address of the picture is known only once
    // the list has arrived.
    Settle(10);
    EXPECT_EQ(fake->CountRequests(c.path), 1u);
    EXPECT_EQ(PictureOf(button->profileImage.Get()), c.picture);
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    Settle(2);
    EXPECT_EQ(fake->CountRequests(c.path), 2u) << "asked again on every show";
}

constexpr auto kCashout = WinnersButton::WinnersType::Cashout;
constexpr auto kCrown = WinnersButton::WinnersType::CrownTournament;
constexpr auto kRoyale = WinnersButton::WinnersType::CrownRoyale;

// Cashout winners are chosen by time: New with createdAt 20 beats Old with 10 although it comes
// second. Crown winners are taken in the order sent, so A is shown although B claimed later, at 20
// against 10. An empty address and an empty list both leave the DefaultWinner texture on the
// button.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinnersButtons,
    ::testing::Values(
        ButtonCase{
            "cashoutNewestFirst", kCashout, "/cashout/winnersTop/",
            R"({"code":200,"winners":[{"firstName":"Old","createdAt":10,"profileImageUrl":"https://pictures.test/old.png"},
                                            {"firstName":"New","createdAt":20,"profileImageUrl":"https://pictures.test/new.png"}]})",
            "https://pictures.test/new.png"},
        ButtonCase{
            "crownInTheServersOrder", kCrown, "/tournament/basic/winners",
            R"({"code":200,"winners":[{"firstName":"A","jackpotClaimTime":10,"profileImageUrl":"https://pictures.test/a.png"},
                                            {"firstName":"B","jackpotClaimTime":20,"profileImageUrl":"https://pictures.test/b.png"}]})",
            "https://pictures.test/a.png"},
        ButtonCase{"royaleWithoutPicture", kRoyale, "/tournament/royale/winners",
                   R"({"code":200,"winners":[{"firstName":"A","profileImageUrl":""}]})", "DefaultWinner"},
        ButtonCase{"emptyListKeepsThePicture", kCrown, "/tournament/basic/winners",
                   R"({"code":200,"winners":[]})", "DefaultWinner"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinnersTest, TheTournamentButtonsOpenTheWinnersContainerOnTheirTierOverTheCurrentPopup) {
    player->crownTournamentWinners =
        std::vector<TournamentWinnerEntryData>{TournamentWinner("Ava", ""), TournamentWinner("Bo", "")};
    player->crownRoyaleWinners = std::vector<TournamentWinnerEntryData>{TournamentWinner("Cy", "")};
    // Puts a popup on screen first, so the test can see that the winners open on top of it without
    // closing it.
    ui->ShowPopup(UIPopupId::TournamentLeaderboardPopup, true);
    auto* crown = Build([](engine::GameObject* canvas) {
        return CompetitionsTemplates::BuildWinnersButton(canvas, kCrown, {300, 90}, {0, 0});
    });
    crown->OnWinnersButton();
    Settle(2);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::TournamentWinnersPopup);
    EXPECT_TRUE(ui->GetPopup(UIPopupId::TournamentLeaderboardPopup)->gameObject()->activeSelf())
        << "the leaderboard stays beneath";
    // One popup holds a page for each tier, and the button decides which page is turned up. The
    // pages then fill their rows from the lists set on the player above.
    auto* winners = dynamic_cast<TournamentPopup*>(ui->GetPopup(UIPopupId::TournamentWinnersPopup));
    ASSERT_NE(winners, nullptr);
    EXPECT_EQ(winners->Page(), TournamentType::CROWN);
    auto* page = dynamic_cast<CrownTournamentWinnersPopup*>(winners->crownTournament.Get());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->scrollRect->entries.size(), 2u);
    EXPECT_EQ(static_cast<WinnerEntry*>(page->scrollRect->entries[0].Get())->playerNameText->text(), "Ava");
    EXPECT_EQ(static_cast<WinnerEntry*>(page->scrollRect->entries[0].Get())->winnerType,
              WinnerType::CrownTournament);
    EXPECT_EQ(Text(LastTracked("Viewed Pop Up"), "Source"), "Crown Tournament Winners");

    // Taken before the second press, so that any event the press sends would change the count.
    const size_t tracked = TrackedNames().size();
    crown->OnWinnersButton();
    EXPECT_EQ(TrackedNames().size(), tracked) << "already shown: no page change, no event";
    EXPECT_EQ(winners->Page(), TournamentType::CROWN);

    // The popup object outlives being hidden, so the same winners pointer is used again after the
    // royale button has opened it on its other page.
    ui->HidePopup(UIPopupId::TournamentWinnersPopup, false);
    auto* royale = Build([](engine::GameObject* canvas) {
        return CompetitionsTemplates::BuildWinnersButton(canvas, kRoyale, {300, 90}, {0, 0});
    });
    royale->OnWinnersButton();
    Settle(2);
    EXPECT_EQ(winners->Page(), TournamentType::ROYALE);
    auto* royalePage = dynamic_cast<RoyaleTournamentWinnersPopup*>(winners->royaleTournament.Get());
    ASSERT_NE(royalePage, nullptr);
    ASSERT_EQ(royalePage->scrollRect->entries.size(), 1u);
    EXPECT_EQ(static_cast<WinnerEntry*>(royalePage->scrollRect->entries[0].Get())->playerNameText->text(),
              "Cy");
    EXPECT_EQ(Text(LastTracked("Viewed Pop Up"), "Source"), "Crown Royale Winners");
}

TEST_F(WinnersTest, AnEmptyListLeavesThePageAsItWasShownLastTime) {
    player->crownTournamentWinners = std::vector<TournamentWinnerEntryData>{TournamentWinner("Ava", "")};
    auto* winners =
        TournamentPopup::ShowOnPage(UIPopupId::TournamentWinnersPopup, TournamentType::CROWN, true);
    ASSERT_NE(winners, nullptr);
    auto* page = static_cast<ATMWinnersPopup*>(winners->crownTournament.Get());
    ASSERT_EQ(page->scrollRect->entries.size(), 1u);
    player->crownTournamentWinners = std::vector<TournamentWinnerEntryData>{};
    // A page that is already showing is not shown anew, so the test leaves it through NONE first.
    // Coming back to CROWN then meets the empty list, and Ava's row must still be there.
    winners->SetPage(TournamentType::NONE);
    winners->SetPage(TournamentType::CROWN);
    ASSERT_EQ(page->scrollRect->entries.size(), 1u);
    EXPECT_EQ(static_cast<WinnerEntry*>(page->scrollRect->entries[0].Get())->playerNameText->text(), "Ava");
}

TEST_F(WinnersTest, TheCashoutButtonOpensTheCashoutWinnersWhichListTheStoredWinners) {
    // The first record becomes the first row: 2550 cents read $25.50 and an age of 60 seconds
    // reads 1m.
    player->cashoutWinners = {Winner("New", "ATM_CASH_PCT", 2550, kNow - 60),
                              Winner("Old", "ATM_JACKPOT", 100, kNow - 600)};
    auto* button = Build([](engine::GameObject* canvas) {
        return CompetitionsTemplates::BuildWinnersButton(canvas, kCashout, {300, 90}, {0, 0});
    });
    button->OnWinnersButton();
    Settle(2);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::ATMWinnersPopup);
    auto* popup = dynamic_cast<ATMWinnersPopup*>(ui->GetPopup(UIPopupId::ATMWinnersPopup));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->scrollRect->entries.size(), 2u);
    auto* first = static_cast<WinnerEntry*>(popup->scrollRect->entries[0].Get());
    EXPECT_EQ(first->cashText->text(), "$25.50");
    EXPECT_EQ(first->timePastText->text(), "1m ago");
    // This popup's event is spelled with a small "up", while the tournament winners send "Viewed
    // Pop Up", so each has to be looked up by its own spelling.
    EXPECT_EQ(Text(LastTracked("Viewed Pop up"), "Source"), "ATM Cashout Winners");
}

TEST_F(WinnersTest, EmptyingARowContainerLeavesTheTemplatesKeptThere) {
    auto* container =
        Build([](engine::GameObject* canvas) { return engine::GameObject::Create("Rows", canvas); });
    auto* rowTemplate = engine::GameObject::Create("RowTemplate", container);
    auto* labelTemplate = engine::GameObject::Create("LabelTemplate", container);
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Row" + std::to_string(i), container);
    // Of the five children two are named as kept, so three rows are counted as removed.
    EXPECT_EQ(RowContainer::Clear(container, {rowTemplate, labelTemplate}), 3);
    EXPECT_EQ(RowContainer::Clear(container, {rowTemplate, labelTemplate}), 0)
        << "rows already going are not counted";
    // Removed rows leave the list of children only when the engine runs on, so the children are
    // counted after this step and not right after Clear.
    Settle(1);
    ASSERT_EQ(container->children().size(), 2u);
    EXPECT_EQ(container->children()[0].get(), rowTemplate);
    EXPECT_EQ(container->children()[1].get(), labelTemplate);
    EXPECT_EQ(RowContainer::Clear(nullptr, {}), 0);
}

}  // namespace
