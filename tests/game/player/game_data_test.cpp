/*
 * Checks what the player manager does with the answer to its game data request: which records it
 * stores, in which order, and what it passes on to the analytics services. The credentials are set
 * directly, a scripted answer is queued, and GetGameData runs until it settles, so the tests can
 * look at the result at once. Order is observed through one shared list, to which the code's log
 * lines and the tests' event handlers both add. Other tests cover an empty answer, an answer
 * without the tournament part, and the identity sent for guest and social accounts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/worlds/worlds_manager.h"
#include "tests/game/services/services_fixture.h"

using engine::FakeHttpTransport;

namespace {

// Adds the worlds manager and a signed-in player to the services fixture, without going through a
// login.
class GameData : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        worlds = WorldsManager::Instance();
        ASSERT_NE(worlds, nullptr);
        player->playerCredentials.playerId = "p-1";
        player->playerCredentials.jwtToken = "jwt-1";
    }

    // The answer has to be queued before the request is made. Settle then lets the request finish,
    // so events and stored values can be checked as soon as this returns.
    void Load(const std::string& reply) {
        fake->Enqueue(FakeHttpTransport::Reply(200, reply), "/gamedata/");
        player->GetGameData();
        Settle();
    }

    // A world whose save has three standing breakables.
    void SaveWorldWithThreeBreakables() {
        // Must run before Load, as the answer's breakables count is applied to this save. The list
        // is replaced as a whole, so world_0 is the one saved world.
        WorldSaveData world;
        world.worldId = "world_0";
        for (int i = 0; i < 3; ++i) {
            WorldBoardObjectSaveData object;
            object.objectType = "BREAKABLE";
            object.objectId = "b" + std::to_string(i);
            object.saveState = WorldsManager::ObjectSaveState::Init;
            world.objectsSaveData.push_back(object);
        }
        worlds->worldsSaveData.worldsSaveData = {world};
    }

    // Whether the engagement service's last value of the attribute is that boolean.
    std::optional<bool> BrazeFlag(const std::string& key) {
        // Later calls overwrite earlier ones, so the last value wins. It stays empty when the
        // attribute was never sent as a boolean, which keeps "not sent" apart from "sent as
        // false".
        std::optional<bool> value;
        for (auto& call : Braze().Kit().Calls())
            if (call.kind == "attribute" && call.name == key && call.properties)
                if (auto* v = call.properties->Find(key); v && std::holds_alternative<bool>(*v))
                    value = std::get<bool>(*v);
        return value;
    }

    // Not owned; it points at the manager's shared instance and is set in SetUp.
    WorldsManager* worlds = nullptr;
};

// The answer's steps leave marks: the breakables lines, the inventory event, the two analytics
// services' identity lines and the completion event. Recorded in one list, in the order they came.
TEST_F(GameData, TheStepsRunInOrderAndTheCompletionComesLast) {
    SaveWorldWithThreeBreakables();
    player->userAppStatus = UserAppStatus{};
    player->userAppStatus->onBoardingStep = "NORMAL_FLOW";
    // Cleared so that a card seen in the inventory handler could have come from this answer alone.
    player->membershipCardData.reset();
    // A snapshot of the player at the moment of the inventory event. The false flags equal their
    // defaults, but the world count of 1 and the 15 rolls do not, so those two show that the
    // handler ran.
    struct AtInventory {
        size_t worlds = 0;
        bool cardStored = false;
        bool tournamentStored = false;
        bool resetSeen = false;
        int32_t tourneyRolls = 0;
    } atInventory;
    player->OnUpdatePlayerInventory.Add([&] {
        logLines.emplace_back("event: inventory");
        // Copied inside the handler, because the same fields hold their final values by the time
        // Load returns.
        atInventory = {player->playerData.worldDefinitionDTOs.size(), player->membershipCardData.has_value(),
                       player->crownTournamentSettingsData.has_value(), worlds->breakablesExpired,
                       player->rollsRemainingToUnlockTourney};
    });
    int32_t tourneyRollsAtCompletion = -1;
    player->OnGetGameDataComplete.Add([&] {
        logLines.emplace_back("event: complete");
        tourneyRollsAtCompletion = player->rollsRemainingToUnlockTourney;
    });
    // Drops what was logged during the set-up, so that the marks come from this load.
    logLines.clear();
    // The breakables check reads the tutorial step of this answer.
    Load(R"({"code":200,"worldGameDataList":[{"worldId":"world_0","breakablesCount":1}],
             "userAppStatus":{"onBoardingStep":"NORMAL_FLOW"},
             "balance":{"rolls":42,"tokens":7},"cardPuzzle":{},"breakablesResetTime":900,
             "tournamentData":{"tournamentSettings":{"basicMinCrownsRequired":3}},
             "remainingRollsToUnlockTourney":0})");

    // Lines are kept in log order and repeats are not dropped, so the comparison also fails if a
    // step runs twice.
    std::vector<std::string> marks;
    for (auto& line : logLines)
        for (auto* mark : {"CheckBreakablesAdjust", "DoBreakablesAdjust", "event: inventory",
                           "Braze set user", "Segment Identify", "event: complete"})
            if (line.find(mark) != std::string::npos) marks.push_back(mark);
    EXPECT_EQ(marks,
              (std::vector<std::string>{"CheckBreakablesAdjust", "DoBreakablesAdjust", "event: inventory",
                                        "Braze set user", "Segment Identify", "event: complete"}));
    EXPECT_EQ(atInventory.worlds, 1u) << "the world list is in before the balance";
    EXPECT_FALSE(atInventory.cardStored) << "the other records come after the balance";
    EXPECT_FALSE(atInventory.tournamentStored);
    EXPECT_FALSE(atInventory.resetSeen);
    // The answer carries 0, so 15 is the value from before it: the countdown is stored after the
    // inventory event and before the completion, which already sees 0.
    EXPECT_EQ(atInventory.tourneyRolls, 15);
    EXPECT_EQ(tourneyRollsAtCompletion, 0);
    // The save began with three breakables and the answer says 1, so two of them are no longer
    // active.
    EXPECT_EQ(worlds->GetActiveObjectsTypeCount("world_0", "BREAKABLE"), 1);
    EXPECT_TRUE(worlds->breakablesExpired);
    ASSERT_TRUE(player->crownTournamentSettingsData);
    EXPECT_EQ(player->crownTournamentSettingsData->minCrownsRequired, 3);
}

// Unlike the operations that report an empty answer as a server error and stay silent, this one
// must still raise its completion.
TEST_F(GameData, AnEmptyAnswerStoresNothingAndStillCompletes) {
    // Not zero, so that a balance overwritten with defaults would be noticed.
    player->playerData.balance.rolls = 9;
    int completions = 0;
    player->OnGetGameDataComplete.Add([&] { ++completions; });
    Load("");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(player->playerData.balance.rolls, 9);
    EXPECT_TRUE(Braze().Kit().CurrentUserId().empty()) << "no identity passed on";
}

TEST_F(GameData, AnAnswerWithoutTournamentPartKeepsTheTournamentState) {
    Load(R"({"code":200,"tournamentData":{"tournamentSettings":{"royalMinCrownsRequired":8},
             "royaleTournamentStatus":{"enrolled":true}}})");
    // Makes sure that the first answer stored something; the second has no tournament part and
    // must leave it in place.
    ASSERT_TRUE(player->crownRoyaleSettingsData);
    Load(R"({"code":200})");
    ASSERT_TRUE(player->crownRoyaleSettingsData);
    EXPECT_EQ(player->crownRoyaleSettingsData->minCrownsRequired, 8);
    ASSERT_TRUE(player->crownRoyaleStatusData);
    EXPECT_TRUE(player->crownRoyaleStatusData->enrolled);
}

// The social id that goes in and the two flags expected out. An empty id means a guest, any other
// id here counts as registered, and FACEBOOK alone sets the second flag.
struct IdentityCase {
    const char* name;
    const char* socialId;
    bool registered;
    bool facebook;
};

// Found by gtest through the argument's type, so it has to stay in the same namespace as the
// struct. Failures then show the case's name instead of its raw bytes.
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class GameDataIdentity : public GameData, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(GameDataIdentity, EveryLoadPassesTheIdentityToTheAnalyticsServices) {
    const auto& c = GetParam();
    // Set before the load, because the identity is passed on while the answer is handled.
    player->playerCredentials.socialId = c.socialId;
    player->playerCredentials.playerEmail = "ann@example.test";
    player->playerCredentials.createdAt = "2026-01-02";
    Load(R"({"code":200,"balance":{"rolls":42,"tokens":7}})");
    EXPECT_EQ(Braze().Kit().CurrentUserId(), "p-1");
    // An optional without a value equals neither true nor false, so the guest row also requires
    // that the flag was sent.
    EXPECT_EQ(BrazeFlag("Registered"), c.registered);
    EXPECT_EQ(BrazeFlag("Logged In With Facebook"), c.facebook);
    EXPECT_EQ(Segment().mUserId, "p-1");
    auto* soomla = plugins->GetPluginAs<SoomlaPlugin>(PluginsManager::PluginType::Soomla);
    ASSERT_NE(soomla, nullptr);
    EXPECT_EQ(soomla->Kit().UserId(), "p-1") << "the ad-quality service gets the id alone";
    // The address is among the credentials, but it must not turn up in the log.
    EXPECT_FALSE(LogContains("ann@example.test"));
}

// The prefix is left empty, so the test names begin with the suite's own name.
INSTANTIATE_TEST_SUITE_P(, GameDataIdentity,
                         ::testing::Values(IdentityCase{"guest", "", false, false},
                                           IdentityCase{"google", "GOOGLE", true, false},
                                           IdentityCase{"facebook", "FACEBOOK", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
