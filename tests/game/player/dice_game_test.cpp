/*
 * Checks how the player plays a dice game against the server: starting a throw, reporting its end,
 * and folding the large end answer into balance, worlds, jackpot, tournament and attack session.
 * The fixture records the events into one list, so the tests can check their order as well. An end
 * answer may also bring the next game, which a later start takes without a request; this links the
 * start and end calls, and several tests run them in turn. Others cover the jackpot requests, the
 * queries along the chain of worlds and the values kept on the device.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "tests/game/player/player_ops_fixture.h"

using nlohmann::json;

namespace {

// An end answer as the server sends it, with every part present.
json RecordedEndAnswer() {
    // Tests take this answer and erase or change single parts, so its values are tied to many
    // expectations below. The jackpot's end time of 9000 differs from the 5000 that the world
    // starts with, and so stands for a new jackpot period.
    return json::parse(R"({
      "code": 200, "uid": "p-1", "gameId": "g-1", "worldId": "world_0",
      "cost": {"currencyCode": "ROLLS", "amount": 2},
      "reward": {"reason": "DICE_GAME", "currencyCode": "TOKENS", "amount": 40},
      "balance": {"tokens": 40, "rolls": 18, "refillTime": 0, "atmCash": 25},
      "awardedBoardReward": {
        "breakableRewards": [{"type": "TOKENS", "amount": 40}, {"type": "NO_WIN", "amount": 0}],
        "unBreakableRewards": [{"type": "ATM_CASH_COIN", "amount": 25}, {"type": "", "amount": 3}]},
      "jackpot": {"worldId": "world_0", "startTime": 100, "endTime": 9000, "values": [3], "status": "IN_PROGRESS"},
      "userProgress": {"worldId": "world_0", "collectedTokens": 40, "hasUnlockedNextWorld": false,
                       "breakablesCount": 2},
      "nextDiceGame": {"gameId": "g-2", "diceRoll": [5, 6], "breakableRewards": [{"type": "ROLLS", "amount": 1}]},
      "attackMinigameSession": {"attackMinigameId": "atk-1", "state": {"diceThrowsLeft": 5, "multiplierIndex": 1}},
      "addPromptUserCounter": 4,
      "breakablesResetTime": 0,
      "tournament": {"crownsHitWon": 2, "crownsDoubleWin": 1, "wasCrownDestroyed": true,
                     "basicStatus": {"enrolled": true, "crownsTotal": 12},
                     "royaleStatus": {"enrolled": false},
                     "superCrown": {"worldId": "world_0", "totalLifePoints": 10, "remainingLifePoints": 0}},
      "remainingRollsToUnlockTourney": 0
    })");
}

class DiceGameTest : public testsupport::PlayerOpsFixture {
protected:
    void SetUp() override {
        PlayerOpsFixture::SetUp();
        Record(player->OnUpdatePlayerInventory, "inventory");
        Record(player->OnUpdatePlayerJackpot, "jackpot");
        Record(player->OnJackpotReset, "jackpotReset");
        Record(player->OnCostPaid, "costPaid");
        Record(player->OnDiceRollEndComplete, "endComplete");
        Record(player->OnDiceRollStartComplete, "startComplete");
    }

    // Puts a current game in place without a request, so a test can go straight to the end report
    // and choose the dice.
    void StartWithGame(const std::string& gameId, std::vector<int32_t> dice) {
        DiceGameStartData game;
        game.gameId = gameId;
        game.diceRolls = std::move(dice);
        player->diceGameStartData = game;
    }

    // Queues the answer before the report goes out and settles afterwards, so on return the answer
    // has been worked in.
    void EndWith(const json& answer) {
        Answer("/v9/dicegame/end", answer.dump());
        player->DiceGameEnd("world_0", 1, 1);
        Settle();
    }
};

TEST_F(DiceGameTest, EndAnswerIsFoldedInInOrderAndAnnouncedLast) {
    StartWithGame("g-1", {3, 3});
    EndWith(RecordedEndAnswer());

    // jackpotReset appears because the end time moved to 9000. endComplete is last, so a listener
    // that waits for it finds the rest already stored.
    EXPECT_EQ(events,
              (std::vector<std::string>{"inventory", "jackpot", "jackpotReset", "costPaid", "endComplete"}));
    // Two unbreakable rewards came in the answer but one was tracked: the entry with the blank
    // type is left out, and the tracked amount is the 25 of the cash coin.
    EXPECT_EQ(TrackedNames(),
              (std::vector<std::string>{"Rolled Double", "Received Board Reward",
                                        "Received Unbreakable Reward", "Tournament Entered"}));
    // The double is read from the game that just ended, 3 and 3, not from its successor's 5 and 6.
    EXPECT_EQ(Text(LastTracked("Rolled Double"), "Type"), "Three");
    EXPECT_EQ(Text(LastTracked("Rolled Double"), "Source"), "Zozuzar Udeve");
    EXPECT_EQ(Text(LastTracked("Received Unbreakable Reward"), "Type"), "ATM Cash");
    EXPECT_EQ(Text(LastTracked("Received Unbreakable Reward"), "Amount"), "25");

    ASSERT_TRUE(player->diceGameEndData);
    EXPECT_EQ(player->diceGameEndData->crownsWonHit, 2);
    EXPECT_TRUE(player->diceGameEndData->hasDestroyedSuperCrown);
    ASSERT_TRUE(player->nextDiceGameStartData);
    EXPECT_EQ(player->nextDiceGameStartData->gameId, std::optional<std::string>("g-2"));
    EXPECT_EQ(player->playerData.balance.rolls, 18);
    EXPECT_EQ(player->GetWorldCollectedTokens("world_0"), 40);
    EXPECT_EQ(player->GetWorldJackpotEndTime("world_0"), 9000);
    EXPECT_EQ(player->rollsUntilNextAdOportunity, 4);
    ASSERT_TRUE(player->atmAttackMinigameSessionUpdateData);
    EXPECT_EQ(player->atmAttackMinigameSessionUpdateData->attackMinigameId,
              std::optional<std::string>("atk-1"));
    EXPECT_TRUE(player->crownTournamentStatusData && player->crownTournamentStatusData->enrolled);
    ASSERT_TRUE(player->superCrown);
    EXPECT_EQ(player->superCrown->totalLifePoints, 10);
    EXPECT_TRUE(player->TourneyUnlocked());
}

// Each row takes one part out of the recorded answer: that step is left out, the rest runs and the
// end is still announced last.
struct MissingPartRow {
    const char* name;
    std::function<void(json&)> remove;
    std::vector<std::string> events;
};

TEST_F(DiceGameTest, EndAnswerWithAPartMissingLeavesOnlyThatStepOut) {
    // The jackpot step hangs on more than its own part: without userProgress, or without an end
    // time, both jackpot events are missing. With the end time still at 5000 the jackpot is
    // updated but no new period has begun, so the reset event alone drops out. A missing balance
    // removes "inventory", a missing cost "costPaid".
    const std::vector<MissingPartRow> rows = {
        {"userProgress", [](json& a) { a.erase("userProgress"); }, {"inventory", "costPaid", "endComplete"}},
        {"jackpot", [](json& a) { a.erase("jackpot"); }, {"inventory", "costPaid", "endComplete"}},
        {"jackpot end time",
         [](json& a) { a["jackpot"].erase("endTime"); },
         {"inventory", "costPaid", "endComplete"}},
        {"balance",
         [](json& a) { a.erase("balance"); },
         {"jackpot", "jackpotReset", "costPaid", "endComplete"}},
        {"cost", [](json& a) { a.erase("cost"); }, {"inventory", "jackpot", "jackpotReset", "endComplete"}},
        {"awarded rewards",
         [](json& a) { a.erase("awardedBoardReward"); },
         {"inventory", "jackpot", "jackpotReset", "costPaid", "endComplete"}},
        {"same jackpot period",
         [](json& a) { a["jackpot"]["endTime"] = 5000; },
         {"inventory", "jackpot", "costPaid", "endComplete"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one player, so the world, the balance and the tourney counter go back to
        // their starting values. Without the fresh world the jackpot would keep the 9000 of an
        // earlier row and raise no reset, and the counter's 15 makes the 0 below a real change.
        player->playerData.worldDefinitionDTOs[0] =
            World("world_0", "world_1", GlobalEnums::WorldStatus::Unlocked);
        player->playerData.balance = Balance{};
        player->rollsRemainingToUnlockTourney = 15;
        events.clear();
        json answer = RecordedEndAnswer();
        row.remove(answer);
        StartWithGame("g-1", {2, 5});
        EndWith(answer);
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(player->rollsRemainingToUnlockTourney, 0) << "the steps after the missing one ran";
        EXPECT_EQ(player->GetWorldCollectedTokens("world_0"),
                  std::string(row.name) == "userProgress" ? 0 : 40);
    }
}

TEST_F(DiceGameTest, EndAnswerWithoutATournamentPartClearsTheCrownFieldsOfTheEndRecord) {
    StartWithGame("g-1", {1, 2});
    EndWith(RecordedEndAnswer());
    // The first answer must really set the crown fields; otherwise the zeros below could be mere
    // defaults.
    ASSERT_TRUE(player->diceGameEndData->hasDestroyedSuperCrown);
    json answer = RecordedEndAnswer();
    answer.erase("tournament");
    EndWith(answer);
    EXPECT_EQ(player->diceGameEndData->crownsWonHit, 0);
    EXPECT_EQ(player->diceGameEndData->crownsWonDouble, 0);
    EXPECT_FALSE(player->diceGameEndData->hasDestroyedSuperCrown);
    EXPECT_TRUE(player->crownTournamentStatusData && player->crownTournamentStatusData->enrolled)
        << "the statuses come also from the game data: an answer without them keeps them";
}

TEST_F(DiceGameTest, EndAnswerWithAnUnlockSetsTheWorldUnlockForTheRollLoop) {
    using Status = GlobalEnums::WorldStatus;
    StartWithGame("g-1", {1, 2});
    EndWith(RecordedEndAnswer());
    EXPECT_EQ(player->GetWorldProgressStatus("world_1"), Status::Locked) << "no unlock reported";
    json answer = RecordedEndAnswer();
    answer["userProgress"]["hasUnlockedNextWorld"] = true;
    EndWith(answer);
    EXPECT_TRUE(player->newWorldUnlocked);
    // The statuses follow at once, as the next game data brings them.
    EXPECT_EQ(player->GetWorldProgressStatus("world_0"), Status::Completed);
    // The world directly after the finished one opens; world_2 further on stays as it was.
    EXPECT_EQ(player->GetWorldProgressStatus("world_1"), Status::Unlocked);
    EXPECT_EQ(player->GetWorldProgressStatus("world_2"), Status::ComingSoon);
    // This answer again reports no unlock, and it neither clears the flag nor locks world_1 again.
    EndWith(RecordedEndAnswer());
    EXPECT_TRUE(player->newWorldUnlocked) << "stays set until the roll loop has read it";
    EXPECT_EQ(player->GetWorldProgressStatus("world_1"), Status::Unlocked);
}

// A jackpot claim carries userProgress too, and its unlock moves the world statuses just as that
// of an end answer does.
TEST_F(DiceGameTest, AJackpotPrizeThatOpensTheNextWorldUnlocksIt) {
    Answer("/jackpot/p-1/world_0/claim", R"({"code":200,
        "jackpot":{"worldId":"world_0","endTime":7000,"values":[1,2,3,4,5,6],"status":"CLAIMED"},
        "balance":{"tokens":110,"rolls":5},"reward":{"currencyCode":"TOKENS","amount":100},
        "userProgress":{"worldId":"world_0","collectedTokens":110,"hasUnlockedNextWorld":true}})");
    player->CollectJackpot();
    Settle();
    EXPECT_EQ(player->GetWorldProgressStatus("world_0"), GlobalEnums::WorldStatus::Completed);
    EXPECT_EQ(player->GetWorldProgressStatus("world_1"), GlobalEnums::WorldStatus::Unlocked);
}

TEST_F(DiceGameTest, DoubleIsTrackedOnlyAfterTheTutorialAndWithTwoDice) {
    struct Row {
        const char* step;
        std::vector<int32_t> dice;
        bool tracked;
    };
    // The last row has a single die, which can make no pair; the third has the pair but is still
    // in the tutorial.
    for (const auto& row : std::vector<Row>{{"NORMAL_FLOW", {4, 4}, true},
                                            {"NORMAL_FLOW", {3, 4}, false},
                                            {"ROLL_1_STEP", {4, 4}, false},
                                            {"NORMAL_FLOW", {4}, false}}) {
        SetTutorialStep(row.step);
        StartWithGame("g-1", row.dice);
        // The tracked names pile up over the rows, so the count before the report is taken off.
        const size_t before = TrackedNames().size();
        // The double is tracked as the report goes out, before any answer.
        player->DiceGameEnd("world_0", 0, 0);
        const auto names = TrackedNames();
        EXPECT_EQ(names.size() - before, row.tracked ? 1u : 0u) << row.step;
        Settle();
    }
}

TEST_F(DiceGameTest, EmptyEndAnswerStoresNothingAndOffersTheResend) {
    StartWithGame("g-1", {1, 2});
    Answer("/v9/dicegame/end", "");
    player->DiceGameEnd("world_0", 0, 0);
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_NE(ShownErrorPopup(), nullptr) << "the roll loop would wait for ever without it";
    // The popup's answer sends the same report again; its answer completes the roll.
    Answer("/v9/dicegame/end", RecordedEndAnswer().dump());
    network->Recovery().ServerErrorAnswered();
    Settle();
    EXPECT_EQ(fake->CountRequests("/dicegame/end"), 2u);
    // Calling back() on an empty vector is undefined behaviour, so the list is first asserted to
    // hold something.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "endComplete");
}

TEST_F(DiceGameTest, BreakablesResetAfterTheTutorialSetsTheBoardFlagsAndSavesTheTime) {
    struct Row {
        const char* step;
        int destroyed;  // of the world's 3 standing breakables
        bool boardReset, cleared;
    };
    // A new reset time after the tutorial sets boardReset; the second flag also needs all standing
    // breakables destroyed, 3 of 3 and not 1 of 3. During the tutorial both stay false, yet the
    // time is saved all the same.
    for (const auto& row : std::vector<Row>{{"NORMAL_FLOW", 3, true, true},
                                            {"NORMAL_FLOW", 1, true, false},
                                            {"ROLL_2_STEP", 3, false, false}}) {
        SCOPED_TRACE(row.step + std::string(" ") + std::to_string(row.destroyed));
        SetTutorialStep(row.step);
        // Each row builds its own manager, because the number of destroyed breakables is read from
        // it, and destroys it at the end, with a frame run before the next row.
        auto* gameplay = engine::Instantiate(engine::ObjectTemplate{
            "Gameplay", [](engine::GameObject& root) { root.AddComponent<GameplayManager>(); }});
        GameplayManager::Instance()->destroyedDestroyableDatas.resize(static_cast<size_t>(row.destroyed));
        player->playerData.worldDefinitionDTOs[0].breakablesCount = 3;
        // A hundred past the stored time, so each row brings a newer reset than the row before it
        // saved.
        const int64_t resetTime = player->playerLocalData.breakablesResetTime + 100;
        json answer = RecordedEndAnswer();
        answer["breakablesResetTime"] = resetTime;
        StartWithGame("g-1", {1, 2});
        EndWith(answer);
        EXPECT_EQ(player->boardReset, row.boardReset);
        EXPECT_EQ(player->boardResetWithBreakablesCleared, row.cleared);
        auto stored = LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->breakablesResetTime, resetTime) << "kept on the device at once";
        // Clears the flags; otherwise the tutorial row would still find boardReset true from the
        // row before.
        player->ResetBoardReset();
        engine::Destroy(gameplay);
        app.RunFrame(0.016);
    }
}

TEST_F(DiceGameTest, StartTakesThePrefetchedSuccessorOnceThenAsksTheServer) {
    const char* startAnswer =
        R"({"code":200,"gameId":"g-s","diceRoll":[6,6],"breakableRewards":[{"type":"TOKENS","amount":5}]})";
    // The first throw in a world asks the server: entering dropped any successor.
    Answer("/v8/dicegame/start", startAnswer);
    player->DiceGameStart();
    Settle();
    EXPECT_EQ(player->diceGameStartData->gameId, "g-s");
    EXPECT_EQ(fake->CountRequests("/dicegame/start"), 1u);

    // The end answer carries a successor: the next start takes it without a call.
    EndWith(RecordedEndAnswer());
    events.clear();
    // Set to 3 so that the 0 expected below shows that the start itself clears it.
    player->crownHits = 3;
    player->DiceGameStart();
    // There is no Settle before this check: with a prefetched game the start is complete when the
    // call returns.
    EXPECT_EQ(events, (std::vector<std::string>{"startComplete"}));
    EXPECT_EQ(fake->CountRequests("/dicegame/start"), 1u);
    EXPECT_EQ(player->diceGameStartData->gameId, "g-2");
    EXPECT_EQ(player->diceGameStartData->diceRolls, (std::vector<int32_t>{5, 6}));
    // Taking the successor moves the id of the game it replaces into previousGameId.
    EXPECT_EQ(player->previousGameId, "g-s");
    EXPECT_EQ(player->crownHits, 0);

    // An end answer that failed to carry a successor: the taken one is not thrown again.
    Answer("/v9/dicegame/end", "");
    player->DiceGameEnd("world_0", 0, 0);
    Settle();
    Answer("/v8/dicegame/start", startAnswer);
    player->DiceGameStart();
    Settle();
    EXPECT_EQ(fake->CountRequests("/dicegame/start"), 2u);
    EXPECT_EQ(player->previousGameId, "g-s") << "a game from the server leaves the previous id";
}

// Each end report names the game ended before it, whether the current game came from the
// prefetch or from the server.
TEST_F(DiceGameTest, EachEndNamesTheGameEndedBeforeIt) {
    auto start = [&](const std::string& gameId) {
        Answer("/v8/dicegame/start", R"({"code":200,"gameId":")" + gameId + R"(","diceRoll":[1,2]})");
        player->DiceGameStart();
        Settle();
    };
    json withSuccessor = RecordedEndAnswer();  // its successor is g-2
    json without = RecordedEndAnswer();
    without.erase("nextDiceGame");

    start("g-1");
    EndWith(withSuccessor);
    player->DiceGameStart();  // g-2, prefetched
    ASSERT_EQ(player->diceGameStartData->gameId, "g-2");
    EndWith(without);
    start("g-3");
    EndWith(without);

    // The ids are read from the bodies of the end requests, with "(none)" where the field is
    // absent.
    std::vector<std::string> previous;
    for (const auto& request : fake->Requests())
        if (request.url.find("/dicegame/end") != std::string::npos)
            previous.push_back(json::parse(request.body).value("previousGameId", "(none)"));
    // The games run g-1, g-2, g-3, so the first report has none before it and the third names g-2.
    // The recorded answer says g-1 at each end, so the id comes from the started game, not from
    // the answer.
    EXPECT_EQ(previous, (std::vector<std::string>{"(none)", "g-1", "g-2"}));
}

TEST_F(DiceGameTest, StartIgnoresASuccessorWithoutIdAndDuringTheTutorial) {
    for (const char* step : {"NORMAL_FLOW", "ROLL_1_STEP"}) {
        NextDiceGameStartData successor;
        // In the normal flow the successor lacks an id; in the tutorial it has one, g-n, so the
        // step alone is the reason to pass it over.
        successor.gameId = std::string(step) == "NORMAL_FLOW" ? "" : "g-n";
        player->nextDiceGameStartData = successor;
        SetTutorialStep(step);
        Answer("/v8/dicegame/start", R"({"code":200,"gameId":"g-s","diceRoll":[1,2]})");
        player->DiceGameStart();
        Settle();
        EXPECT_EQ(player->diceGameStartData->gameId, "g-s") << step;
    }
    EXPECT_EQ(fake->CountRequests("/dicegame/start"), 2u);
}

TEST_F(DiceGameTest, JackpotResetAndCollection) {
    Record(player->OnCollectJackpotComplete, "collected");
    // An answer that does not read is an answer without a jackpot.
    fake->Enqueue(engine::FakeHttpTransport::Reply(
                      200, R"({"code":200,"jackpot":{"worldId":"world_0","endTime":7000}})"),
                  "/jackpot/p-1/world_0/reset");
    player->JackpotReset();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"jackpot", "jackpotReset"}));
    EXPECT_EQ(player->GetWorldJackpotEndTime("world_0"), 7000);

    events.clear();
    player->playerData.worldDefinitionDTOs[0].collectedTokens = 10;
    Answer("/jackpot/p-1/world_0/claim", R"({"code":200,
        "jackpot":{"worldId":"world_0","endTime":7000,"values":[1,2,3,4,5,6],"status":"CLAIMED"},
        "balance":{"tokens":110,"rolls":5},"reward":{"currencyCode":"TOKENS","amount":100},
        "userProgress":{"worldId":"world_0","collectedTokens":110}})");
    player->CollectJackpot();
    Settle();
    // The claim brings a jackpot with the same end time, and neither jackpot event is raised; the
    // balance and the collection are announced.
    EXPECT_EQ(events, (std::vector<std::string>{"inventory", "collected"}));
    EXPECT_EQ(player->GetWorldCollectedTokens("world_0"), 110);
    EXPECT_EQ(
        PlayerManager::GetRewardAmount(player->collectJackpotRewardData, GlobalEnums::CurrencyType::TOKENS),
        100);
    EXPECT_FALSE(player->GetJackpotWon("world_0")) << "claimed";
    EXPECT_FALSE(player->IsWorldJackpotInProgress("world_0"));
}

TEST_F(DiceGameTest, JackpotRules) {
    const int64_t now = ServerTime::Current();
    struct Row {
        size_t values;
        int64_t endTime;
        const char* status;
        bool won;
    };
    // Won takes at least six values, an end time strictly after now and a status other than
    // CLAIMED. Five values fail, an end time equal to now fails, and seven values win even with
    // the status still IN_PROGRESS.
    for (const auto& row : std::vector<Row>{{6, now + 1, "COMPLETED", true},
                                            {5, now + 1, "COMPLETED", false},
                                            {6, now, "COMPLETED", false},
                                            {6, now + 100, "CLAIMED", false},
                                            {7, now + 100, "IN_PROGRESS", true}}) {
        auto& jackpot = *player->playerData.worldDefinitionDTOs[0].jackpot;
        jackpot.values.assign(row.values, 1);
        jackpot.endTime = row.endTime;
        jackpot.status = row.status;
        EXPECT_EQ(player->GetJackpotWon("world_0"), row.won) << row.values << " " << row.status;
    }
    EXPECT_FALSE(player->GetJackpotWon("world_9"));
    EXPECT_TRUE(player->IsWorldJackpotInProgress("world_9")) << "unknown worlds read as in progress";
    player->playerData.worldDefinitionDTOs[1].jackpot->status.reset();
    EXPECT_TRUE(player->IsWorldJackpotInProgress("world_1"));

    // New jackpots are tracked once per device for the first two worlds only.
    EXPECT_FALSE(player->IsJackpotTrackedForWorld("world_0"));
    // The first question marks the world as tracked, so the same question then answers true.
    // world_2 and an empty id answer true at once.
    EXPECT_TRUE(player->IsJackpotTrackedForWorld("world_0"));
    EXPECT_FALSE(player->IsJackpotTrackedForWorld("world_1"));
    EXPECT_TRUE(player->IsJackpotTrackedForWorld("world_2"));
    EXPECT_TRUE(player->IsJackpotTrackedForWorld(""));
    auto stored = LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(stored);
    // The stored flags mean that a world's jackpot is still new, so they turn false once it has
    // been tracked.
    EXPECT_FALSE(stored->isNewJackpotFirstWorld);
    EXPECT_FALSE(stored->isNewJackpotSecondWorld);
}

TEST_F(DiceGameTest, WorldQueriesWalkTheChainAndStopOnACycle) {
    auto& worlds = player->playerData.worldDefinitionDTOs;
    EXPECT_EQ(player->GetLastUnlockedWorldId(), "world_0");
    worlds[1].worldStatus = GlobalEnums::WorldStatus::Completed;
    EXPECT_EQ(player->GetLastUnlockedWorldId(), "world_1");
    EXPECT_TRUE(player->IsLastWorldAvailable("world_1")) << "its next world is coming soon";
    EXPECT_FALSE(player->IsLastWorldAvailable("world_0"));
    worlds[2].worldStatus = GlobalEnums::WorldStatus::Unlocked;
    // The walk has to end although no world in the chain now lacks a playable successor; it
    // answers the last one before the loop closes.
    worlds[2].nextWorldId = "world_0";  // a loop back to the start
    EXPECT_EQ(player->GetLastUnlockedWorldId(), "world_2");
    worlds[0].worldStatus = GlobalEnums::WorldStatus::Locked;
    EXPECT_EQ(player->GetLastUnlockedWorldId(), "world_0")
        << "nothing playable still answers the first world";

    worlds[0].collectedTokens = 150;
    // 150 tokens are more than the world needs and are capped at 1; 25 give 0.25 of the 100
    // needed. A world that needs 0 tokens answers 0 rather than dividing by it.
    EXPECT_FLOAT_EQ(player->GetWorldProgressPercent("world_0"), 1.0f);
    worlds[0].collectedTokens = 25;
    EXPECT_FLOAT_EQ(player->GetWorldProgressPercent("world_0"), 0.25f);
    worlds[0].tokensToUnlockNext = 0;
    EXPECT_FLOAT_EQ(player->GetWorldProgressPercent("world_0"), 0.0f);
    EXPECT_EQ(player->GetWorldProgressStatus("world_9"), GlobalEnums::WorldStatus::Locked);
    EXPECT_EQ(player->GetWorldNextWorldId("world_9"), "");
    EXPECT_FALSE(player->GetWorldJackpotProgress("world_9"));
    EXPECT_EQ(player->GetStartingBoardID(), "world_0");
}

TEST_F(DiceGameTest, AttackSessionStartsOnlyWithAnId) {
    ATMAttackMinigameSessionData running;
    running.attackMinigameId = "atk-0";
    ASSERT_TRUE(player->StartAttackMinigameSession(running));
    ATMAttackMinigameSessionData noId;
    noId.attackMinigameId = "";
    // An empty id and no session at all are both refused, and the session already running stays in
    // place.
    EXPECT_FALSE(player->StartAttackMinigameSession(noId));
    EXPECT_FALSE(player->StartAttackMinigameSession(std::nullopt));
    EXPECT_EQ(player->atmAttackMinigameSessionUpdateData->attackMinigameId,
              std::optional<std::string>("atk-0"));
}

}  // namespace

namespace {

TEST_F(DiceGameTest, GameDataKeepsANewerBreakablesResetOnTheDevice) {
    // Later than the stored time by 50, and the one thing in the answer besides the code. Reading
    // it back from the save file shows that game data reaches the device just as an end answer's
    // reset time does.
    const int64_t resetTime = player->playerLocalData.breakablesResetTime + 50;
    Answer("/v6/gamedata/p-1", R"({"code":200,"breakablesResetTime":)" + std::to_string(resetTime) + "}");
    player->GetGameData();
    Settle();
    auto stored = LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->breakablesResetTime, resetTime);
}

}  // namespace
