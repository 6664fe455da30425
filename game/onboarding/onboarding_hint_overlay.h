#pragma once
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

// Copies an overlay's template under the UI canvas for its step or hint, sets the owner and shows
// it. None when the template, the UI manager or its canvas is missing, or the copy is no overlay.
OnboardingScreen* MakeOnboardingOverlay(const engine::ObjectTemplate& screenTemplate, OnboardingStep& owner);
// Whether MakeOnboardingOverlay could make a copy now.
bool CanMakeOnboardingOverlay(const engine::ObjectTemplate& screenTemplate);
// Hides a made overlay; nothing for none.
void HideOnboardingOverlay(OnboardingScreen* screen);
// Sends the tutorial's tap event with its one "Source" property.
void TrackOnboardingTap(const char* eventName, const char* source);
