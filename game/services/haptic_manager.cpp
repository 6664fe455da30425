/*
 * Passes vibration requests to the haptics kit and ties the on/off state to the player's stored
 * choice. Continuous vibration has state here: its current intensity and sharpness, and a playing
 * flag that decides whether a change reaches the kit.
 */
#include "game/services/haptic_manager.h"

#include "game/player/player_manager.h"

void HapticManager::Awake() {
    AwakePersistent();
    // An object that did not become the instance stops here and leaves the kit's state alone.
    if (!IsInstance()) return;
    // Switched off without saving, so the player's stored choice is not touched this early.
    if (!IsAvailable()) SetActive(false, false);
}

void HapticManager::SetActive(bool active, bool forceSave) {
    kit_->SetHapticsActive(active);
    // Without forceSave only the kit changes; with it the choice is also written to the player's
    // local data.
    if (!forceSave) return;
    if (auto* player = PlayerManager::Instance()) {
        player->playerLocalData.vibration = active;
        player->SavePlayerLocalData();
    }
}

void HapticManager::ApplyStoredChoice() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // The stored choice needs no saving when it is merely applied. On a device without haptics,
    // false is saved over it, even if the player had chosen true.
    if (IsAvailable())
        SetActive(player->playerLocalData.vibration, false);
    else
        SetActive(false, true);
}

void HapticManager::PlayPresetVibration(HapticTypes type) {
    kit_->PlayPreset(type);
}

void HapticManager::PlayTransientHaptic(float intensity, float sharpness) {
    kit_->PlayTransient(intensity, sharpness);
}

void HapticManager::PlayContinuosHaptic(HapticTypes fallback, engine::Component*) {
    // Each start resets the three values, so intensity or sharpness set beforehand does not carry
    // over.
    ContinuousDuration = 30;
    ContinuousIntensity = 0.2f;
    ContinuousSharpness = 1;
    kit_->PlayContinuous(ContinuousIntensity, ContinuousSharpness, ContinuousDuration, fallback);
    isContinuosPlaying_ = true;
}

void HapticManager::StopContinuosHaptic() {
    kit_->StopContinuous();
    isContinuosPlaying_ = false;
}

void HapticManager::UpdateContinuousIntensity(float intensity) {
    // The scale is inverted: 0 gives maxIntensity and 1 gives minIntensity. With bounds of 0.2 and
    // 1, an input of 0.25 gives 0.2 + 0.8 * 0.75 = 0.8. Nothing is clamped, so inputs outside 0 to
    // 1 leave the bounds.
    ContinuousIntensity = minIntensity + (maxIntensity - minIntensity) * (1 - intensity);
    UpdateContinuous();
}

void HapticManager::UpdateContinuousSharpness(float sharpness) {
    ContinuousSharpness = sharpness;
    UpdateContinuous();
}

void HapticManager::UpdateContinuousDuration(float duration) {
    ContinuousDuration = duration;
}

void HapticManager::UpdateContinuous() {
    // While nothing plays, a change is kept in the fields but not sent to the kit.
    if (isContinuosPlaying_) kit_->UpdateContinuous(ContinuousIntensity, ContinuousSharpness);
}

void HapticManager::PlayAdvancedPresetVibration(AdvancedHapticTypes type) {
    if (androidDevice) {
        // With androidDevice set, only Laser has a substitute, the Failure preset; other types
        // stay silent.
        if (type == AdvancedHapticTypes::Laser) kit_->PlayPreset(HapticTypes::Failure);
        return;
    }
    // The search does not stop at the first match: each item of this type is played, and a type
    // without an item plays nothing.
    for (auto& item : presetItems)
        if (item.type == type)
            kit_->PlayAdvancedPattern(item.AHAPFile, item.WaveFormAsset, item.RumbleWaveFormAsset,
                                      HapticTypes::LightImpact);
}
