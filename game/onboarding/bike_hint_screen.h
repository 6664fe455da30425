#pragma once
#include "engine/core/object.h"
#include "game/onboarding/onboarding_screen.h"

class DoorObject;

// The overlay that points the player at the board's door: the door's switch glows while it shows,
// and stops once the player taps the overlay away.
class BikeHintScreen : public OnboardingScreen {
public:
    // The board's door, found when the overlay wakes.
    engine::Ref<DoorObject> doorObj;

    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetSwitchGlow(bool on);
};
