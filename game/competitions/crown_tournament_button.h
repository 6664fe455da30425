#pragma once
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"

// One tier's visuals on the tournament button; any part may be missing.
struct CrownObjects {
    engine::Ref<engine::GameObject> contentBase;
    engine::Ref<engine::Text> lockedText;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Text> remainingTimeText;
};

// The HUD's crown tournament button: it shows one tier at a time, crown or Royale, with the
// player's rank, a locked text until the player qualified and the time left in the tier's period;
// a tap opens the tier's leaderboard when enrolled, else its entry. The crowns counter of the bar
// reads its tier.
class CrownTournamentButton : public engine::Component {
public:
    using TournamentType = GlobalEnums::TournamentType;

    CrownObjects tournamentCrownObjects;
    CrownObjects royaleCrownObjects;
    engine::Ref<engine::Animator> animator;
    TournamentType currentTournamentType = TournamentType::CROWN;

    // NONE without both statuses; ROYALE for the crown leader enrolled in an eligible Royale.
    TournamentType GetTournamentType() const;
    void SetCurrentTournamentType() { currentTournamentType = GetTournamentType(); }
    // The Royale set for ROYALE, else the crown set.
    const CrownObjects& GetCurrentCrownObjects() const;
    // Enrolled in the tier shown.
    bool GetEnrolled() const;

    void UpdateUI();
    void UpdateCurrentTournamentTypeUI();
    void UpdateRank();
    void UpdateLocked();
    void UpdateRemainingTimeText();

    void OnButton();
    // The end of the crown-to-Royale switch animation.
    void OnCrownRoyaleswitchAnimationEnd() { UpdateUI(); }
    void OnClaimWatchAdZindleStrikeComplete(bool) { UpdateUI(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateRemainingTimeText(); }

private:
    bool subscribed_ = false;
};
