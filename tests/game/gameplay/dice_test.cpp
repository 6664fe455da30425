#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/app.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/board/board.h"
#include "game/gameplay/dice.h"
#include "game/scenes/dice_templates.h"
#include "tests/game/gameplay/throw_fixture.h"

using namespace throwtest;

namespace {

class DiceTest : public ThrowFixture {
protected:
    // A die of its own on the ground (or wherever put), at rest and awake.
    Dice* NewDie(engine::Vector3 position = {0, 0.5f, 0}) {
        engine::GameObject* go = engine::Instantiate(DiceTemplates::DieTemplate());
        go->name = "TestDie";
        go->transform()->SetLocalPosition(position);
        return go->GetComponent<Dice>();
    }
    // Turns the die so that the face of value up points up, with some twist about the vertical.
    static void PoseWithFaceUp(Dice* die, int up, float twist) {
        engine::Quaternion r = engine::Quaternion::FromToRotation(DiceTemplates::FaceDirection(up), {0, 1, 0});
        die->transform()->SetRotation(engine::Quaternion::AngleAxis(twist, {0, 1, 0}) * r);
    }
    engine::GameObject* BoardObjectBox(const std::string& tag, engine::Vector3 position, bool trigger) {
        auto* go = engine::GameObject::Create("box-" + tag);
        go->tag = tag;
        go->transform()->SetLocalPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 1, 2});
        box->SetIsTrigger(trigger);
        return go;
    }
};

}  // namespace

// Whatever face the throw ended on, the correction makes the visible mesh show the wanted value
// on top, and leaves the body where it is.
TEST_F(DiceTest, CorrectionShowsTheWantedValueForEveryPair) {
    Dice* die = NewDie({0, 3, 0});
    for (int simulated = 1; simulated <= 6; ++simulated)
        for (int wanted = 1; wanted <= 6; ++wanted) {
            PoseWithFaceUp(die, simulated, static_cast<float>(simulated * 37 + wanted * 11));
            const engine::Quaternion body = die->transform()->rotation();
            ASSERT_EQ(die->ReadTopFace(Dice::kThrowReadingStartHeight), simulated);
            ASSERT_TRUE(die->ShowWantedValue(simulated, wanted));
            EXPECT_EQ(DiceTemplates::ShownValue(*die), wanted) << simulated << " -> " << wanted;
            EXPECT_EQ(die->ReadTopFace(Dice::kThrowReadingStartHeight), simulated);
            EXPECT_NEAR(engine::Quaternion::Angle(die->transform()->rotation(), body), 0.0f, 1e-4f);
            const float turned = engine::Quaternion::Angle(
                die->diceMeshHolder()->transform()->localRotation(), engine::Quaternion::Identity());
            if (wanted == simulated) {
                EXPECT_NEAR(turned, 0.0f, 1e-3f);
            }
            if (wanted == 7 - simulated) {
                EXPECT_NEAR(turned, 180.0f, 1e-3f);
            }
        }
}

TEST_F(DiceTest, CorrectionRefusesWhatIsNoFace) {
    Dice* die = NewDie({0, 3, 0});
    PoseWithFaceUp(die, 2, 0);
    struct Case {
        int simulated, wanted;
        const char* log;
    };
    const Case cases[] = {{0, 3, "WARNING: Dice TestDie did not finish the simulation! Most likely it fell of the "
                                 "board/disappeared. Did you add to much force to it?"},
                          {2, 0, "wanted value 0"},
                          {2, 7, "wanted value 7"}};
    for (const Case& c : cases) {
        logLines.clear();
        EXPECT_FALSE(die->ShowWantedValue(c.simulated, c.wanted));
        EXPECT_TRUE(LogContains(c.log)) << c.log;
        EXPECT_EQ(DiceTemplates::ShownValue(*die), 2);
    }
}

TEST_F(DiceTest, TopFaceIsTheHighestMarkerTheEarlierOnATie) {
    Dice* die = NewDie({0, 3, 0});
    // Faces 2 and 3 lifted to the same height above face 1.
    die->diceFaces()[1]->transform()->SetLocalPosition({0, 2, 0});
    die->diceFaces()[2]->transform()->SetLocalPosition({0.1f, 2, 0});
    float height = 0;
    EXPECT_EQ(die->ReadTopFace(Dice::kThrowReadingStartHeight, &height), 2);
    EXPECT_FLOAT_EQ(height, 5.0f);
    // Nothing above the start height: no face.
    EXPECT_EQ(die->ReadTopFace(10.0f), 0);
}

// Only the computed throw's contacts with board objects are kept; every contact is announced.
TEST_F(DiceTest, ContactsOfTheComputedThrowWithBoardObjectsAreRecorded) {
    struct Case {
        const char* tag;
        bool trigger;
        bool computed;
        bool kept;
    };
    const Case cases[] = {{"BoardObject", false, true, true},
                          {"BoardObject", true, true, true},
                          {"Untagged", false, true, false},
                          {"BoardObject", false, false, false},
                          {"BoardObject", true, false, false}};
    float x = -3;
    for (const Case& c : cases) {
        engine::GameObject* box = BoardObjectBox(c.tag, {x, 0.5f, 0}, c.trigger);
        Dice* die = NewDie({x, 1.6f, 0});
        int announced = 0;
        die->onDiceCollision.Add([&](Dice* d) { announced += d == die; });
        engine::Physics::SetAutoSimulation(!c.computed);
        for (int i = 0; i < 20 && !die->collisionDetected; ++i) {
            if (c.computed)
                engine::Physics::Simulate(0.02f);
            else
                app.RunFrame(0.02);
        }
        engine::Physics::SetAutoSimulation(true);
        EXPECT_GE(announced, 1) << c.tag << c.trigger << c.computed;
        EXPECT_EQ(die->collisionDetected, c.kept) << c.tag << c.trigger << c.computed;
        if (c.kept) {
            // The trigger gives the point of its box nearest the die, a collision its first point.
            EXPECT_NEAR(die->collisionPoint.x, x, 0.31f);
            EXPECT_LE(die->collisionPoint.y, 1.01f);
            die->RecordSimulation(4);
            EXPECT_TRUE(die->recordInformation[4].collisionDetected);
            EXPECT_FALSE(die->collisionDetected);
            EXPECT_EQ(die->collisionPoint.SqrMagnitude(), 0.0f);
        }
        engine::DestroyImmediate(die->gameObject());
        engine::DestroyImmediate(box);
        x += 1.5f;
    }
}

// A recorded contact plays the board's effect once, when its step is replayed; the trail shows from
// step 1 and hides at the last step.
TEST_F(DiceTest, ReplayPlaysRecordedContactsAndTheTrail) {
    auto* effects = engine::GameObject::Create("Effects");
    board->boardEffectsHolder = effects;
    board->diceCollisionEffectTemplate = {"Hit", [](engine::GameObject& root) {
                                              root.AddComponent<engine::ParticleSystem>()->main.duration = 100;
                                          }};
    Dice* die = NewDie({0, 3, 0});
    for (int i = 0; i < 6; ++i)
        die->recordInformation[static_cast<size_t>(i)] =
            Dice::RecordedInformation({static_cast<float>(i), 1, 0}, {0, 10.0f * static_cast<float>(i), 0}, i == 3,
                                      {1, 2, 3});
    die->recordInformation[0].collisionDetected = true;  // step 0 is never shown
    engine::GameObject* trail = die->diceTrail->gameObject();
    for (int step = 1; step <= 5; ++step) {
        die->ReplaySimulation(step, 5, board);
        EXPECT_FLOAT_EQ(die->transform()->position().x, static_cast<float>(step));
        EXPECT_EQ(trail->activeSelf(), step < 5) << step;
        EXPECT_EQ(board->effectsPool().CreatedCount(), step >= 3 ? 1u : 0u) << step;
        EXPECT_TRUE(die->diceBody()->isKinematic()) << step;
    }
    // Held through the physics of the last step's frame, then given back.
    app.RunFrame(0.02);
    EXPECT_FALSE(die->diceBody()->isKinematic());
    EXPECT_FLOAT_EQ(die->transform()->position().x, 5.0f);
    ASSERT_EQ(effects->children().size(), 1u);
    EXPECT_EQ(effects->children()[0]->transform()->position().z, 3.0f);

    // A throw whose last step is 1: shown at step 1 and never hidden.
    die->ReplaySimulation(1, 1, nullptr);
    app.RunFrame(0.02);
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_FALSE(die->diceBody()->isKinematic());
}

namespace {
class TriggerCount : public engine::Component, public engine::ContactListener {
public:
    int enters = 0;
    void OnTriggerEnter(engine::Collider*) override { ++enters; }
};
}  // namespace

// Replayed, the die is posed and not moved by physics, and what it passes through still hears it
// (once), as live play does; the die announces the contact without keeping it.
TEST_F(DiceTest, ReplayedDieReachesTriggersLive) {
    engine::GameObject* box = BoardObjectBox("BoardObject", {0, 2, 0}, true);
    auto* count = box->AddComponent<TriggerCount>();
    Dice* die = NewDie({-4, 2, 0});
    die->diceBody()->SetUseGravity(true);
    int announced = 0;
    die->onDiceCollision.Add([&](Dice*) { ++announced; });
    const int total = 16;
    for (int i = 0; i <= total; ++i)
        die->recordInformation[static_cast<size_t>(i)] =
            Dice::RecordedInformation({-4.0f + 0.5f * static_cast<float>(i), 2, 0}, {0, 0, 0}, false, {});
    for (int step = 1; step <= total; ++step) {
        die->ReplaySimulation(step, total, nullptr);
        app.RunFrame(0.02);
        if (step < total) {
            EXPECT_FLOAT_EQ(die->transform()->position().y, 2.0f) << step;
        }
    }
    EXPECT_EQ(count->enters, 1);
    EXPECT_GE(announced, 1);
    EXPECT_FALSE(die->collisionDetected);
}

TEST_F(DiceTest, StopIsAnnouncedOncePerComingToRest) {
    Dice* die = NewDie({0, 0.5f, 0});
    int stops = 0;
    die->onDiceStopped.Add([&](Dice*) { ++stops; });
    app.RunFrames(100);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(die->diceSleeping);
    EXPECT_EQ(die->diceRoll, 1);
    EXPECT_NEAR(die->topSide, 1.0f, 0.02f);
    die->diceBody()->AddForce({0, 3, 0}, engine::ForceMode::Impulse);
    app.RunFrames(200);
    EXPECT_EQ(stops, 2);
}

TEST_F(DiceTest, TrailTakesTheMultipliersColour) {
    std::vector<RollMultiplierData> multipliers(1);
    multipliers[0].multiplierValue = 1;
    multipliers[0].color = "#FF0000";
    player->rollMultipliers = multipliers;
    player->currentRollMultiplierIndex = 0;
    Dice* die = NewDie();
    die->ShowDiceTrail(true);
    const engine::ParticleSystem* trail = die->diceTrail.Get();
    const engine::Color red = engine::Color::Red(), dark(0.7f, 0, 0, 1);
    auto same = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
               a.a == b.a;
    };
    EXPECT_TRUE(trail->gameObject()->activeSelf());
    EXPECT_TRUE(same(trail->main.startColor.color, red));
    EXPECT_TRUE(same(trail->colorOverLifetime.color.color, dark));
    const auto* sparks = trail->gameObject()->FindChild("Sparks")->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(sparks->main.startColor.mode, engine::ParticleSystemGradientMode::TwoColors);
    EXPECT_TRUE(same(sparks->main.startColor.colorMin, red));
    EXPECT_TRUE(same(sparks->main.startColor.colorMax, dark));
    // A child that flashes white keeps its white ends.
    const auto* glints = trail->gameObject()->FindChild("Glints")->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(same(glints->main.startColor.colorMin, engine::Color::White()));
    EXPECT_TRUE(same(glints->main.startColor.colorMax, engine::Color::White()));
    die->ShowDiceTrail(false);
    EXPECT_FALSE(trail->gameObject()->activeSelf());

    // Hue, saturation and value each scale down by their share.
    EXPECT_TRUE(same(Dice::ChangeColorsHSV(engine::Color(0, 1, 0, 0.5f), 0.5f, 0, 0), engine::Color(1, 1, 0, 1)));
    EXPECT_TRUE(same(Dice::ChangeColorsHSV(red, 0, 0.5f, 0), engine::Color(1, 0.5f, 0.5f, 1)));
}
