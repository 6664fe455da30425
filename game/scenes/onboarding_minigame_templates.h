#pragma once
#include "engine/core/object_template.h"

class OnboardingManager;

// The overlays of the tutorial's attack, revenge and cash-out steps, and the steps' entries in the
// tutorial manager's table.
namespace OnboardingMinigameTemplates {

// Length of an overlay's intro: taps count once it has played.
inline constexpr float kIntroSeconds = 0.5f;

engine::ObjectTemplate RevengeOfferTemplate();
engine::ObjectTemplate AlarmTipTemplate();
engine::ObjectTemplate EnergyTipTemplate();
engine::ObjectTemplate CashoutPrizeTableTemplate();
engine::ObjectTemplate CashoutGuidedThrowTemplate();
engine::ObjectTemplate CashoutTokensTipTemplate();

// Adds the revenge and cash-out steps to the manager's table.
void ConfigureSteps(OnboardingManager& onboarding);

}  // namespace OnboardingMinigameTemplates
