/*
 * Checks how the player manager starts a session, resets, restarts the sign-in, enters and leaves
 * a world, and keeps its small counters and fallbacks. The tests put state straight into the
 * player's public fields, call one method and read the fields, files or fake server's requests
 * afterwards. Scene changes take effect on a later frame, so tests that reach the landing screen
 * run a frame before they look.
 */
#include <gtest/gtest.h>

#include "game/ui/landing_screen.h"
#include "tests/support/game_fixture.h"

namespace {

class PlayerManagerTest : public testsupport::GameFixture {};

TEST_F(PlayerManagerTest, FirstStartCountsTheSessionAndMakesAGuid) {
    EXPECT_EQ(player->playerLocalData.sessions, 1);
    EXPECT_FALSE(player->playerLocalData.vibration) << "a desktop has no vibration motor: stored off";
    EXPECT_TRUE(player->playerLocalData.isNewJackpotFirstWorld);
    const auto& guid = player->playerCredentials.playerGUID;
    // 32 digits and 4 hyphens make 36 characters; the hyphens of the 8-4-4-4-12 layout fall at
    // indexes 8, 13, 18 and 23.
    ASSERT_EQ(guid.size(), 36u);
    for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(guid[i], '-');
    EXPECT_TRUE(player->GetPlayerId().empty());
    auto path = LoadSaveManager::Instance()->PathOf("pld.dat");
    ASSERT_TRUE(path);
    EXPECT_TRUE(std::filesystem::exists(*path));
    // A first start writes the local data file but no credentials file.
    EXPECT_FALSE(std::filesystem::exists(*LoadSaveManager::Instance()->PathOf("pcd.dat")));
}

TEST_F(PlayerManagerTest, TourneyUnlocksWhenNoRollsRemain) {
    EXPECT_EQ(player->rollsRemainingToUnlockTourney, 15);
    EXPECT_FALSE(player->TourneyUnlocked());
    player->rollsRemainingToUnlockTourney = 0;
    EXPECT_TRUE(player->TourneyUnlocked());
}

TEST_F(PlayerManagerTest, ResetUserDeletesFilesAndOnlyThenGoesToTheLanding) {
    player->playerCredentials.playerId = "p-1";
    // Puts the credentials file on disk first, so that its absence after the reset means it was
    // deleted.
    player->SavePlayerCredentialsData();
    player->requestedAds = 4;
    player->ResetUser(false);
    EXPECT_TRUE(player->GetPlayerId().empty());
    EXPECT_FALSE(std::filesystem::exists(*LoadSaveManager::Instance()->PathOf("pcd.dat")));
    EXPECT_EQ(app.ActiveSceneName(), "test");
    EXPECT_EQ(player->requestedAds, 4) << "what a reset does not name survives it";
    // The same reset with true also changes the scene, which the call with false left at "test".
    player->ResetUser(true);
    app.RunFrame(0.016);
    EXPECT_EQ(app.ActiveSceneName(), "GameMenu");
    EXPECT_EQ(ui->CurrentScreenId(), GlobalEnums::UIScreenId::Landing);
}

TEST_F(PlayerManagerTest, GoToLandingScreenWhileOnItRestartsTheSignIn) {
    player->ResetUser(true);
    app.RunFrame(0.016);
    auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen());
    ASSERT_NE(landing, nullptr);
    player->playerCredentials.playerId = "p-1";
    player->playerCredentials.socialId = PlayerManager::SocialType::Google;
    // The body can be empty because the test only counts the sign-in request.
    fake->Enqueue(engine::FakeHttpTransport::Reply(200, ""), "/auth");
    player->GoToLandingScreen();
    app.RunFrame(0.016);
    EXPECT_EQ(fake->CountRequests("/auth"), 1u) << "a linked returning player is signed in silently";
}

TEST_F(PlayerManagerTest, EnterWorldDropsThePrefetchedGame) {
    NextDiceGameStartData prefetched;
    prefetched.gameId = "g-9";
    player->nextDiceGameStartData = prefetched;
    player->ReEnterWorldFromCashoutMinigame();
    player->EnterWorld("world_1");
    EXPECT_EQ(player->enteredWorldId, "world_1");
    ASSERT_TRUE(player->nextDiceGameStartData);
    // Entering leaves start data present, but no longer that of g-9: the prefetched game is not
    // carried into the world.
    EXPECT_NE(player->nextDiceGameStartData->gameId, std::optional<std::string>("g-9"));
    EXPECT_FALSE(player->reEnterWorldFromCashoutMinigame);
    player->ExitWorld();
    EXPECT_TRUE(player->enteredWorldId.empty());
}

TEST_F(PlayerManagerTest, RequestedAdsLimitIsTenPerRun) {
    // The check comes before the increase, so checks at counts 0 to 9 pass and the one at 10
    // fails. The reset below does not reopen the limit.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(player->UserRequestedAdsCountInLimits()) << i;
        player->UserRequestedAdsCountIncrease();
    }
    EXPECT_FALSE(player->UserRequestedAdsCountInLimits());
    player->ResetUser(false);
    EXPECT_FALSE(player->UserRequestedAdsCountInLimits());
}

TEST_F(PlayerManagerTest, InventoryUpdateIgnoresAnAbsentBalance) {
    int raised = 0;
    player->OnUpdatePlayerInventory.Add([&] { ++raised; });
    player->UpdatePlayerInventoryData(std::nullopt);
    Balance b;
    b.rolls = 7;
    player->UpdatePlayerInventoryData(b);
    // Two calls but one event: the absent balance returns without telling listeners.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(player->playerData.balance.rolls, 7);
}

TEST_F(PlayerManagerTest, MultiplierValueFallsBackToOne) {
    EXPECT_EQ(player->GetCurrentRollMultiplierValue(), 1);
    RollMultiplierData x2;
    x2.multiplierValue = 2;
    player->rollMultipliers = std::vector<RollMultiplierData>{x2};
    EXPECT_EQ(player->GetCurrentRollMultiplierValue(), 2);
    // The list has one entry, so index 3 is out of range and gives 1, as having no list did above.
    // The starting index picked the first entry, 2.
    player->currentRollMultiplierIndex = 3;
    EXPECT_EQ(player->GetCurrentRollMultiplierValue(), 1);
}

}  // namespace
