/*
 * Checks which contact callbacks reach the listeners on a collider's object, and at which step.
 * The tests place boxes and triggers, attach a log before stepping, advance the simulation by hand
 * or through whole frames, and count the log's entries. A trigger pair gives an enter on the first
 * step it touches, a stay on each later one and an exit on the step it parts, with both sides
 * told. Listeners on one object hear an event in the order they were added, so a handler that
 * destroys or deactivates something is added before the log that shows the effect.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/time.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Runs a handler for the chosen callback.
class Hook : public Component, public ContactListener {
public:
    // A handler left empty is skipped, so a test sets just the callback it is about.
    std::function<void(Collider*)> onTriggerEnter;
    std::function<void(Collider*)> onTriggerStay;
    std::function<void(const Collision&)> onCollisionEnter;
    void OnTriggerEnter(Collider* other) override {
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider* other) override {
        if (onTriggerStay) onTriggerStay(other);
    }
    void OnCollisionEnter(const Collision& c) override {
        if (onCollisionEnter) onCollisionEnter(c);
    }
};

using ContactTest = PhysicsTest;

TEST_F(ContactTest, BodyFallingThroughATriggerEntersStaysEveryStepAndExits) {
    // The zone is 2 high around y = 5, so it spans 4 to 6 and the box starts above it.
    auto* trigger = Trigger("zone", {0, 5, 0}, {4, 2, 4});
    auto* zoneLog = trigger->AddComponent<ContactLog>();
    auto* rb = Box("box", {0, 9, 0});
    auto* boxLog = rb->gameObject()->AddComponent<ContactLog>();
    std::vector<int> enterSteps, exitSteps;
    int staySteps = 0;
    for (int step = 0; step < 100; ++step) {
        // Entries past this index were written during the current step, which ties each event to a
        // step number.
        size_t before = zoneLog->entries.size();
        Physics::Simulate(kStep);
        for (size_t i = before; i < zoneLog->entries.size(); ++i) {
            const auto& e = zoneLog->entries[i];
            if (e == "TriggerEnter:box") enterSteps.push_back(step);
            if (e == "TriggerExit:box") exitSteps.push_back(step);
            if (e == "TriggerStay:box") ++staySteps;
        }
    }
    ASSERT_EQ(enterSteps.size(), 1u);
    ASSERT_EQ(exitSteps.size(), 1u);
    // Entering at step 40 and leaving at step 50, for example, must give 50 - 40 - 1 = 9 stays,
    // for steps 41 to 49. Neither the enter step nor the exit step reports a stay as well.
    EXPECT_EQ(staySteps, exitSteps[0] - enterSteps[0] - 1) << "a stay for every step in between";
    EXPECT_GT(staySteps, 3);
    EXPECT_EQ(boxLog->Count("TriggerEnter:zone"), 1);
    EXPECT_EQ(boxLog->Count("TriggerStay:zone"), staySteps);
    EXPECT_EQ(boxLog->Count("TriggerExit:zone"), 1);
    EXPECT_EQ(boxLog->collisions.size(), 0u) << "a trigger never collides";
}

// In each case at least one side is a trigger and the target has no body, so an event can only
// come from the mover's transform being written.
struct MoverCase {
    const char* name;
    bool moverIsTrigger;
    bool moverHasKinematicBody;
    bool targetIsTrigger;
};

class PoseMovedTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(PoseMovedTest, ColliderMovedByItsTransformEntersAndLeavesAStaticOne) {
    const MoverCase& c = GetParam();
    auto* target = GameObject::Create("target");
    target->transform()->SetLocalPosition({0, 0, 0});
    auto* targetBox = target->AddComponent<BoxCollider>();
    targetBox->SetSize({2, 2, 2});
    targetBox->SetIsTrigger(c.targetIsTrigger);
    auto* targetLog = target->AddComponent<ContactLog>();

    auto* mover = GameObject::Create("mover");
    mover->transform()->SetLocalPosition({-6, 0, 0});
    mover->AddComponent<BoxCollider>()->SetIsTrigger(c.moverIsTrigger);
    // The body is kinematic so that gravity doesn't carry the mover off its path during the steps
    // at rest.
    if (c.moverHasKinematicBody) mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* moverLog = mover->AddComponent<ContactLog>();

    Steps(30);  // long enough for everything to rest
    EXPECT_TRUE(targetLog->entries.empty());
    // Twelve moves of 0.5 bring the mover from x = -6 to the target's centre, with one step after
    // each so that no move is skipped over.
    for (int i = 0; i < 12; ++i) {
        mover->transform()->SetLocalPosition(mover->transform()->localPosition() +
                                             Vector3(0.5f, 0, 0));  // -6 to 0
        Steps(1);
    }
    EXPECT_EQ(targetLog->Count("TriggerEnter:mover"), 1);
    EXPECT_EQ(moverLog->Count("TriggerEnter:target"), 1);
    Steps(5);
    EXPECT_EQ(targetLog->Count("TriggerStay:mover"), moverLog->Count("TriggerStay:target"));
    // The five steps at rest in the centre already give five stays, so a pair that went quiet once
    // the mover stopped would fail here.
    EXPECT_GT(targetLog->Count("TriggerStay:mover"), 4);
    // A jump straight out must end the pair just as a gradual move would, with one exit for each
    // side.
    mover->transform()->SetLocalPosition({0, 10, 0});  // teleported away
    Steps(1);
    EXPECT_EQ(targetLog->Count("TriggerExit:mover"), 1);
    EXPECT_EQ(moverLog->Count("TriggerExit:target"), 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, PoseMovedTest,
                         ::testing::Values(MoverCase{"solid_into_trigger", false, false, true},
                                           MoverCase{"trigger_onto_solid", true, false, false},
                                           MoverCase{"trigger_into_trigger", true, false, true},
                                           MoverCase{"kinematic_body_into_trigger", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ColliderFollowsMovesOfItsParents) {
    // The zone spans x 9 to 11 and z -1 to 1. The model is 0.5 wide and sits at z = 1, so once the
    // board moves it reaches from 0.75 to 1.25 and overlaps the zone's edge.
    auto* zone = Trigger("zone", {10, 0, 0}, {2, 2, 2});
    auto* log = zone->AddComponent<ContactLog>();
    auto* board = GameObject::Create("board");
    auto* object = GameObject::Create("object", board);
    auto* model = GameObject::Create("model", object);
    model->transform()->SetLocalPosition({0, 0, 1});
    model->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Steps(2);
    board->transform()->SetLocalPosition({10, 0, 0});  // the grandparent moves
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter:model"), 1);
    object->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));  // swings the model to z = -1
    Steps(1);
    EXPECT_EQ(log->Count("TriggerExit:model"), 0) << "still inside at z = -1";
    // The rotation still applies: the model ends at z = 3 - 1 = 2 and spans 1.75 to 2.25, clear of
    // the zone's edge at 1.
    object->transform()->SetLocalPosition({0, 0, 3});
    Steps(1);
    EXPECT_EQ(log->Count("TriggerExit:model"), 1);
}

TEST_F(ContactTest, ReparentedColliderOutlivesItsFormerParent) {
    auto* zone = Trigger("zone", {5, 0, 0}, {2, 2, 2});
    auto* log = zone->AddComponent<ContactLog>();
    auto* oldParent = GameObject::Create("old");
    auto* newParent = GameObject::Create("new");
    newParent->transform()->SetLocalPosition({5, 0, 0});
    auto* child = GameObject::Create("child", oldParent);
    child->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Steps(2);
    // With false the child keeps its local position 0 under a parent at x = 5, so it lands in the
    // middle of the zone, which spans 4 to 6.
    child->transform()->SetParent(newParent->transform(), false);  // same local pose, new world pose
    DestroyImmediate(oldParent);
    app.RunFrame(0);  // the old parent's memory goes; the new parent is picked up
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter:child"), 1);
    // The collider now hangs from no parent at all, yet stays at x = 5. A stay and no exit shows
    // that the pair survived the change.
    child->transform()->SetParent(nullptr, true);  // keeps the world pose: nothing changes
    Steps(1);
    EXPECT_EQ(log->Count("TriggerExit:child"), 0);
    EXPECT_EQ(log->Count("TriggerStay:child"), 1);
}

// The centres are 0.5 apart, then 0.2. Moving a collider by its transform makes it pair with
// triggers, but not with another solid when neither has a body.
TEST_F(ContactTest, StaticSolidsNeverReportEachOther) {
    auto* a = GameObject::Create("a");
    a->AddComponent<BoxCollider>();
    auto* log = a->AddComponent<ContactLog>();
    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({0.5f, 0, 0});
    b->AddComponent<BoxCollider>();
    Steps(3);
    b->transform()->SetLocalPosition({0.2f, 0, 0});  // moved, still no body on either side
    Steps(3);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(ContactTest, WritingTheSamePoseAgainIsNoMove) {
    auto* zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    auto* log = zone->AddComponent<ContactLog>();
    auto* box = GameObject::Create("box");
    box->AddComponent<BoxCollider>();
    for (int i = 0; i < 5; ++i) {
        // The box already is at this pose. If each write counted as a move, it would enter the
        // zone it has been sitting in from the start.
        box->transform()->SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
        Steps(1);
    }
    EXPECT_TRUE(log->entries.empty()) << "two colliders nobody moved never pair";
    // A real change, even of 0.1, is enough to make the pair appear.
    box->transform()->SetLocalPosition({0.1f, 0, 0});
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter:box"), 1);
}

// Adding a component derived from Transform replaces the object's transform, which is what the
// next test needs.
class OtherTransform : public Transform {};

TEST_F(ContactTest, ColliderFollowsTheTransformThatReplacedItsOwn) {
    auto* zone = Trigger("zone", {5, 0, 0}, {2, 2, 2});
    auto* log = zone->AddComponent<ContactLog>();
    auto* holder = GameObject::Create("holder");
    auto* child = GameObject::Create("child", holder);
    child->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Steps(2);
    holder->AddComponent<OtherTransform>();
    app.RunFrame(0);  // the replaced transform's memory goes
    // The transform is fetched again here because a pointer to the replaced one would be dangling
    // after the frame above.
    holder->transform()->SetLocalPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter:child"), 1);
}

TEST_F(ContactTest, BodyOnAPlatformThatStoppedMovingFallsAsleep) {
    auto* platform = GameObject::Create("platform");
    platform->transform()->SetLocalPosition({0, -0.5f, 0});
    platform->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    auto* rb = Box("box", {0, 0.5f, 0});
    // The platform's top is at y = 0, right under the box. It creeps by 0.01 a step up to x =
    // 0.19; the first pass writes 0 and so moves nothing.
    for (int i = 0; i < 20; ++i) {
        platform->transform()->SetLocalPosition({0.01f * static_cast<float>(i), -0.5f, 0});
        Steps(1);
    }
    // A body resting on something that moves has to stay awake, and may fall asleep only after the
    // moves end.
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_TRUE(StepUntilAsleep(rb, 250)) << "within five seconds of the platform's last move";
}

TEST_F(ContactTest, SleepingBodyTeleportedIntoATriggerEntersAtTheNextStep) {
    Ground();
    auto* zone = Trigger("zone", {10, 1, 0}, {3, 2, 3});
    auto* log = zone->AddComponent<ContactLog>();
    auto* rb = Box("box", {0, 0.5f, 0});
    // The body must really be asleep first, since the point is that a teleport reaches the contact
    // search even for a body the simulation has stopped moving.
    ASSERT_TRUE(StepUntilAsleep(rb));
    rb->transform()->SetLocalPosition({10, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter:box"), 1);
}

TEST_F(ContactTest, CollisionEnterCarriesContactPointsSeenFromEachSide) {
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* rb = Box("box", {0, 0.6f, 0});  // a short drop: the first contact barely overlaps
    auto* boxLog = rb->gameObject()->AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(boxLog->Count("CollisionEnter:ground"), 1) << "resting contact enters once";
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    // These refer to entries inside the logs, so they are read before the simulation steps on and
    // may log more collisions.
    const Collision& fromBox = boxLog->collisions[0];
    const Collision& fromGround = groundLog->collisions[0];
    // Each side's record describes the other one: the box sees the ground, which has no body, and
    // the ground sees the box with its body.
    EXPECT_EQ(fromBox.collider->gameObject(), ground);
    EXPECT_EQ(fromBox.rigidbody, nullptr);
    EXPECT_EQ(fromGround.rigidbody, rb);
    EXPECT_EQ(fromGround.gameObject(), rb->gameObject());
    ASSERT_GE(fromBox.contactCount(), 1);
    ASSERT_EQ(fromBox.contactCount(), fromGround.contactCount());
    for (const ContactPoint& p : fromBox.contacts()) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.01f);
        EXPECT_LE(p.separation, 0.01f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
        EXPECT_EQ(p.thisCollider->gameObject(), rb->gameObject());
    }
    // The same contact seen from the ground has its normal flipped, +1 becoming -1, while the
    // point itself stays the same.
    EXPECT_NEAR(fromGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(fromGround.GetContact(0).point, fromBox.GetContact(0).point) << "point 0 is the same point";
    EXPECT_EQ(boxLog->Count("CollisionExit:ground"), 0);

    // Pushes the box off the ground. Up to here no exit was logged, so the one counted below comes
    // from this lift.
    rb->AddForce({0, 10, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_EQ(boxLog->Count("CollisionExit:ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit:box"), 1);
}

TEST_F(ContactTest, DeactivatingTakesContactsAwayAndReactivatingBringsThemBack) {
    Ground();
    auto* zone = Trigger("zone", {0, 0.5f, 0}, {3, 1, 3});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* rb = Box("box", {0, 0.5f, 0});
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    Steps(10);
    ASSERT_EQ(log->Count("CollisionEnter:ground"), 1);
    ASSERT_EQ(zoneLog->Count("TriggerEnter:box"), 1);
    auto& world = app.Extension<PhysicsWorld>();
    // The baseline is taken with everything active; the checks below expect one object less while
    // the box, and later the zone, is out.
    const int objects = world.objectCount();

    rb->gameObject()->SetActive(false);
    // Clearing the logs makes the counts after reactivation start from zero, so the enter found
    // then is a new one.
    log->entries.clear();
    zoneLog->entries.clear();
    Steps(10);
    EXPECT_EQ(world.objectCount(), objects - 1);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_TRUE(zoneLog->entries.empty()) << "no exit and no stays while it is away";

    rb->gameObject()->SetActive(true);
    Steps(10);
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(log->Count("CollisionEnter:ground"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:box"), 1);

    // Here only the collider goes while its object stays active, and the world must drop it just
    // the same.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    zoneLog->entries.clear();
    Steps(5);
    EXPECT_TRUE(zoneLog->entries.empty()) << "a disabled collider is out too";
    EXPECT_EQ(world.objectCount(), objects - 1);
}

TEST_F(ContactTest, HandlerDestroyingTheOtherObjectStopsItsCallbacks) {
    auto* zone = Trigger("zone", {0, 0, 0}, {6, 2, 2});
    // Added before the log, so the hook runs first and the log shows what is still delivered after
    // the other object has gone.
    auto* hook = zone->AddComponent<Hook>();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* first = Box("first", {-1.5f, 0, 0});
    auto* second = Box("second", {1.5f, 0, 0});
    // Without gravity both boxes stay inside the zone, which spans x -3 to 3, for all the steps
    // below.
    first->SetUseGravity(false);
    second->SetUseGravity(false);
    auto* firstLog = first->gameObject()->AddComponent<ContactLog>();
    auto* secondLog = second->gameObject()->AddComponent<ContactLog>();
    hook->onTriggerEnter = [&](Collider* other) {
        if (other->name() == "first") DestroyImmediate(other->gameObject());
    };
    Steps(1);
    EXPECT_TRUE(firstLog->entries.empty()) << "gone before its side of the event ran";
    EXPECT_EQ(zoneLog->Count("TriggerEnter:first"), 0) << "the zone's later listener is not told either";
    EXPECT_EQ(zoneLog->Count("TriggerEnter:second"), 1);
    EXPECT_EQ(secondLog->Count("TriggerEnter:zone"), 1);
    Steps(3);
    app.RunFrame(0.0);
    Steps(3);
    // The steps after the destroy, with a frame between them, must not bring up the destroyed
    // object from a pair that was left behind.
    for (auto& e : zoneLog->entries) EXPECT_EQ(e.find("first"), std::string::npos) << e;
}

TEST_F(ContactTest, DeferredDestroyAndDeactivationInHandlersEndCallbacks) {
    auto* zone = Trigger("zone", {0, 0, 0}, {6, 2, 2});
    auto* hook = zone->AddComponent<Hook>();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* a = Box("a", {-1.5f, 0, 0});
    auto* b = Box("b", {1.5f, 0, 0});
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    hook->onTriggerStay = [&](Collider* other) {
        // Destroy waits for the end of the frame, so the log after this hook still hears the stay
        // of a. Deactivation works at once, so the same log hears nothing of b.
        if (other->name() == "a") Destroy(other->gameObject());
        if (other->name() == "b") other->gameObject()->SetActive(false);
    };
    // The frames have to step the physics themselves here, because a deferred destroy is carried
    // out by the frame.
    Physics::SetAutoSimulation(true);
    app.RunFrame(0.02);  // one fixed step: enters
    app.RunFrame(0.02);  // stays: the handler acts; the destroy lands at the end of this frame
    ASSERT_EQ(zoneLog->Count("TriggerStay:a"), 1);
    ASSERT_EQ(zoneLog->Count("TriggerStay:b"), 0) << "deactivated before the zone's log heard of it";
    zoneLog->entries.clear();
    app.RunFrames(5, 0.02);
    EXPECT_TRUE(zoneLog->entries.empty());
}

TEST_F(ContactTest, HandlersMayPushBodiesWithContinuousForces) {
    // An add-force pad: every step a body stays inside, push it up by its speed.
    auto* pad = Trigger("pad", {0, 1, 0}, {4, 2, 4});
    auto* hook = pad->AddComponent<Hook>();
    int pushes = 0;
    hook->onTriggerStay = [&](Collider* other) {
        if (Rigidbody* rb = other->attachedRigidbody()) {
            // The push grows with the body's speed: falling at 5 gives an upward force of 150. It
            // is applied from inside the step's callbacks and has to count for the steps after it.
            rb->AddForce(Vector3::Up() * rb->velocity().Magnitude() * 30.0f);
            ++pushes;
        }
    };
    auto* pushed = Box("pushed", {0, 4, 0});
    // Starts at the same height but at x = 8, outside the pad's range of -2 to 2, so it shows the
    // plain fall to compare with.
    auto* free = Box("free", {8, 4, 0});
    Steps(40);
    EXPECT_GT(pushes, 3);
    EXPECT_GT(pushed->transform()->position().y, free->transform()->position().y + 0.5f);
}

TEST_F(ContactTest, IgnoredLayersDoNotTouch) {
    Ground();
    auto* zone = Trigger("zone", {0, 2, 0}, {4, 1, 4});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* rb = Box("ghost", {0, 5, 0});
    rb->gameObject()->layer = 8;
    Physics::IgnoreLayerCollision(8, 0);
    // Asked with the layers the other way round: the rule holds for the pair, whatever the order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
    Steps(60);
    EXPECT_LT(rb->transform()->position().y, -1.0f) << "fell through the ground";
    EXPECT_TRUE(zoneLog->entries.empty());

    Physics::IgnoreLayerCollision(8, 0, false);
    rb->transform()->SetLocalPosition({0, 5, 0});
    // Moving the body leaves its velocity alone; without this the second fall would start with the
    // speed gathered in the first.
    rb->SetVelocity(Vector3::Zero());
    Steps(120);
    // At rest the centre of the box is 0.5 above the ground's top at y = 0, and on the way down it
    // has passed the zone once.
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.01f);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:ghost"), 1);

    // Moving the body to an ignored layer at run time takes effect too.
    rb->gameObject()->layer = 8;
    Physics::IgnoreLayerCollision(8, 0);
    app.RunFrame(0);  // the frame start picks up the layer
    Steps(60);
    EXPECT_LT(rb->transform()->position().y, -1.0f);
}

TEST_F(ContactTest, FrameRunsFixedUpdatesThenTheStepWithItsCallbacks) {
    // Static because a class defined inside a function can't use that function's ordinary locals.
    // It outlives the run of the test, hence the clear before use.
    static std::vector<std::string> trace;
    trace.clear();
    class Tracer : public Component, public ContactListener {
    protected:
        void FixedUpdate() override { trace.push_back("FixedUpdate"); }
        void Update() override { trace.push_back("Update"); }
        void OnTriggerEnter(Collider*) override { trace.push_back("TriggerEnter"); }
        void OnTriggerStay(Collider*) override { trace.push_back("TriggerStay"); }
    };
    Trigger("zone", {0, 0, 0}, {2, 2, 2})->AddComponent<Tracer>();
    Box("box", {0, 0, 0})->SetUseGravity(false);
    // This frame has zero length and takes no physics step, so the zone's enter is still to come
    // in the traced frame.
    app.RunFrame(0.0);  // Start runs
    trace.clear();
    app.RunFrame(0.04);  // two fixed steps
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "TriggerEnter", "FixedUpdate", "TriggerStay",
                                               "Update"}));

    // Stepped by hand: no step in the frame, and Simulate delivers before it returns.
    Physics::SetAutoSimulation(false);
    EXPECT_FALSE(app.autoSimulation);
    trace.clear();
    // Fixed updates still run twice for 0.04; only the physics steps, and the callbacks with them,
    // are gone.
    app.RunFrame(0.04);
    EXPECT_EQ(trace, (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "Update"}));
    trace.clear();
    // The pair dates from the frames stepped before, so this step reports a stay and not a second
    // enter.
    Physics::Simulate(Time::FixedDeltaTime());
    EXPECT_EQ(trace, (std::vector<std::string>{"TriggerStay"}));
    Physics::Simulate(0);
    EXPECT_EQ(trace.size(), 1u) << "no step for a zero length";
}

TEST_F(ContactTest, StepFromInsideACallbackIsRefused) {
    auto* zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    auto* hook = zone->AddComponent<Hook>();
    Box("box", {0, 0, 0})->SetUseGravity(false);
    int enters = 0;
    hook->onTriggerEnter = [&](Collider*) {
        ++enters;
        // The outer step is still delivering its callbacks here. The nested call must return
        // without stepping, or the handler could be entered again from within itself.
        Physics::Simulate(kStep);
    };
    Steps(1);
    EXPECT_EQ(enters, 1);
}

}  // namespace
