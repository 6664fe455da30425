#pragma once
#include "engine/core/component.h"
#include "game/core/global_enums.h"

// The HUD's crown tournament button: which tier, crown or Royale, it shows. So far the tier rule
// that the currency bar's crowns counter reads; its visuals and its tap come with the tournaments.
class CrownTournamentButton : public engine::Component {
public:
    using TournamentType = GlobalEnums::TournamentType;

    TournamentType currentTournamentType = TournamentType::CROWN;

    // NONE without both statuses; ROYALE for the crown leader enrolled in an eligible Royale.
    TournamentType GetTournamentType() const;
    void SetCurrentTournamentType() { currentTournamentType = GetTournamentType(); }
    // Enrolled in the tier shown.
    bool GetEnrolled() const;
};
