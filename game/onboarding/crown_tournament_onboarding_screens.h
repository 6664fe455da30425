#pragma once
#include "engine/core/object.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/roll_button_onboarding_screen.h"

class CrownTournamentLeaderboardPopup;
class CurrenciesHud;
class GameplayRollWinScreen;

// Every super crown of the board above the dim, or back on its layer.
void HighlightSuperCrowns(bool on);

// Over the roll-win screen's crowns tile.
class TournamentRollDoubleOnboardingStepScreen1 : public OnboardingScreen {
public:
    engine::Ref<GameplayRollWinScreen> winScreen;
    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;
};

// Over the gameplay HUD's crowns counter; the tap ends the counter's held collect effect.
class TournamentRollDoubleOnboardingStepScreen2 : public OnboardingScreen {
public:
    engine::Ref<CurrenciesHud> currenciesHud;
    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;
};

class TournamentCrownDestroyOnboardingStepScreen2 : public TournamentRollDoubleOnboardingStepScreen2 {};

// The roll button raised and the super crowns shown: a press on the button (or, once allowed, a
// tap on the overlay) ends it; the button takes no throw until the intro allows it.
class TournamentCrownHitOnboardingStepScreen1 : public RollButtonOnboardingScreen {
public:
    void OnTap() override;
    void OnRollInput() override;
    void HighlightObjects(bool on);

protected:
    void OnEnable() override;
    void DropLifts() override;

private:
    bool crownsLit_ = false;
};

class TournamentCrownDestroyOnboardingStepScreen1 : public TournamentCrownHitOnboardingStepScreen1 {};

// The super crowns shown above the dim: they will come back.
class TournamentCrownFutureSpawnOnboardingStepScreen1 : public OnboardingScreen {
public:
    void OnTap() override;

protected:
    void OnEnable() override;
};

// Base of the two leaderboard overlays: the crown page of the leaderboard popup, found when made.
class CrownLeaderboardOnboardingScreen : public OnboardingScreen {
public:
    engine::Ref<CrownTournamentLeaderboardPopup> leaderboardPopup;

protected:
    void Awake() override;
};

// The leaderboard's first row.
class TournamentCrownDestroyOnboardingStepScreen3 : public CrownLeaderboardOnboardingScreen {
public:
    void OnLeaderboardSuccess();
    void HighlightObjects(bool on);
    void OnTap() override;

protected:
    void OnEnable() override;
};

// The crown jackpot and the first row's prize.
class TournamentCrownDestroyOnboardingStepScreen4 : public CrownLeaderboardOnboardingScreen {
public:
    void HighlightObjects(bool on);
    void OnTap() override;

protected:
    void OnEnable() override;
};
