#pragma once
#include <vector>

#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_manager.h"

// The tutorial's assets: the step table (which step serves which of the server's step ids) and the
// overlays the steps show.
namespace OnboardingTemplates {

// One row per step id this build serves; a step id without a row runs no step.
std::vector<OnboardingManager::OnboardingStepData> StepsTable();

// The render texture and the step table, set on the tutorial manager.
void Configure(OnboardingManager& onboarding);

// Seconds an overlay's intro runs before it takes the player's input.
inline constexpr float kIntroSeconds = 0.4f;

}  // namespace OnboardingTemplates
