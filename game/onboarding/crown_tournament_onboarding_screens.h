#pragma once
#include "engine/core/object.h"
#include "game/onboarding/onboarding_screen.h"

class CurrenciesHud;
class GameplayRollWinScreen;
class RollButton;
class UIPopup;

// What the crown steps' leaderboard overlays raise of the crown leaderboard page; the page's class
// takes it on.
class CrownLeaderboardOnboardingHighlight {
public:
    virtual ~CrownLeaderboardOnboardingHighlight() = default;
    virtual void ActivateEntryObjCanvasOverrideSorting(bool on, int row, int sortOrder) = 0;
    virtual void ActivateJackpotCanvasOverrideSorting(bool on, int sortOrder) = 0;
    virtual void ActivateEntryPrizeCanvasOverrideSorting(bool on, int row, int sortOrder) = 0;
};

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
class TournamentCrownHitOnboardingStepScreen1 : public OnboardingScreen {
public:
    engine::Ref<RollButton> rollButton;  // bound when the overlay is made; may stay unset

    void OnTap() override;
    void AllowTap(bool allow) override;
    void GetRollButton();
    void OnRollInput();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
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
    CrownLeaderboardOnboardingHighlight* leaderboardPopup();

protected:
    void Awake() override;

private:
    engine::Ref<UIPopup> page_;
    CrownLeaderboardOnboardingHighlight* highlight_ = nullptr;  // the page_'s, while it lives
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
