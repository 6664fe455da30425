#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

class GameplayScreen;
class HomepageScreen;
class OffsetToTarget;
class TourneyAvailableEntry;
class TourneyRollButton;
class VarnelsCashButton;
class VarnelsCashScreen;

// Walks the player into the cash tourneys once they unlock: the entry button in a world, the free
// tourney on the VarnelsCash screen, the roll button of the session. Shown once per installation.
class VarnelsCashUnlockedHint : public OnboardingStep {
public:
    VarnelsCashUnlockedHint() : OnboardingStep("VarnelsCashUnlockedHint") {}

    engine::ObjectTemplate screenTemplate1;
    engine::ObjectTemplate screenTemplate2;
    engine::ObjectTemplate screenTemplate3;
    engine::Ref<OnboardingScreen> screen1;
    engine::Ref<OnboardingScreen> screen2;
    engine::Ref<OnboardingScreen> screen3;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& overlay) override;

private:
    bool CheckWorld();
    bool CheckTourneyScreen();
    bool CheckSession();
    void SetShown();
};

// In a world (or on the homepage): lifts the VarnelsCash entry, points the tooltips at it, and the
// tap opens the mode.
class VarnelsCashUnlockedScreen1 : public OnboardingScreen {
public:
    std::vector<engine::Ref<OffsetToTarget>> tooltipElementsOffsets;
    engine::Ref<GameplayScreen> gameplayScreen;
    engine::Ref<HomepageScreen> homepageScreen;

    void OnTap() override;

protected:
    void OnEnable() override;

private:
    // The entry lifted when shown: the tap presses this one only.
    engine::Ref<VarnelsCashButton> lifted_;
};

// On the VarnelsCash screen: the free tourney's row raised, the bubble at its entry fee.
class VarnelsCashUnlockedScreen2 : public OnboardingScreen {
public:
    engine::Ref<OffsetToTarget> speechBubbleOffset;
    engine::Ref<VarnelsCashScreen> tourneyScreen;  // the current screen, found when shown
    engine::Ref<TourneyAvailableEntry> freeTourney;

    void OnTap() override;

protected:
    void OnEnable() override;

private:
    engine::Coroutine PointAtFreeTourney();
};

// In the session: the roll button raised; the first press on it ends the hint.
class VarnelsCashUnlockedScreen3 : public OnboardingScreen {
public:
    static constexpr const char* kDurationPlaceholder = "{DURATION}";

    engine::Ref<TourneyRollButton> rollButton;  // the tourney screen's, found when made

    void GetRollButton();
    void AllowTap(bool allow) override;
    // A tap on the overlay does nothing: only the roll button ends it.
    void OnTap() override {}
    void OnRollInput();
    void HighlightObjects(bool on);
    // The overlay text's localisation callback: the session's minutes left.
    void OnUpdateTooltipText(std::string& translation);
    // The session's remaining seconds in whole minutes, halves to the even minute.
    static int64_t MinutesLeft(double remainingSeconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<TourneyRollButton> subscribed_;
};
