#pragma once
#include <functional>
#include <optional>

#include "engine/core/game_object.h"
#include "game/competitions/tournament_records.h"
#include "tests/game/player/player_ops_fixture.h"

namespace competitionstest {

inline CrownTournamentStatusData Crown(bool enrolled, int rank, int crowns = 0) {
    CrownTournamentStatusData status;
    status.enrolled = enrolled;
    status.userLeaderboardRank = rank;
    status.crownsTotal = crowns;
    return status;
}
inline CrownRoyaleStatusData Royale(bool eligible, bool enrolled, int rank, int crowns = 0) {
    CrownRoyaleStatusData status;
    status.eligible = eligible;
    status.enrolled = enrolled;
    status.userLeaderboardRank = rank;
    status.crownsTotal = crowns;
    return status;
}

// The player manager over the scripted server with the device clock pinned, and a place under the
// UI manager's canvas to build views in.
class CompetitionsFixture : public testsupport::PlayerOpsFixture {
protected:
    static constexpr int64_t kNow = kNowMs / 1000;

    // Builds under the canvas as a scene load would: everything wakes when the build ends.
    template <class F>
    auto Build(F&& build) {
        app.BeginBuild();
        auto* made = build(ui->uiCanvas());
        app.EndBuild();
        return made;
    }

    void SetStatuses(std::optional<CrownTournamentStatusData> crown,
                     std::optional<CrownRoyaleStatusData> royale) {
        player->crownTournamentStatusData = std::move(crown);
        player->crownRoyaleStatusData = std::move(royale);
    }
    // Both tiers' periods ending at these server times, with their crown minimums.
    void SetPeriods(int64_t crownEnd, int64_t royaleEnd, int crownMin = 10, int royaleMin = 50) {
        TournamentSettingsApiData api;
        api.basicEndTime = crownEnd;
        api.royalEndTime = royaleEnd;
        api.basicMinCrownsRequired = crownMin;
        api.royalMinCrownsRequired = royaleMin;
        api.basicCashJackpotAmount = 10000;
        api.royalCashJackpotAmount = 50000;
        player->crownTournamentSettingsData = CrownTournamentSettingsData(api);
        player->crownRoyaleSettingsData = CrownRoyaleSettingsData(api);
        player->commonTournamentSettingsData = CommonTournamentSettingsData(api);
    }
    // A dice game to end, as the start answer left it.
    void StartWithGame() {
        DiceGameStartData game;
        game.gameId = "g-1";
        game.diceRolls = {2, 5};
        player->diceGameStartData = game;
    }
    static bool Shown(engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

}  // namespace competitionstest
