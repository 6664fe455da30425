#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "tests/game/gameplay/throw_fixture.h"

using namespace throwtest;
using State = GameplayManager::GameplayState;

namespace {

float Angle(engine::Vector3 a, engine::Vector3 b) {
    return engine::Quaternion::Angle(engine::Quaternion::Euler(a), engine::Quaternion::Euler(b));
}

}  // namespace

TEST_F(ThrowFixture, DiceStandInLineAtTheStartPosition) {
    struct Case {
        int32_t count;
        float width;
        std::vector<float> xs;
    };
    // Default gap 2.5 die widths: neighbours 3.5 widths apart, centred on the start position.
    const Case cases[] = {{2, 1.0f, {-1.75f, 1.75f}}, {2, 0.6f, {-1.05f, 1.05f}}, {3, 1.0f, {-3.5f, 0, 3.5f}}};
    for (const Case& c : cases) {
        worldData.worldPhysicsSettings.startScale = {c.width, c.width, c.width};
        worldData.worldPhysicsSettings.startPosition = {0.5f, 3, -6};
        gameplay->SetData(worldData);
        gameplay->dicesCount = c.count;
        gameplay->CreateDices();
        gameplay->ResetDices();
        ASSERT_EQ(gameplay->DicesCount(), c.count);
        for (int32_t i = 0; i < c.count; ++i) {
            const engine::Transform* t = Die(static_cast<size_t>(i))->transform();
            EXPECT_NEAR(t->position().x, 0.5f + c.xs[static_cast<size_t>(i)], 1e-5f) << c.count << " " << i;
            EXPECT_FLOAT_EQ(t->position().y, 3);
            EXPECT_FLOAT_EQ(t->position().z, -6);
            EXPECT_FALSE(t->gameObject()->activeSelf());
            EXPECT_FALSE(Die(static_cast<size_t>(i))->diceBody()->useGravity());
        }
        app.RunFrame(0.02);  // the replaced dice go
    }
    EXPECT_EQ(holder->children().size(), 3u);
}

TEST_F(ThrowFixture, WantedValuesArePaddedWithOnesUpToTheDice) {
    struct Case {
        std::vector<int32_t> server;
        std::vector<int32_t> wanted;
    };
    const Case cases[] = {{{}, {1, 1}}, {{4}, {4, 1}}, {{2, 5}, {2, 5}}, {{2, 5, 6}, {2, 5, 6}}};
    for (const Case& c : cases) {
        SetServerDice(c.server);
        gameplay->SetWantedRoll();
        EXPECT_EQ(gameplay->wantedRoll, c.wanted);
    }
    player->diceGameStartData.reset();
    gameplay->SetWantedRoll();
    EXPECT_EQ(gameplay->wantedRoll, (std::vector<int32_t>{1, 1}));
}

TEST_F(ThrowFixture, ThrowNeedsRollsAndTheMultipliersRequirement) {
    std::vector<RollMultiplierData> multipliers(2);
    multipliers[0].multiplierValue = 1;
    multipliers[1].multiplierValue = 2;
    multipliers[1].rollBalanceRequirement = 5;
    player->rollMultipliers = multipliers;
    struct Case {
        int32_t rolls;
        int32_t index;
        bool allowed;
    };
    // An index outside the list asks for nothing beyond a roll.
    const Case cases[] = {{3, 1, false}, {5, 1, true}, {0, 0, false}, {1, 0, true}, {1, 7, true}, {0, -1, false}};
    for (const Case& c : cases) {
        player->playerData.balance.rolls = c.rolls;
        player->currentRollMultiplierIndex = c.index;
        EXPECT_EQ(gameplay->CheckRollAllowed(), c.allowed) << c.rolls << " rolls, index " << c.index;
    }

    player->playerData.balance.rolls = 3;
    player->currentRollMultiplierIndex = 1;
    gameplay->SetState(State::RollReady);
    logLines.clear();
    gameplay->DoDiceRollTap();
    EXPECT_TRUE(LogContains("no throw: not enough rolls"));
    EXPECT_EQ(gameplay->state(), State::RollReady);
    EXPECT_FALSE(gameplay->rollDice);
    logLines.clear();
    gameplay->DoDiceRollJoystick({0, 1});
    EXPECT_TRUE(LogContains("no throw: not enough rolls"));
    EXPECT_EQ(gameplay->state(), State::RollReady);
}

TEST_F(ThrowFixture, InputOutsideReadyToRollDoesNothing) {
    for (State state : {State::None, State::GetRollStart, State::Rolling, State::GetRollEnd, State::WatchIAAd}) {
        gameplay->SetState(state);
        gameplay->rollDice = false;
        const State before = gameplay->state();  // where the state's entry left it
        player->playerData.balance.rolls = 0;
        logLines.clear();
        gameplay->DoDiceRollTap();
        gameplay->DoDiceRollJoystick({0, 1});
        EXPECT_FALSE(LogContains("no throw: not enough rolls")) << static_cast<int>(state);
        player->playerData.balance.rolls = 10;
        gameplay->DoDiceRollTap();
        gameplay->DoDiceRoll();
        EXPECT_EQ(gameplay->state(), before);
        EXPECT_FALSE(gameplay->rollDice);
    }
}

TEST_F(ThrowFixture, DragThrowsAlongTheInputWithTheFarthestReach) {
    const WorldPhysicsSettingsData& s = worldData.worldPhysicsSettings;
    for (engine::Vector2 input : {engine::Vector2{0, 1}, engine::Vector2{-0.5f, 0.25f}}) {
        gameplay->SetState(State::RollReady);
        gameplay->DoDiceRollJoystick(input);
        EXPECT_EQ(gameplay->state(), State::Rolling);
        EXPECT_FLOAT_EQ(gameplay->throwForce.x, input.x * s.maxRandomForceValue.z);
        EXPECT_GE(gameplay->throwForce.y, s.minRandomForceValue.y);
        EXPECT_LE(gameplay->throwForce.y, s.maxRandomForceValue.y);
        EXPECT_FLOAT_EQ(gameplay->throwForce.z, input.y * s.maxRandomForceValue.z);
        gameplay->rollDice = false;
    }
}

// Each replayed step puts the dice exactly where the computation recorded them; step 0 is recorded
// and never replayed; the last replayed step is the last recorded one.
TEST_F(ThrowFixture, ReplayShowsEveryRecordedStepButTheFirst) {
    StepProbe* probe = AddProbe();
    gameplay->SetState(State::RollReady);
    gameplay->DoDiceRollTap();
    app.RunFrame(0.02);  // computes the throw and shows step 1
    ASSERT_TRUE(gameplay->simulationDone);
    const int total = gameplay->totalSimulationSteps();
    ASSERT_GT(total, 10);
    ASSERT_LT(total, 999);
    ASSERT_EQ(static_cast<int>(probe->recorded.size()), total + 1);
    EXPECT_EQ(probe->replayed, std::vector<int>{1});
    EXPECT_TRUE(gameplay->correctDiceRotation);

    int frames = 0;
    while (gameplay->state() == State::Rolling && frames++ < 2000) {
        const int shown = static_cast<int>(gameplay->replaySteps);
        if (shown <= total)
            for (size_t d = 0; d < 2; ++d) {
                const Dice::RecordedInformation& entry = Die(d)->recordInformation[static_cast<size_t>(shown)];
                const engine::Transform* t = Die(d)->transform();
                ASSERT_LT((t->position() - entry.recordedPosition).Magnitude(), 1e-4f) << "step " << shown << " die " << d << " frame " << frames;
                ASSERT_LT(Angle(t->eulerAngles(), entry.recordedRotation), 0.05f) << "step " << shown;
            }
        app.RunFrame(0.02);
    }
    ASSERT_TRUE(ReplayEnded());
    std::vector<int> expected;
    for (int i = 1; i <= total; ++i) expected.push_back(i);
    EXPECT_EQ(probe->replayed, expected);
    EXPECT_EQ(probe->state, BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
    EXPECT_FALSE(gameplay->simulationDone);
    EXPECT_TRUE(engine::Physics::autoSimulation());
    // The dice stay where the last step put them, whatever moves on the board, until the next
    // game puts them back.
    const engine::Vector3 last = Die(0)->recordInformation[static_cast<size_t>(total)].recordedPosition;
    EXPECT_TRUE(Die(0)->diceBody()->isKinematic());
    app.RunFrames(50, 0.02);
    EXPECT_LT((Die(0)->transform()->position() - last).Magnitude(), 1e-4f);
    gameplay->ResetDices();
    EXPECT_FALSE(Die(0)->diceBody()->isKinematic());
}

// The computation stops once every die has lain flat and still for the settle steps in a row.
// A die that only pauses (slowed by an impact while it spins, balanced on an edge) is not settled:
// it spins on, or is tipped onto a face, so the face read at the end is the one it lies on.
TEST_F(ThrowFixture, DiceSettleOnlyLyingFlatAndStill) {
    struct Case {
        const char* name;
        float tiltAboutZ;                 // degrees; 45 stands the dice on an edge
        engine::Vector3 torque;           // the throw's spin, the same for both dice
        int minSteps, maxSteps;           // the last recorded step
    };
    const float edgeHeight = 0.3f * std::sqrt(2.0f);  // the centre of a die of 0.6 on its edge
    const Case cases[] = {
        {"flat at rest", 0, {}, GameplayManager::kSettledSteps - 1, GameplayManager::kSettledSteps - 1},
        {"flat, spinning about a level axis", 0, {1.5f, 0, 0}, GameplayManager::kSettledSteps, 998},
        {"on an edge at rest", 45, {}, GameplayManager::kCockedSteps, 998},
    };
    for (const Case& c : cases) {
        auto& physics = worldData.worldPhysicsSettings;
        physics.startPosition = {0, c.tiltAboutZ == 0 ? 0.3f : edgeHeight, -4};
        physics.minRandomForceValue = physics.maxRandomForceValue = engine::Vector3::Zero();
        physics.minRandomTorqueValue = physics.maxRandomTorqueValue = c.torque;
        gameplay->SetData(worldData);
        gameplay->ResetDices();
        for (size_t d = 0; d < 2; ++d)
            Die(d)->transform()->SetRotation(engine::Quaternion::Euler({0, 0, c.tiltAboutZ}));
        SetServerDice({6, 2});
        ThrowAndReplay();
        const int steps = gameplay->totalSimulationSteps();
        EXPECT_GE(steps, c.minSteps) << c.name;
        EXPECT_LE(steps, c.maxSteps) << c.name;
        for (size_t d = 0; d < 2; ++d) {
            EXPECT_LE(Die(d)->TopFaceTilt(), GameplayManager::kSettledTiltDegrees) << c.name << " die " << d;
            EXPECT_EQ(gameplay->simulatedDiceRoll[d], Die(d)->ReadTopFace(Dice::kThrowReadingStartHeight))
                << c.name;
            EXPECT_EQ(DiceTemplates::ShownValue(*Die(d)), d == 0 ? 6 : 2) << c.name;
        }
    }
}

// Dice that never come to rest (nothing under them) are cut off after step 999.
TEST_F(ThrowFixture, ThrowThatNeverSettlesIsCutOffAfterStep999) {
    StepProbe* probe = AddProbe();
    worldData.worldPhysicsSettings.startPosition = {0, -50, 0};
    gameplay->SetData(worldData);
    gameplay->ResetDices();
    ThrowAndReplay();
    EXPECT_EQ(gameplay->totalSimulationSteps(), 999);
    ASSERT_EQ(probe->recorded.size(), 1000u);
    ASSERT_EQ(probe->replayed.size(), 999u);
    EXPECT_EQ(probe->replayed.front(), 1);
    EXPECT_EQ(probe->replayed.back(), 999);
}

// The first throw of a visit and a later one with the same seed come out the same.
TEST_F(ThrowFixture, SameSeedGivesTheSameThrow) {
    struct Outcome {
        int steps;
        std::vector<engine::Vector3> ends;
        std::vector<int32_t> faces;
    };
    auto throwWithSeed = [&](uint64_t seed) {
        engine::Random::InitState(seed);
        gameplay->ResetDices();
        ThrowAndReplay();
        Outcome o{gameplay->totalSimulationSteps(), {}, gameplay->simulatedDiceRoll};
        for (size_t d = 0; d < 2; ++d)
            o.ends.push_back(Die(d)->recordInformation[static_cast<size_t>(o.steps)].recordedPosition);
        return o;
    };
    const Outcome first = throwWithSeed(11);
    const Outcome other = throwWithSeed(12);
    const Outcome again = throwWithSeed(11);
    EXPECT_EQ(first.steps, again.steps);
    EXPECT_EQ(first.faces, again.faces);
    for (size_t d = 0; d < 2; ++d) {
        EXPECT_EQ(first.ends[d].x, again.ends[d].x);
        EXPECT_EQ(first.ends[d].y, again.ends[d].y);
        EXPECT_EQ(first.ends[d].z, again.ends[d].z);
    }
    EXPECT_TRUE(first.steps != other.steps || first.ends[0].x != other.ends[0].x);
}
