#pragma once

class OnboardingManager;

// The tutorial's hints in the order they are offered events, the crown tournament steps, and the
// overlays of both.
namespace OnboardingHintTemplates {

// Appends the hint list and the crown steps to the manager's configuration.
void Configure(OnboardingManager& onboarding);

}  // namespace OnboardingHintTemplates
