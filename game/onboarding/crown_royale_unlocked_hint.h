#pragma once
#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

class RoyaleTournamentEntryPopup;

// Announces the Royale tier once the player is eligible: after a tournament period's popups it opens
// the entry popup on its Royale page under an overlay. Ends when the entry popup closes; once per
// installation.
class CrownRoyaleUnlockedHit : public OnboardingStep {
public:
    CrownRoyaleUnlockedHit() : OnboardingStep("CrownRoyaleUnlockedHit") {}
    ~CrownRoyaleUnlockedHit() override;

    engine::ObjectTemplate screenTemplate;
    engine::Ref<OnboardingScreen> screen;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnStart() override;
    void OnScreenTap(OnboardingScreen& overlay) override;
    void OnClosePopup(GlobalEnums::UIPopupId popupId, bool forced);

private:
    void Unsubscribe();
    engine::Event<GlobalEnums::UIPopupId, bool>::Token closeToken_ = 0;
    bool ending_ = false;
};

class CrownRoyaleUnlockedHitScreen : public OnboardingScreen {
public:
    static constexpr int kSortOrder = 5;

    // The Royale page of the entry popup, found on first use; none until it can be.
    RoyaleTournamentEntryPopup* royaleTournamentEntryPopup();
    void HighlightObjects(bool on);
    void OnTap() override;

protected:
    void OnEnable() override;

private:
    engine::Ref<RoyaleTournamentEntryPopup> _royaleTournamentEntryPopup;
};
