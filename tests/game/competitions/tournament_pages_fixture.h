/*
 * Gives the tournament page tests their common ground: fixed wording for the page texts, a way to
 * show a page and answer its requests, and makers of leaderboard data. A test normally sets the
 * player's records, calls ShowPage, answers with RespondTo and reads the result with Line. The
 * wording is set through static calls on the localization, so it is shared beyond one test object
 * and TearDown has to clear it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/localization.h"
#include "engine/net/fake_http_transport.h"
#include "game/competitions/tournament_entries.h"
#include "game/competitions/tournament_popup.h"
#include "tests/game/competitions/competitions_fixture.h"

namespace competitionstest {

// The tournament containers as the game lays them out, with the texts of their pages translated by
// terms of the test's own wording.
class TournamentPagesFixture : public CompetitionsFixture {
protected:
    using TournamentType = GlobalEnums::TournamentType;
    using UIPopupId = GlobalEnums::UIPopupId;

    void SetUp() override {
        CompetitionsFixture::SetUp();
        // The words around the placeholders belong to the tests, so an expected line such as "left
        // 01:00:00" shows both that the term was looked up and that its placeholder was filled.
        const std::pair<const char*, const char*> terms[] = {
            {"TXT_CRW_REQUIREMENT", "need {CRW_REQ}"}, {"TXT_CRW_PROGRESS", "{CRW} of {CRW_REQ}"},
            {"TXT_CRW_TIMER", "left {CRW_TIMER}"},     {"TXT_CRW_GOAL1", "crown {CRW_GOAL1}"},
            {"TXT_CRW_GOAL2", "double {CRW_GOAL2}"},   {"TXT_CRW_RANK", "#th (#)"},
            {"TXT_CRW_PLACE_1", "first"},              {"TXT_CRW_PLACE_2", "second"},
            {"TXT_CRW_PLACE_3", "third"},              {"TXT_CRW_PERCENT", "top {PLACEMENT}%"},
            {"TXT_CRW_CASH_PRIZE", "${amount}"},       {"TXT_WINNER_TIME_PAST", "{time_past} ago"},
        };
        for (auto& [key, text] : terms) engine::Localization::SetTerm(key, text);
    }
    void TearDown() override {
        // The terms are cleared first, before the base fixture takes down what it set up, in the
        // reverse order of SetUp.
        engine::Localization::Clear();
        CompetitionsFixture::TearDown();
    }

    // Answers the oldest waiting request whose URL contains the part, and lets the answer land.
    void RespondTo(const std::string& urlPart, const std::string& body) {
        // The 200 here is the HTTP status; the "code" in the body is separate and is the caller's
        // to supply. If nothing waits, the failure is recorded and the test carries on.
        EXPECT_TRUE(fake->Respond(urlPart, engine::FakeHttpTransport::Reply(200, body))) << "nothing waits on " << urlPart;
        Settle();
    }

    // Shows the container on the page and lets the frame end.
    template <class Page>
    Page* ShowPage(UIPopupId id, TournamentType tier) {
        auto* container = TournamentPopup::ShowOnPage(id, tier, true);
        // ShowOnPage gives null when the popup is already the current one, so a test that shows a
        // page twice must hide it in between.
        if (!container) return nullptr;
        app.RunFrames(1);
        // The tier picks the page and the cast checks its type, so asking for a crown page with
        // the royale tier gives null. A tier other than ROYALE reads the crown page.
        return dynamic_cast<Page*>(tier == TournamentType::ROYALE ? container->royaleTournament.Get()
                                                                   : container->crownTournament.Get());
    }

    static CrownTournamentLeaderboardEntryData CrownEntry(int rank, int crowns = 10, std::string picture = "",
                                                          std::string prize = "") {
        CrownTournamentLeaderboardEntryData e;
        e.firstName = "P" + std::to_string(rank);
        e.rank = rank;
        e.crowns = crowns;
        e.profileImageUrl = picture;
        e.rewardImageUrl = prize;
        return e;
    }
    static CrownRoyaleLeaderboardEntryData RoyaleEntry(int rank, int percentage = 0, bool cash = true,
                                                       std::string prize = "", int amount = 0) {
        CrownRoyaleLeaderboardEntryData e;
        e.firstName = "R" + std::to_string(rank);
        e.rank = rank;
        // Crowns fall as the rank number rises, so the order by crowns agrees with the order by
        // rank.
        e.crowns = 100 - rank;
        e.percentage = percentage;
        e.isInCashPosition = cash;
        e.rewardImageUrl = prize;
        e.rewardAmount = amount;
        return e;
    }
    static std::vector<CrownTournamentLeaderboardEntryData> CrownList(int count) {
        std::vector<CrownTournamentLeaderboardEntryData> list;
        // Ranks start at 1 and the crowns fall by one per row: rank 1 has 199, rank 2 has 198.
        for (int i = 1; i <= count; ++i) list.push_back(CrownEntry(i, 200 - i));
        return list;
    }
    static std::vector<CrownRoyaleLeaderboardEntryData> RoyaleList(int count) {
        std::vector<CrownRoyaleLeaderboardEntryData> list;
        // The percentage is the rank's share of the list in whole numbers: rank 3 of 10 gives 30,
        // rank 1 of 3 gives 33. A count of 0 skips the loop and so the division. The first three
        // ranks are the cash places.
        for (int i = 1; i <= count; ++i) list.push_back(RoyaleEntry(i, i * 100 / count, i <= 3, "", i <= 3 ? 1000 : 0));
        return list;
    }
    // What a localised line shows (its last translation), or "<hidden>".
    static std::string Line(const engine::Ref<engine::Localize>& loc) {
        // Looks at the whole chain of parents, so a text inside a hidden panel counts as hidden
        // even if its own object is active.
        if (!loc || !loc->gameObject()->activeInHierarchy()) return "<hidden>";
        return loc->translation();
    }
    static std::string Line(const engine::Ref<engine::Text>& text) {
        if (!text || !text->gameObject()->activeInHierarchy()) return "<hidden>";
        return text->text();
    }
};

}  // namespace competitionstest
