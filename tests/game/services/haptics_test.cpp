/*
 * Checks how the stored vibration choice and the device's support decide what reaches the haptics
 * kit. The tests drive HapticManager and read back the kit's Felt() list, where a suppressed play
 * leaves no entry. The kit counts as unsupported after the fixture's start, so tests that expect
 * vibration first call SetSupported(true) and then switch haptics on, through the stored choice or
 * SetActive. The player's local data holds the choice in memory and in "pld.dat", and several
 * tests make the two differ to show which one is used.
 */
#include <gtest/gtest.h>

#include "game/services/haptic_manager.h"
#include "tests/game/services/services_fixture.h"

namespace {

class Haptics : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        haptics = HapticManager::Instance();
        ASSERT_NE(haptics, nullptr);
    }
    // Every kind of play once.
    void PlayEverything() {
        haptics->PlayPresetVibration(HapticTypes::Success);
        haptics->PlayTransientHaptic(0.8f, 1);
        haptics->PlayContinuosHaptic(HapticTypes::LightImpact, haptics);
        haptics->StopContinuosHaptic();
        haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Carillon);
    }
    HapticManager* haptics = nullptr;
};

TEST_F(Haptics, ADeviceWithoutHapticsSwitchesThemOffAndStoresTheChoice) {
    EXPECT_FALSE(haptics->IsAvailable()) << "a desktop has no vibration motor";
    EXPECT_FALSE(haptics->Kit().HapticsActive()) << "off from waking";
    // Stored off once the local data was loaded at start.
    EXPECT_FALSE(player->playerLocalData.vibration);
    // Reading the file back shows that the choice was written to storage and not just changed in
    // memory.
    auto stored = LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->vibration);
    PlayEverything();
    EXPECT_TRUE(haptics->Kit().Felt().empty());
}

TEST_F(Haptics, TheSwitchTurnsEveryVibrationOffAndIsKept) {
    haptics->Kit().SetSupported(true);
    player->playerLocalData.vibration = true;
    haptics->ApplyStoredChoice();
    PlayEverything();
    // PlayEverything makes five calls but leaves four entries: preset, transient, continuous and
    // advanced. The stop adds none.
    EXPECT_EQ(haptics->Kit().Felt().size(), 4u);

    haptics->SetActive(false, true);
    EXPECT_FALSE(LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat")->vibration);
    // Felt() is never cleared here, so silence is proved by the count staying the same, not by an
    // empty list.
    size_t felt = haptics->Kit().Felt().size();
    PlayEverything();
    EXPECT_EQ(haptics->Kit().Felt().size(), felt);

    // The next start applies the stored choice before anything plays.
    haptics->SetActive(true, false);
    haptics->ApplyStoredChoice();
    EXPECT_FALSE(haptics->Kit().HapticsActive());
}

// At start the player manager loads the local data: a stored "off" holds before anything plays.
TEST_F(Haptics, TheStoredChoiceIsAppliedWhenTheLocalDataIsLoaded) {
    haptics->Kit().SetSupported(true);
    haptics->SetActive(true, false);
    player->playerLocalData.vibration = false;
    player->SavePlayerLocalData();
    // Memory is set to the opposite of the saved file, so the "off" seen below can only have come
    // from loading.
    player->playerLocalData.vibration = true;
    player->LoadPlayerLocalData();
    EXPECT_FALSE(haptics->Kit().HapticsActive());
    PlayEverything();
    EXPECT_TRUE(haptics->Kit().Felt().empty());
}

TEST_F(Haptics, ContinuousVibrationRunsAtFixedIntensity) {
    haptics->Kit().SetSupported(true);
    haptics->SetActive(true, false);
    haptics->PlayContinuosHaptic(HapticTypes::LightImpact, haptics);
    EXPECT_TRUE(haptics->IsContinuosPlaying());
    EXPECT_EQ(haptics->ContinuousDuration, 30);
    EXPECT_EQ(haptics->Kit().Felt().back(), "continuous 0.2 1 30 LightImpact");
    haptics->UpdateContinuousIntensity(0.9f);
    // The requested 0.9 is ignored and the intensity stays 0.2, while the sharpness update below
    // does get through, as "update 0.2 0.5".
    EXPECT_FLOAT_EQ(haptics->ContinuousIntensity, 0.2f);
    haptics->UpdateContinuousSharpness(0.5f);
    EXPECT_EQ(haptics->Kit().Felt().back(), "update 0.2 0.5");
    haptics->StopContinuosHaptic();
    EXPECT_FALSE(haptics->IsContinuosPlaying());
    EXPECT_FALSE(haptics->Kit().ContinuousRunning());
}

TEST_F(Haptics, AdvancedPresetsPlayTheirPatternsOrTheAndroidFallback) {
    haptics->Kit().SetSupported(true);
    haptics->SetActive(true, false);
    haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Teleport);
    ASSERT_EQ(haptics->Kit().Felt().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test that
    // leaves the pattern's contents open.
    EXPECT_EQ(haptics->Kit().Felt()[0].rfind("pattern ", 0), 0u);

    haptics->androidDevice = true;
    haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Teleport);
    haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Carillon);
    // The one entry is the pattern played before androidDevice was set, so the two Android calls
    // added nothing.
    EXPECT_EQ(haptics->Kit().Felt().size(), 1u) << "Teleport and Carillon play nothing on Android";
    haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Laser);
    EXPECT_EQ(haptics->Kit().Felt().back(), "preset Failure");
}

}  // namespace
