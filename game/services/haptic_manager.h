#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/core/singleton.h"
#include "game/services/haptics_kit.h"

enum class AdvancedHapticTypes { Laser = 0, Teleport = 1, Carillon = 2 };

// One advanced pattern, set with the assets.
struct PresetItem {
    AdvancedHapticTypes type = AdvancedHapticTypes::Laser;
    std::string AHAPFile;  // the Apple Haptic and Audio Pattern JSON text
    HapticWaveForm WaveFormAsset;
    HapticRumbleWaveForm RumbleWaveFormAsset;
};

// Plays every vibration of the game and is the one switch that turns them all off; the player's
// choice is kept in the local data.
class HapticManager : public Singleton<HapticManager> {
public:
    static constexpr float minIntensity = 0.2f;
    static constexpr float maxIntensity = 0.2f;

    float ContinuousIntensity = 0.2f;
    float ContinuousSharpness = 1.0f;
    float ContinuousDuration = 60.0f;
    std::vector<PresetItem> presetItems;
    // The device runs Android, whose advanced presets differ (false on this client).
    bool androidDevice = false;

    bool IsContinuosPlaying() const { return isContinuosPlaying_; }

    bool IsAvailable() const { return kit_->SupportsHaptics(); }
    void SetActive(bool active, bool forceSave);
    // For the player manager once it has loaded the local data: applies the stored choice, or stores
    // "off" on a device without haptics.
    void ApplyStoredChoice();

    void PlayPresetVibration(HapticTypes type);
    void PlayTransientHaptic(float intensity, float sharpness);
    void PlayContinuosHaptic(HapticTypes fallback, engine::Component* host);
    void StopContinuosHaptic();
    virtual void UpdateContinuousIntensity(float intensity);
    virtual void UpdateContinuousSharpness(float sharpness);
    virtual void UpdateContinuousDuration(float duration);
    virtual void UpdateContinuous();
    void PlayAdvancedPresetVibration(AdvancedHapticTypes type);

    HapticsKit& Kit() { return *kit_; }

protected:
    void Awake() override;

private:
    std::shared_ptr<HapticsKit> kit_ = std::make_shared<HapticsKit>();
    bool isContinuosPlaying_ = false;
};
