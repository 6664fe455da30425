/*
 * Records haptic requests as short texts instead of driving a motor. The playing calls build a
 * text and hand it to Play, which logs every request and logs it a second time as felt while the
 * device supports haptics and the switch is on. Switching and stopping are written to the call log
 * alone, so they never count as felt.
 */
#include "game/services/haptics_kit.h"

#include <cstdio>

#include "engine/core/settings.h"

namespace {
// With %g trailing zeros go, so 0.2f is recorded as 0.2 and 60.0f as 60.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

HapticsKit::HapticsKit() : supported_(engine::Settings::GetBool("haptics.supported", false)) {}

std::string HapticsKit::Name(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
        case HapticTypes::RigidImpact:
            return "RigidImpact";
        case HapticTypes::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

void HapticsKit::Play(std::string what) {
    // This log takes a copy because the text may still be needed for the second log, which then
    // takes it by move.
    calls_.push_back(what);
    if (supported_ && active_) felt_.push_back(std::move(what));
}

void HapticsKit::SetHapticsActive(bool active) {
    calls_.push_back(active ? "SetHapticsActive true" : "SetHapticsActive false");
    active_ = active;
}

void HapticsKit::PlayPreset(HapticTypes type) {
    Play("preset " + Name(type));
}

void HapticsKit::PlayTransient(float intensity, float sharpness) {
    Play("transient " + Number(intensity) + " " + Number(sharpness));
}

void HapticsKit::PlayContinuous(float intensity, float sharpness, float durationSeconds,
                                HapticTypes fallback) {
    // Set outside the gate in Play, so the effect counts as running even when nothing is felt.
    continuous_ = true;
    Play("continuous " + Number(intensity) + " " + Number(sharpness) + " " + Number(durationSeconds) + " " +
         Name(fallback));
}

void HapticsKit::UpdateContinuous(float intensity, float sharpness) {
    Play("update " + Number(intensity) + " " + Number(sharpness));
}

void HapticsKit::StopContinuous() {
    continuous_ = false;
    calls_.push_back("stop");
}

void HapticsKit::PlayAdvancedPattern(const std::string& ahap, const HapticWaveForm& waveForm,
                                     const HapticRumbleWaveForm& rumble, HapticTypes fallback) {
    Play("pattern " + std::to_string(ahap.size()) + " " + std::to_string(waveForm.durations.size()) + " " +
         std::to_string(rumble.durations.size()) + " " + Name(fallback));
}
