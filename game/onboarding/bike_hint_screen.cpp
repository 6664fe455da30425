/*
 * Finds the door once on waking and switches its glow with the overlay; without a door or glow
 * object nothing is switched.
 */
#include "game/onboarding/bike_hint_screen.h"

#include "engine/core/app.h"
#include "game/board/door_object.h"

void BikeHintScreen::Awake() {
    if (auto* app = engine::App::Current()) doorObj = app->FindObjectOfType<DoorObject>();
}

void BikeHintScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    SetSwitchGlow(true);
}

void BikeHintScreen::OnTap() {
    // An early tap is dropped entirely, leaving the glow on.
    if (!allowTap) return;
    OnboardingScreen::OnTap();
    SetSwitchGlow(false);
}

void BikeHintScreen::SetSwitchGlow(bool on) {
    if (auto* door = doorObj.Get())
        if (auto* glow = door->switchGlow.Get()) glow->SetActive(on);
}
