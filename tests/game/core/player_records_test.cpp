/*
 * Checks the JSON form of the player's records: the member names, their order, and the defaults
 * used when a member is absent. Records are filled in code and written out through the engine's
 * record functions, or read from short JSON texts and inspected. The expected texts are compared
 * as whole strings, so renaming, reordering or adding a written member of those records shows up
 * here, as does a changed default.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/record.h"
#include "game/player/player_records.h"

namespace {

TEST(PlayerRecords, FreshLocalDataIsWrittenWholeInFileOrder) {
    PlayerLocalData data;
    // The enum is written as its number, so TourneyResults appears as 1 in the expected text, and
    // the 18-digit date must come through without rounding.
    data.redDotsLastDismissed.push_back({GlobalEnums::RedDotSource::TourneyResults, 638000000000000000});
    // Members that were not set still appear with their defaults, and an empty optional such as
    // profilePicturePath is written as null instead of being left out.
    EXPECT_EQ(engine::WriteFile(data),
              R"({"soundOn":true,"vibration":true,"ratedGame":false,"rateUsAfterFreeDailyRollShown":false,)"
              R"("sessions":0,"lastLevelPlayed":"","didShowLastWorldCompletedPopup":false,"profilePicturePath":null,)"
              R"("rewardsToolTipForMCExpireTime":0,"didShowBikeHint":true,"didShowATMEnergyAfterCashoutHint":false,)"
              R"("didShowATMEnergyFirstFindHint":false,"didShowATMCashFirstFindHint":false,)"
              R"("inAppUpdatesFlexibleLastShowTime":0,"didShowBreakablesHint":false,"breakablesToolTipLastShowTime":0,)"
              R"("isNewJackpotFirstWorld":true,"isNewJackpotSecondWorld":true,"breakablesResetTime":0,)"
              R"("didShowCrownRoyaleUnlockedHint":false,"didShowVarnelsCashUnlockedHint":false,)"
              R"("lastUsedMultiplierIndex":0,"redDotsLastDismissed":[{"source":1,"date":638000000000000000}],)"
              R"("lastEnteredTourneyInstanceId":""})");
}

TEST(PlayerRecords, CredentialsAreElevenStringsInFileOrder) {
    PlayerCredentials credentials;
    credentials.playerId = "p-1";
    credentials.playerGUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Two of the eleven members are set, one near each end; the others have to appear as empty
    // strings, not as null.
    EXPECT_EQ(engine::WriteFile(credentials),
              R"({"playerId":"p-1","jwtToken":"","socialToken":"","socialId":"","playerFirstName":"",)"
              R"("playerLastName":"","playerEmail":"","playerRedeemEmail":"","paypalInfo":"",)"
              R"("playerGUID":"0f8fad5b-d9cb-469f-a165-70867728950e","createdAt":""})");
}

TEST(PlayerRecords, LocalDataRoundTripsAndMissingOrNullMembersKeepDefaults) {
    PlayerLocalData data;
    data.vibration = false;
    data.sessions = 41;
    data.profilePicturePath = "https://img.example/p.png";
    data.lastEnteredTourneyInstanceId = "inst-9";
    auto back = engine::ReadRecord<PlayerLocalData>(engine::WriteFile(data));
    ASSERT_TRUE(back);
    // Comparing the written texts covers every member that is written, including those left at
    // their defaults, without needing an equality operator on the record.
    EXPECT_EQ(engine::WriteFile(*back), engine::WriteFile(data));

    // An old file: a few members, one null, one unknown.
    auto old = engine::ReadRecord<PlayerLocalData>(R"({"sessions":3,"profilePicturePath":null,"retired":1})");
    // The unknown member "retired" must not make the read fail, or data saved with a member that
    // has since been dropped could not be loaded.
    ASSERT_TRUE(old);
    EXPECT_EQ(old->sessions, 3);
    EXPECT_FALSE(old->profilePicturePath);
    // These members default to true, so they tell a kept default from a value that was merely
    // zeroed when its key was missing.
    EXPECT_TRUE(old->soundOn);
    EXPECT_TRUE(old->didShowBikeHint);
    EXPECT_TRUE(old->isNewJackpotFirstWorld);
    EXPECT_TRUE(old->isNewJackpotSecondWorld);
    EXPECT_TRUE(old->redDotsLastDismissed.empty());
}

TEST(PlayerRecords, WorldProgressCarriesStatusAsNumberAndDefaultsToLocked) {
    // Neither worldStatus nor jackpot is in the text: the status then reads as Locked and the
    // jackpot stays an empty optional.
    auto fresh = engine::ReadRecord<PlayerWorldProgressData>(R"({"worldId":"world_1"})");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->worldStatus, GlobalEnums::WorldStatus::Locked);
    EXPECT_FALSE(fresh->jackpot);

    // The two statuses are stored differently: worldStatus is a number, here 3 for Completed,
    // while the jackpot's status is a name.
    auto completed = engine::ReadRecord<PlayerWorldProgressData>(
        R"({"worldStatus":3,"jackpot":{"status":"IN_PROGRESS","values":[2,4],"endTime":1700000000}})");
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->worldStatus, GlobalEnums::WorldStatus::Completed);
    ASSERT_TRUE(completed->jackpot);
    EXPECT_TRUE(completed->jackpot->IsInProgress());
    EXPECT_EQ(completed->jackpot->endTime, 1700000000);
    // The status must go back out as the number it was read from, not as the enum's name.
    EXPECT_NE(engine::WriteBody(*completed).find(R"("worldStatus":3)"), std::string::npos);
}

TEST(PlayerRecords, JackpotIsInProgressOnlyForTheExactName) {
    // The comparison is exact and case-sensitive, and a jackpot without a status is not in
    // progress.
    for (auto [status, expected] : std::initializer_list<std::pair<std::optional<std::string>, bool>>{
             {"IN_PROGRESS", true}, {"in_progress", false}, {"COMPLETED", false}, {std::nullopt, false}}) {
        Jackpot jackpot;
        jackpot.status = status;
        EXPECT_EQ(jackpot.IsInProgress(), expected) << status.value_or("(none)");
    }
}

TEST(PlayerRecords, ReplyKeyMissingKeepsThePreviousValue) {
    Balance balance;
    balance.rolls = 12;
    balance.uid = "u";
    // ReadInto updates an existing record in place, unlike ReadRecord, which returns a new one. A
    // reply may therefore carry just what changed: here tokens becomes 5 while rolls and uid keep
    // what they held.
    ASSERT_TRUE(engine::ReadInto(balance, nlohmann::json::parse(R"({"tokens":5})")));
    EXPECT_EQ(balance.rolls, 12);
    EXPECT_EQ(balance.tokens, 5);
    EXPECT_EQ(balance.uid, "u");
}

TEST(PlayerRecords, TourneyUpdateDataPutsTheSessionFieldsFirst) {
    PlayerTourneySessionUpdateData update;
    update.nextDice = {3, 4};
    update.crownsWonHit = 2;
    // The score and the time members come first although they were left at zero. Their place is
    // fixed by the record, not by which members were assigned.
    EXPECT_EQ(engine::WriteBody(update),
              R"({"score":0,"sessionDuration":0,"createTime":0,"lastUpdateTime":0,"nextDice":[3,4],)"
              R"("crownsWonHit":2,"crownsWonDouble":0,"hasDestroyedSuperCrown":false})");
}

}  // namespace
