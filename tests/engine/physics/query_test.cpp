/*
 * Tests the questions a game can ask of the physics world: raycasts, sphere overlaps, collider
 * bounds, and which body a collider belongs to. Most scenes are small and static, with expected
 * values that follow from the box sizes, and run without a single step. The last test simulates a
 * body made of child colliders and then removes the body to see that its colliders can still be
 * hit.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RaycastFindsTheNearestColliderTriggersIncluded) {
    auto* ground = Ground();
    auto* zone = Trigger("zone", {0, 2, 0}, {2, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), zone);
    // The zone is 1 high and centred at y = 2, so its top is at 2.5, and 10 - 2.5 = 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    zone->layer = 5;
    // The mask has every bit set but bit 5, so the ray ignores the zone's layer and goes on to the
    // ground's top at y = 0, 10 units down.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, Mathf::Infinity, ~(1 << 5)));
    EXPECT_EQ(hit.collider->gameObject(), ground);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    // The ground has no body, so the hit's transform is that of the collider's own object.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), ground->transform());

    // A reach of 5 ends at y = 5, well above the ground.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 5, ~(1 << 5))) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Up(), hit));
    // A zero direction counts as a miss, not as an error.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Zero(), hit));
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    auto* zone = Trigger("zone", {0, 2, 0}, {2, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    // No step runs between the move and the next raycasts, so the query itself must bring the
    // collider's pose up to date.
    zone->transform()->SetLocalPosition({30, 2, 0});
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_TRUE(Physics::Raycast({30, 10, 0}, Vector3::Down(), hit));
}

TEST_F(QueryTest, OverlapSphereListsTouchingCollidersInCreationOrder) {
    Ground();  // top at y = 0
    auto* near = Trigger("near", {1, 1, 0}, {1, 1, 1});
    auto* far = Trigger("far", {8, 1, 0}, {1, 1, 1});
    auto* body = Box("body", {-1, 1, 0});
    body->SetUseGravity(false);
    // The sphere reaches down to y = 0.2 and misses the ground. Both neighbours have a face 0.5
    // from its centre, within the radius of 1.
    auto hits = Physics::OverlapSphere({0, 1.2f, 0}, 1.0f);
    // Stops the test on a wrong size, since the lines below index into the result.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject(), near);
    EXPECT_EQ(hits[1]->gameObject(), body->gameObject());
    // Now the sphere reaches down to y = -0.3, below the ground's top. The ground was created
    // first and so comes first in the list.
    hits = Physics::OverlapSphere({0, 1.2f, 0}, 1.5f);
    ASSERT_EQ(hits.size(), 3u) << "reaches the ground";
    EXPECT_EQ(hits[0]->name(), "ground");
    EXPECT_TRUE(Physics::OverlapSphere({8, 1, 0}, 0.1f)[0]->gameObject() == far);
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.0f).empty());
}

TEST_F(QueryTest, ColliderBoundsFollowPoseScaleAndCentre) {
    auto* go = GameObject::Create("box");
    go->transform()->SetLocalPosition({1, 2, 3});
    go->transform()->SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0.5f, 0, 0});
    Bounds b = box->bounds();
    // The collider's centre offset is scaled with the object: 1 + 0.5 * 2 = 2. The half width of
    // 0.5 doubles to 1 in the same way.
    EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);
    go->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    b = box->bounds();
    // Bounds stay aligned to the world axes, so a turned box needs the sum of its projected half
    // sizes: (1 + 0.5) * 0.7071, about 1.061.
    EXPECT_NEAR(b.extents.x, (1.0f + 0.5f) * std::sqrt(0.5f), 1e-3f);
    // A point outside is clamped to the nearest face, while a point inside comes back unchanged.
    EXPECT_NEAR(box->ClosestPointOnBounds({10, 2, 3}).x, b.Max().x, 1e-5f);
    EXPECT_EQ(box->ClosestPointOnBounds(b.center), b.center);
    EXPECT_EQ(box->tag(), "Untagged");
    go->tag = "BoardObject";
    EXPECT_TRUE(box->CompareTag("BoardObject"));
}

TEST_F(QueryTest, BodyMadeOfChildCollidersRestsOnThemAndReportsWhichTouched) {
    Ground();
    auto* root = GameObject::Create("dumbbell");
    root->transform()->SetLocalPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* left = GameObject::Create("left", root);
    left->transform()->SetLocalPosition({-1, 0, 0});
    auto* leftBall = left->AddComponent<SphereCollider>();
    auto* right = GameObject::Create("right", root);
    right->transform()->SetLocalPosition({1, 0, 0});
    auto* rightBall = right->AddComponent<SphereCollider>();
    auto* sensor = GameObject::Create("sensor", root);
    // Riding one unit above the root, the sensor sinks from y = 4 to 1.5, the height of the zone.
    // The balls start at x = 0.5 on either side and the zone ends at 0.25, so they pass it without
    // touching.
    sensor->transform()->SetLocalPosition({0, 1, 0});
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetIsTrigger(true);
    // Sits on the body's object, yet receives the contacts of the colliders on its children.
    auto* log = root->AddComponent<ContactLog>();
    auto* zone = Trigger("zone", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
    auto* zoneLog = zone->AddComponent<ContactLog>();

    EXPECT_EQ(leftBall->attachedRigidbody(), rb);
    EXPECT_EQ(sensorBox->attachedRigidbody(), rb);
    Steps(200);
    // The ball centres are level with the root, so it comes to rest one ball radius above the
    // ground.
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.01f);
    EXPECT_EQ(log->Count("CollisionEnter:ground"), 2) << "each ball enters on its own";
    for (const Collision& c : log->collisions) {
        // thisCollider names the child that touched, not the body as a whole.
        Collider* mine = c.GetContact(0).thisCollider;
        EXPECT_TRUE(mine == leftBall || mine == rightBall);
    }
    EXPECT_EQ(log->Count("TriggerEnter:zone"), 1) << "the riding trigger passed through the zone";
    EXPECT_EQ(zoneLog->Count("TriggerEnter:sensor"), 1);
    EXPECT_EQ(log->Count("TriggerEnter:sensor"), 0) << "a body's own colliders do not touch";

    RaycastHit hit;
    // At x = 1 the ray passes beside the sensor, which ends at 0.5, and meets the right ball
    // first.
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::Down(), hit, Mathf::Infinity, ~0));
    EXPECT_EQ(hit.collider, rightBall);
    EXPECT_EQ(hit.rigidbody(), rb);

    // Without the body its colliders stay in the world on their own.
    DestroyImmediate(rb);
    // The checks follow a step, so the colliders must survive a simulation without their body, not
    // just its removal.
    Steps(1);
    EXPECT_EQ(leftBall->attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, leftBall);
}

}  // namespace
