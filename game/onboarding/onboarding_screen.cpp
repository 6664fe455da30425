/*
 * Shows a tutorial overlay with its bubble hidden at first, and passes taps to the owning step
 * while that step exists and tapping is allowed.
 */
#include "game/onboarding/onboarding_screen.h"

#include "game/onboarding/onboarding_step.h"

void OnboardingScreen::OnEnable() {
    if (auto* b = bubble.Get()) b->SetActive(false);
    for (const auto& action : onShownActions)
        if (action) action();
}

void OnboardingScreen::OnTap() {
    if (!allowTap) return;
    if (auto step = parentOnboardingStep.lock()) step->OnScreenTap(*this);
}

void OnboardingScreen::ShowBubble() {
    if (auto* b = bubble.Get()) b->SetActive(true);
}
