/*
 * Checks how rigid bodies move, settle, spin, slow down, sleep and wake. A test sets up bodies,
 * often through the fixture's Box helper, advances the world with Steps, and compares poses and
 * velocities with values worked out by hand. Two parameterised suites run one test body over a
 * table of shapes and a table of drag settings. Exact equality is used where a body must not have
 * moved, and tolerances where integration or contacts play a part. Impulses and Sleep are checked
 * before the next step because they act at once, while motion shows only after stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The ground's top is at y 0, so restHeight is the distance from the shape's lowest point up to
// the object's origin. It is negative when the whole shape sits above the origin.
struct RestCase {
    const char* name;
    void (*build)(GameObject&);
    float restHeight;  // of the object's origin
};

// Bits 0, 1 and 2 of i choose the sign of x, y and z, so counting from 0 to 7 visits the eight
// corners once. For i = 5 the corner is (half, -half, half).
std::vector<Vector3> CubeVertices(float half) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    return v;
}

const RestCase kRestCases[] = {
    {"unit box", [](GameObject& go) { go.AddComponent<BoxCollider>(); }, 0.5f},
    {"tall box",
     [](GameObject& go) {
         go.AddComponent<BoxCollider>()->SetSize({1, 3, 1});
     },
     1.5f},
    {"box scaled by 2",
     [](GameObject& go) {
         // The collider keeps its unit size and the transform doubles it, so the half height is 1.
         // The case fails if the scale does not reach the physics shape.
         go.AddComponent<BoxCollider>();
         go.transform()->SetLocalScale({2, 2, 2});
     },
     1.0f},
    {"box with raised centre",
     [](GameObject& go) {
         // The box spans 0.5 to 1.5 above the origin, so with its underside on the ground the
         // origin ends at -0.5, below the surface.
         go.AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
     },
     -0.5f},
    {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(0.75f); }, 0.75f},
    {"capsule upright", [](GameObject& go) { go.AddComponent<CapsuleCollider>(); }, 1.0f},
    {"capsule along x",
     [](GameObject& go) {
         auto* c = go.AddComponent<CapsuleCollider>();
         // Direction 0 lays the capsule along x. Its height of 3 then runs sideways and only the
         // radius of 0.25 decides how high it rests.
         c->SetDirection(0);
         c->SetHeight(3);
         c->SetRadius(0.25f);
     },
     0.25f},
    {"convex mesh cube",
     [](GameObject& go) { go.AddComponent<MeshCollider>()->SetVertices(CubeVertices(0.5f)); }, 0.5f},
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, DroppedBodyComesToRestOnTheGroundAndSleeps) {
    Ground();
    auto* go = GameObject::Create("body");
    go->transform()->SetLocalPosition({0, 3, 0});
    GetParam().build(*go);
    auto* rb = go->AddComponent<Rigidbody>();
    // At 0.02 s a step this is six seconds. The drop from y 3 takes under one second, and the
    // remainder leaves time to settle and fall asleep.
    Steps(300);
    EXPECT_NEAR(go->transform()->position().y, GetParam().restHeight, 0.002f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->velocity().Magnitude(), 0.0f, 1e-6f);
}

// Test names may hold only letters, digits and underscores, so "box scaled by 2" becomes
// "box_scaled_by_2". Case names must stay distinct after this replacement. The cast matters
// because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Shapes, RestTest, ::testing::ValuesIn(kRestCases), [](const auto& info) {
    std::string n = info.param.name;
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace

namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, GravityCanBeSwitchedOffPerBody) {
    auto* falling = Box("falling", {-3, 5, 0});
    auto* floating = Box("floating", {3, 5, 0});
    floating->SetUseGravity(false);
    Steps(25);  // half a second
    // The closed formula gives a fall of 1.226. Stepwise integration that updates velocity first
    // gives 9.81 * 0.0004 * 325 = 1.275, so the tolerance of 0.1 covers the difference.
    EXPECT_NEAR(falling->transform()->position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_EQ(floating->transform()->position().y, 5.0f);
    EXPECT_EQ(floating->velocity().Magnitude(), 0.0f);
    EXPECT_TRUE(floating->IsSleeping()) << "at rest in the air";

    floating->SetUseGravity(true);  // wakes it: it must not hang there
    Steps(1);
    EXPECT_LT(floating->velocity().y, 0.0f);
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndForcesUntilSwitchedBack) {
    Ground();
    auto* rb = Box("box", {0, 3, 0});
    rb->SetIsKinematic(true);
    // Given while the body is kinematic, the impulse must be dropped and not stored, hence the
    // exact check on z below.
    rb->AddForce({0, 0, 1000}, ForceMode::Impulse);
    Steps(50);
    EXPECT_EQ(rb->transform()->position().y, 3.0f);
    EXPECT_EQ(rb->transform()->position().z, 0.0f);
    EXPECT_EQ(rb->velocity(), Vector3::Zero());

    // Moved by its transform it pushes a dynamic body aside.
    auto* other = Box("other", {2, 0.5f, 0});
    // Lets the second box settle on the ground first, so that any later change in x comes from the
    // push.
    Steps(100);
    ASSERT_NEAR(other->transform()->position().x, 2.0f, 0.01f);
    for (int i = 0; i < 25; ++i) {
        // The pusher advances 0.1 per step and ends at x 2.4. Its right face is then at 2.9, so a
        // box of half width 0.5 that started at x 2 has to give way.
        rb->transform()->SetLocalPosition({static_cast<float>(i) * 0.1f, 0.5f, 0});
        Steps(1);
    }
    EXPECT_GT(other->transform()->position().x, 2.5f);

    rb->SetIsKinematic(false);
    Steps(100);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.01f);
}

TEST_F(BodyTest, AngularVelocityIsClampedToTheBodysLimit) {
    auto* rb = Box("box", {0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity({0, 100, 0});
    // No step has run yet: the setter itself cuts 100 down to 7.
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 7.0f, 1e-4f) << "the default limit";

    rb->SetMaxAngularVelocity(50);
    // Far more spin than the new limit allows, and about two axes at once, so the clamp has to act
    // on the vector's length and not on single components.
    rb->AddTorque({200, 0, 300}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 50.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) {
        // The torque is renewed before every step, so the limit has to hold on each of them and
        // not just after the first impulse.
        rb->AddTorque({0, 500, 0});
        Steps(1);
        EXPECT_LE(rb->angularVelocity().Magnitude(), 50.0f + 1e-3f);
    }
}

// The time step is part of the case because the decay per step depends on the product of drag and
// dt.
struct DragCase {
    float drag;
    float angularDrag;
    float dt;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, EachStepDividesTheVelocityByOnePlusDragTimesStep) {
    const auto [drag, angularDrag, dt] = GetParam();
    auto* rb = Box("box", {0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
    rb->SetMaxAngularVelocity(100);
    const Vector3 v0{3, -2, 8}, w0{0.5f, 4, -1};
    rb->SetVelocity(v0);
    rb->SetAngularVelocity(w0);
    constexpr int kSteps = 10;
    Steps(kSteps, dt);
    // With drag 60 and dt 0.02 a step divides by 2.2, and ten steps leave about 1/2656 of the
    // speed. Multiplying by 1 - drag * dt would give the factor -0.2 and reverse the motion at
    // each step, which the angle check would notice after an odd number of steps.
    const float k = std::pow(1.0f / (1.0f + drag * dt), static_cast<float>(kSteps));
    const float ka = std::pow(1.0f / (1.0f + angularDrag * dt), static_cast<float>(kSteps));
    EXPECT_NEAR(rb->velocity().Magnitude(), v0.Magnitude() * k, 1e-4f * v0.Magnitude());
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), w0.Magnitude() * ka, 1e-4f * w0.Magnitude());
    EXPECT_NEAR(Vector3::Angle(rb->velocity(), v0), 0.0f, 0.01f) << "drag does not turn the velocity";
}

// The zero case must keep its velocity unchanged, and the last case has a drag * dt above 1 for
// the linear part.
INSTANTIATE_TEST_SUITE_P(Conventions, DragTest,
                         ::testing::Values(DragCase{0.1f, 0.5f, 0.02f}, DragCase{0, 0, 0.02f},
                                           DragCase{2, 0.05f, 0.01f}, DragCase{60, 40, 0.02f}));

TEST_F(BodyTest, ForceOnASleepingBodyLeavesItAsleepButAnImpulseWakesIt) {
    Ground();
    auto* rb = Box("die", {0, 2, 0}, Vector3::One(), 7);
    ASSERT_TRUE(StepUntilAsleep(rb));
    const Vector3 rest = rb->transform()->position();
    for (int i = 0; i < 100; ++i) {
        rb->AddForce({0, -1, 0});  // the rest check's nudge
        rb->AddForce(Vector3::Zero());
        rb->AddTorque(Vector3::Zero());
        Steps(1);
        ASSERT_TRUE(rb->IsSleeping()) << "step " << i;
    }
    // Compared exactly: a hundred nudges may not shift the sleeping body by even a rounding error.
    EXPECT_EQ(rb->transform()->position(), rest);

    // An impulse of 20 on mass 7 gives about 2.9 units per second upwards. One step of gravity
    // takes off only 0.2, so the body must rise.
    rb->AddForce({0, 20, 0}, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(1);
    EXPECT_GT(rb->transform()->position().y, rest.y);
}

TEST_F(BodyTest, SleepStopsTheBodyAndWakeUpLetsItFall) {
    auto* rb = Box("box", {0, 5, 0});
    // Gives the box some falling speed, so that the zero velocity after Sleep means something.
    Steps(5);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3::Zero());
    const float y = rb->transform()->position().y;
    Steps(20);
    EXPECT_EQ(rb->transform()->position().y, y);
    rb->WakeUp();
    Steps(5);
    EXPECT_LT(rb->transform()->position().y, y);
}

TEST_F(BodyTest, TeleportingASleepingBodyWakesItAtItsNewPose) {
    Ground();
    auto* rb = Box("box", {0, 0.5f, 0});
    ASSERT_TRUE(StepUntilAsleep(rb));
    // Only the transform is changed and WakeUp is not called. The next step has to notice the new
    // pose, wake the body and let it fall from there.
    rb->transform()->SetPosition({5, 4, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform()->position().y, 4.0f);
    EXPECT_NEAR(rb->transform()->position().x, 5.0f, 1e-5f);
}

TEST_F(BodyTest, PosesAreWrittenBackThroughTheParentsAndReadAsEulerAngles) {
    auto* holder = GameObject::Create("holder");
    holder->transform()->SetLocalPosition({10, 0, 0});
    holder->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto* go = GameObject::Create("die", holder);
    go->transform()->SetLocalPosition({0, 5, 2});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    // The holder's quarter turn about y carries local (0, 5, 2) to (2, 5, 0), so the world start
    // is (12, 5, 0).
    const Vector3 start = go->transform()->position();
    rb->SetUseGravity(false);
    rb->SetMaxAngularVelocity(20);
    rb->SetAngularVelocity({1, 2, 3});
    rb->SetVelocity({0, -1, 0});
    Steps(10);
    Transform* t = go->transform();
    EXPECT_NEAR(t->position().x, start.x, 1e-4f);
    // Velocity is in world space: ten steps of 0.02 s at -1 lower the body by 0.2, whatever the
    // parent's rotation.
    EXPECT_NEAR(t->position().y, start.y - 0.2f, 1e-4f);
    EXPECT_NEAR(t->position().z, start.z, 1e-4f);
    EXPECT_LT(Quaternion::Angle(t->rotation(), rb->rotation()), 0.01f);
    // A recording stores Euler angles and a replay sets them back: the same rotation.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(t->eulerAngles()), rb->rotation()), 0.01f);
    EXPECT_EQ(holder->transform()->localPosition(), Vector3(10, 0, 0)) << "the parent stays put";
}

TEST_F(BodyTest, MassChangeKeepsImpulseResponseInverseToMass) {
    auto* light = Box("light", {-3, 5, 0});
    auto* heavy = Box("heavy", {3, 5, 0});
    light->SetUseGravity(false);
    heavy->SetUseGravity(false);
    heavy->SetMass(7);
    light->AddForce({0, 0, 7}, ForceMode::Impulse);
    heavy->AddForce({0, 0, 7}, ForceMode::Impulse);
    EXPECT_NEAR(light->velocity().z, 7.0f, 1e-5f);
    // The same impulse of 7 gives speed 7 at mass 1 and speed 1 at mass 7. No step is needed
    // before reading it.
    EXPECT_NEAR(heavy->velocity().z, 1.0f, 1e-5f);
    heavy->AddTorque({0, 7, 0}, ForceMode::Impulse);
    // A unit cube of mass 7 has inertia 7/6 about each axis.
    EXPECT_NEAR(heavy->angularVelocity().y, 6.0f, 1e-4f);
}

// A body just made or just shown again has not joined the world yet; an impulse given to it at once
// still turns it by its own shape's inertia (a cube of side 0.5 and mass 3: 3 * 0.25 / 6).
TEST_F(BodyTest, ImpulseRightAfterShowingUsesTheBodysOwnInertia) {
    auto* shown = Box("shown", {3, 5, 0}, Vector3::One() * 0.5f, 3);
    // One step lets the body join the world before it is hidden, and the step after hiding lets it
    // leave again.
    Steps(1);
    shown->gameObject()->SetActive(false);
    Steps(1);
    auto* fresh = Box("fresh", {-3, 5, 0}, Vector3::One() * 0.5f, 3);
    shown->gameObject()->transform()->SetLocalScale(Vector3::One() * 2);  // its shape changes with it
    shown->gameObject()->SetActive(true);
    for (auto* rb : {fresh, shown}) {
        rb->SetUseGravity(false);
        rb->SetMaxAngularVelocity(100);
        rb->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
    }
    EXPECT_NEAR(fresh->angularVelocity().y, 0.5f / (3 * 0.25f / 6), 1e-3f);
    // Side 0.5 at scale 2 makes a cube of side 1 with inertia 0.5, so the spin is 1. Inertia kept
    // from before the rescaling would give 4, the value expected of the fresh body.
    EXPECT_NEAR(shown->angularVelocity().y, 0.5f / (3 * 1.0f / 6), 1e-3f);
}

TEST_F(BodyTest, EnumerationListsTheBodiesOfActiveObjectsInCreationOrder) {
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {3, 0, 0});
    auto* c = Box("c", {6, 0, 0});
    EXPECT_EQ(Physics::FindRigidbodies(), (std::vector<Rigidbody*>{a, b, c}));
    b->gameObject()->SetActive(false);
    // Hiding the middle body must close the gap without reordering the others.
    EXPECT_EQ(Physics::FindRigidbodies(), (std::vector<Rigidbody*>{a, c}));
    for (auto* rb : Physics::FindRigidbodies()) EXPECT_NE(rb->gameObject(), nullptr);
}

}  // namespace
