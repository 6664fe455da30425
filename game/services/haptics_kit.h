#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/services/call_tail.h"

// The facility's preset kinds.
enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// An Android wave form: durations (ms) with matching amplitudes.
struct HapticWaveForm {
    std::vector<int64_t> durations;
    std::vector<int32_t> amplitudes;
};

// A game-controller rumble: durations (ms) with low- and high-frequency amplitudes.
struct HapticRumbleWaveForm {
    std::vector<int64_t> durations;
    std::vector<float> lowFrequencyAmplitudes;
    std::vector<float> highFrequencyAmplitudes;
};

// Stand-in for the platform's haptics facility. A desktop has no vibration motor: support comes
// from the setting "haptics.supported" (default false). Every call is recorded; what is felt (the
// device supports haptics and the global switch is on) is recorded apart.
class HapticsKit {
public:
    HapticsKit();

    bool SupportsHaptics() const { return supported_; }
    void SetSupported(bool supported) { supported_ = supported; }
    void SetHapticsActive(bool active);
    bool HapticsActive() const { return active_; }

    void PlayPreset(HapticTypes type);
    void PlayTransient(float intensity, float sharpness);
    void PlayContinuous(float intensity, float sharpness, float durationSeconds, HapticTypes fallback);
    void UpdateContinuous(float intensity, float sharpness);
    void StopContinuous();
    void PlayAdvancedPattern(const std::string& ahap, const HapticWaveForm& waveForm,
                             const HapticRumbleWaveForm& rumble, HapticTypes fallback);

    const CallTail<std::string>& Calls() const { return calls_; }
    const CallTail<std::string>& Felt() const { return felt_; }
    bool ContinuousRunning() const { return continuous_; }

    static std::string Name(HapticTypes type);

private:
    void Play(std::string what);

    CallTail<std::string> calls_;
    CallTail<std::string> felt_;
    bool supported_ = false;
    bool active_ = true;
    bool continuous_ = false;
};
