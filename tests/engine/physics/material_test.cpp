/*
 * Tests how the bounciness and friction of two touching colliders are combined, and who owns a
 * collider's material. The combine rule is first checked as plain arithmetic through a parameter
 * table. The remaining tests mostly measure its effect in a running simulation, by the height of a
 * ball's bounce or the distance a box slides. The last one needs no steps and checks when a
 * collider stops sharing its material.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

using C = PhysicMaterialCombine;

// One pair of values with their rules; expected must hold with the two sides swapped as well.
struct CombineCase {
    float a;
    C ruleA;
    float b;
    C ruleB;
    float expected;
};

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, TheStrongerRuleOfTheTwoSidesDecides) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.a, c.ruleA, c.b, c.ruleB), c.expected);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.b, c.ruleB, c.a, c.ruleA), c.expected)
        << "order does not matter";
}

// Together the rows rank the rules Average, Minimum, Multiply, Maximum, weakest first. For 0.2 and
// 0.6, Average on both sides gives 0.4, Minimum against Average gives 0.2, Minimum against
// Multiply gives 0.2 * 0.6 = 0.12, and Maximum against Multiply gives 0.6.
INSTANTIATE_TEST_SUITE_P(Rules, CombineTest,
                         ::testing::Values(CombineCase{0.2f, C::Average, 0.6f, C::Average, 0.4f},
                                           CombineCase{0.2f, C::Minimum, 0.6f, C::Average, 0.2f},
                                           CombineCase{0.2f, C::Minimum, 0.6f, C::Multiply, 0.12f},
                                           CombineCase{0.2f, C::Maximum, 0.6f, C::Multiply, 0.6f},
                                           CombineCase{0.01f, C::Average, 0.1f, C::Average, 0.055f}));

using MaterialTest = PhysicsTest;

// Height of the first bounce of a ball dropped from 3 units onto the ground.
float BounceHeight(MaterialTest& test, std::shared_ptr<PhysicMaterial> ballMaterial,
                   std::shared_ptr<PhysicMaterial> groundMaterial) {
    // Creates the ground on each call, so a test should call this once. Either material may be
    // null, which leaves that side with the default.
    test.Ground()->GetComponent<BoxCollider>()->SetSharedMaterial(std::move(groundMaterial));
    auto* go = GameObject::Create("ball");
    go->transform()->SetLocalPosition({0, 3, 0});
    go->AddComponent<SphereCollider>()->SetSharedMaterial(std::move(ballMaterial));
    auto* rb = go->AddComponent<Rigidbody>();
    float best = 0;
    bool landed = false;
    // 150 steps of 0.02 make three simulated seconds.
    for (int i = 0; i < 150; ++i) {
        Physics::Simulate(kStep);
        float y = go->transform()->position().y;
        // Heights count from the first upward velocity on; otherwise the starting height of 3
        // would be the maximum. A ball that never moves up yields 0.
        if (rb->velocity().y > 0) landed = true;
        if (landed) best = std::max(best, y);
    }
    return best;
}

// Friction and its rule stay at their defaults.
std::shared_ptr<PhysicMaterial> Bouncy(float bounciness, C rule) {
    auto m = std::make_shared<PhysicMaterial>();
    m->bounciness = bounciness;
    m->bounceCombine = rule;
    return m;
}

TEST_F(MaterialTest, BouncinessCombinesByTheRule) {
    // Averaged with the ground's 0 the ball keeps about half its bounce; taking the maximum all of it.
    float averaged = BounceHeight(*this, Bouncy(1, C::Average), Bouncy(0, C::Average));
    // The centre falls 2.5 units, from 3 to its resting height of 0.5. Half the speed gives a
    // quarter of the height, so the expected peak is 0.5 + 0.625 = 1.125.
    EXPECT_NEAR(averaged, 0.5f + 2.5f * 0.25f, 0.25f);
}

TEST_F(MaterialTest, MaximumRuleBouncesBackNearlyToTheStart) {
    float full = BounceHeight(*this, Bouncy(1, C::Maximum), Bouncy(0, C::Average));
    // Maximum outranks Average, so the pair bounces with 1; the bound leaves 0.4 units below the
    // start for losses.
    EXPECT_GT(full, 2.6f);
}

TEST_F(MaterialTest, DefaultMaterialDoesNotBounce) {
    float none = BounceHeight(*this, nullptr, nullptr);
    // The centre of a resting ball is at 0.5, so this allows 0.05 of jitter; a ball that never
    // rises gives 0 and passes too.
    EXPECT_LT(none, 0.55f);
}

TEST_F(MaterialTest, FrictionSlowsASlidingBoxAndEditsApplyAtOnce) {
    Ground();
    auto slide = [&](float friction) {
        auto* rb = Box("slider" + std::to_string(friction), {0, 0.5f, 0});
        auto* material = rb->GetComponent<BoxCollider>()->material();
        // Edited after the collider was created and with no further call to the collider, so the
        // simulation has to pick up the change from the material itself.
        material->dynamicFriction = friction;
        material->frictionCombine = C::Minimum;
        // Lets the box settle on the ground before it is launched.
        Steps(20);
        rb->SetVelocity({5, 0, 0});
        Steps(50);
        float x = rb->transform()->position().x;
        // The next box starts at the same spot, so this one is taken out of its way once its
        // position has been read.
        rb->gameObject()->SetActive(false);
        return x;
    };
    float slippery = slide(0.0f);
    float rough = slide(0.6f);
    EXPECT_NEAR(slippery, 5.0f, 0.1f) << "one second at 5 units/s without friction";
    EXPECT_LT(rough, 3.0f);
}

TEST_F(MaterialTest, OwnMaterialIsACopyOfTheSharedOne) {
    auto shared = std::make_shared<PhysicMaterial>();
    shared->bounciness = 0.3f;
    auto* a = GameObject::Create("a")->AddComponent<BoxCollider>();
    auto* b = GameObject::Create("b")->AddComponent<BoxCollider>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this collider a private copy and makes it the one
    // sharedMaterial() returns, so the edit reaches neither the shared object nor the other
    // collider.
    a->material()->bounciness = 0.9f;
    EXPECT_EQ(shared->bounciness, 0.3f);
    EXPECT_EQ(b->sharedMaterial()->bounciness, 0.3f);
    EXPECT_EQ(a->sharedMaterial()->bounciness, 0.9f);
    EXPECT_EQ(a->material(), a->material()) << "made once";
}

}  // namespace
