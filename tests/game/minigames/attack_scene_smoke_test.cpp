// The shipped attack scene under real physics: a die thrown straight at the ATM meets the part
// the phase leaves in front (the shield, or the open target) and the throw is reported as a hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/game/minigames/attack_fixture.h"

namespace {

using attacktest::AttackFixture;
using attacktest::json;
using attacktest::StateJson;
using attacktest::State;

struct SmokeCase {
    const char* phase;
    const char* part;  // the part the die must touch first
};

class AttackSceneSmoke : public AttackFixture, public ::testing::WithParamInterface<SmokeCase> {};

// Records which part a contact reached, and with what tag its die came.
class PartProbe : public engine::Component, public engine::ContactListener {
public:
    std::vector<std::string>* log = nullptr;
    void OnCollisionEnter(const engine::Collision& collision) override {
        const engine::Collider* other = collision.collider;
        const engine::GameObject* body = other && other->attachedRigidbody() ? other->attachedRigidbody()->gameObject()
                                                                              : collision.gameObject();
        if (log && body) log->push_back(gameObject()->name + ":" + body->tag);
    }
};

TEST_P(AttackSceneSmoke, AStraightThrowHitsThePartInFront) {
    const SmokeCase& c = GetParam();
    StartSession(StateJson(c.phase, 5, 1.0f));
    ASSERT_NO_FATAL_FAILURE(LoadAttackScene());
    std::vector<std::string> contacts;
    std::vector<ATMCollider*> parts;
    app.Find(AttackTemplates::kSceneName)->GetComponentsInChildren(parts, true);
    for (ATMCollider* part : parts) part->gameObject()->AddComponent<PartProbe>()->log = &contacts;
    Manager()->OnDiceRollJoystick({0, 1});
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::Rolling; }, 5));
    app.RunFrame(1.0 / 60);
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts.front(), std::string(c.part) + ":Dice");
    ASSERT_EQ(fake->Requests().size() > 0, true);
    EXPECT_EQ(json::parse(fake->Requests().back().body), (json{{"targetHit", true}}));
}

INSTANTIATE_TEST_SUITE_P(Phases, AttackSceneSmoke,
                         ::testing::Values(SmokeCase{"PHASE_1", "ShieldCollider"}, SmokeCase{"PHASE_2", "Target"}),
                         [](const auto& info) { return std::string(info.param.phase); });

}  // namespace
