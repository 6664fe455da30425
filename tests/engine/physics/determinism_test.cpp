/*
 * Checks that the physics simulation gives bit-identical results when the same scene runs twice.
 * ThrowDigest builds a walled board with 30 objects, throws two dice across it and hashes their
 * poses and the contact counts into one number. One test compares two runs inside a process.
 * Another starts this same executable again as a child, with an environment variable switching on
 * the test that prints the digest, and compares that with its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Presence alone is tested, so the value it is set to does not matter.
constexpr const char* kChildEnv = "VARNELS_PHYSICS_DIGEST_CHILD";

// Counts contacts and also feeds them back into the motion: a body inside a trigger is pushed up
// in proportion to its speed, so a difference in callback order or count can reach the hashed
// poses.
class Pusher : public Component, public ContactListener {
public:
    int touches = 0;
    void OnTriggerStay(Collider* other) override {
        // Colliders without a body are still counted but not pushed. A body moving at 5 units/s
        // gets an upward force of 10.
        if (Rigidbody* rb = other->attachedRigidbody())
            rb->AddForce(Vector3::Up() * rb->velocity().Magnitude() * 2);
        ++touches;
    }
    void OnCollisionEnter(const Collision&) override { ++touches; }
};

// FNV-1a over the bytes of every die pose after every step, and the contact counts.
uint64_t ThrowDigest(int* touches = nullptr) {
    // Declared first and so destroyed last, after the vectors of raw pointers into its scene.
    App app;
    Physics::SetAutoSimulation(false);
    auto ground = GameObject::Create("ground");
    ground->transform()->SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    // The walls are 1 thick, so centres at 15.5 put their inner faces at 15, flush with the edge
    // of the 30-wide ground.
    const Vector3 walls[] = {{15.5f, 2, 0}, {-15.5f, 2, 0}, {0, 2, 15.5f}, {0, 2, -15.5f}};
    for (int i = 0; i < 4; ++i) {
        auto* wall = GameObject::Create("wall");
        wall->transform()->SetLocalPosition(walls[i]);
        wall->AddComponent<BoxCollider>()->SetSize(i < 2 ? Vector3{1, 6, 30} : Vector3{30, 6, 1});
    }
    std::vector<Pusher*> pushers;
    auto* board = GameObject::Create("board");
    for (int i = 0; i < 30; ++i) {
        auto* object = GameObject::Create("object", board);
        // Six columns by five rows, 4 units apart; the integer division picks the row. For i = 8,
        // x is -10 + 2 * 4 = -2 and z is -6 + 1 * 4 = -2.
        object->transform()->SetLocalPosition(
            {-10 + static_cast<float>(i % 6) * 4, 0.5f, -6 + static_cast<float>(i / 6) * 4});
        object->transform()->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(i) * 17, 0));
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize({1.5f, 1, 1.5f});
        // Even objects are triggers and report through OnTriggerStay; odd ones are solid and
        // report through OnCollisionEnter, so both paths enter the digest.
        box->SetIsTrigger(i % 2 == 0);
        pushers.push_back(object->AddComponent<Pusher>());
    }
    std::vector<Rigidbody*> dice;
    for (int i = 0; i < 2; ++i) {
        auto* die = GameObject::Create("die");
        die->transform()->SetLocalPosition({-1.75f + 3.5f * static_cast<float>(i), 3, -12});
        auto* collider = die->AddComponent<BoxCollider>();
        collider->material()->bounciness = 0.3f;
        collider->material()->dynamicFriction = 0.2f;
        auto* rb = die->AddComponent<Rigidbody>();
        rb->SetMass(7);
        rb->SetDrag(0.1f);
        rb->SetAngularDrag(0.5f);
        rb->SetMaxAngularVelocity(50);
        dice.push_back(rb);
    }
    Physics::Simulate(0.02f);
    for (auto* rb : dice) {
        // With mass 7, the 70 along z adds 10 units/s, carrying the dice from z = -12 towards the
        // first row at z = -6.
        rb->AddTorque({20, 60, 10}, ForceMode::Impulse);
        rb->AddForce({5, 20, 70}, ForceMode::Impulse);
    }
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* bytes = static_cast<const unsigned char*>(p);
        // The unsigned product wraps modulo 2^64, which the language defines, so overflow is
        // harmless here.
        for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (int step = 0; step < 600; ++step) {
        Physics::Simulate(0.02f);
        for (auto* rb : dice) {
            Vector3 p = rb->transform()->position();
            Quaternion q = rb->transform()->rotation();
            // Raw bytes leave no tolerance: a change in the last bit, or -0.0 in place of 0.0,
            // gives another digest.
            mix(&p, sizeof p);
            mix(&q, sizeof q);
        }
    }
    for (auto* p : pushers) {
        mix(&p->touches, sizeof p->touches);
        // Adds to the caller's value, so the caller has to start it at zero.
        if (touches) *touches += p->touches;
    }
    return h;
}

TEST(PhysicsDeterminism, SameSceneAndInputsGiveBitIdenticalPosesWithinAProcess) {
    int touches = 0;
    uint64_t first = ThrowDigest(&touches);
    // Without contacts, equal digests would say little about collision handling.
    EXPECT_GT(touches, 10) << "the dice meet the board on their way";
    // Some heap churn so the second run's objects sit at other addresses.
    std::vector<std::unique_ptr<char[]>> churn;
    // Blocks of 1 to 3664 bytes, kept alive until the test ends so that the second run cannot
    // reuse their memory.
    for (int i = 0; i < 100; ++i) churn.push_back(std::make_unique<char[]>(static_cast<size_t>(37 * i + 1)));
    uint64_t second = ThrowDigest();
    EXPECT_EQ(first, second);
}

// Run by the next test in a fresh process.
TEST(PhysicsDeterminism, DigestForAnotherProcess) {
    if (!std::getenv(kChildEnv)) GTEST_SKIP() << "only as the child of the cross-process test";
    // The parent scans for this exact prefix, so both formats must change together.
    std::printf("digest=%llu\n", static_cast<unsigned long long>(ThrowDigest()));
}

TEST(PhysicsDeterminism, AnotherProcessComputesTheSamePoses) {
    if (std::getenv(kChildEnv)) GTEST_SKIP();
    uint64_t mine = ThrowDigest();
    // Must come before popen, because the child inherits the environment as it is at that moment;
    // it is unset right after so later tests in this process do not see it.
    setenv(kChildEnv, "1", 1);
    char self[4096];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = 0;
    std::string command =
        std::string("'") + self + "' --gtest_filter=PhysicsDeterminism.DigestForAnotherProcess 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    unsetenv(kChildEnv);
    ASSERT_NE(child, nullptr);
    char line[256];
    unsigned long long theirs = 0;
    bool found = false;
    // The test runner prints lines of its own around the digest, so the whole output is read and
    // non-matching lines are passed over.
    while (std::fgets(line, sizeof line, child))
        if (std::sscanf(line, "digest=%llu", &theirs) == 1) found = true;
    // A child that skipped its test would also exit with 0, which is why finding the digest is
    // checked separately.
    EXPECT_EQ(pclose(child), 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(mine, theirs);
}

}  // namespace
