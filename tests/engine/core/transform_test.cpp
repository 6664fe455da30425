/*
 * Tests how transforms combine poses through their parents, keep or give up a world pose when
 * reparented, order siblings, and report changes to a TransformWatch. Poses are written through
 * local or world setters and read back through the other side, so both directions of the
 * conversion are exercised. The watch tests follow a transform, write to it, read the list of
 * changes and clear it before the next round. Replacing a plain transform by a derived one is
 * tested both for the pose it takes over and for what a follower sees.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/app.h"

using namespace engine;

namespace {

// Compares each component with an absolute tolerance, since rotations and inverse scales leave
// small float errors.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    App app;
};

TEST_F(TransformTest, EveryObjectHasOneAndWorldPoseComposesThroughParents) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    ASSERT_NE(parent->transform(), nullptr);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->GetComponent<Transform>(), child->transform());

    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    // Worked through: scale makes (0, 0, 1) into (0, 0, 2), the quarter turn makes that (2, 0, 0),
    // and the parent's position brings it to (12, 0, 0). Scaling or turning after the move would
    // give another point.
    child->transform()->SetLocalPosition({0, 0, 1});

    // Left-handed, y up: a quarter turn about Up takes forward (z) to right (x).
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    ExpectNear(child->transform()->localToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), {12, 0, 0});

    struct Case {
        Vector3 world;
    } cases[] = {{{0, 0, 0}}, {{12, 0, 0}}, {{-3, 5, 7.5f}}};
    // Goes from world to local and back, and checks that the matrix agrees with the point
    // functions.
    for (auto& c : cases) {
        Vector3 local = child->transform()->InverseTransformPoint(c.world);
        ExpectNear(child->transform()->TransformPoint(local), c.world);
        ExpectNear(child->transform()->worldToLocalMatrix().MultiplyPoint3x4(c.world), local);
    }
    // A world write has to undo the parent's pose. Here the local position that yields (4, 1, -2)
    // is (1, 0.5, -3).
    child->transform()->SetPosition({4, 1, -2});
    ExpectNear(child->transform()->position(), {4, 1, -2});
    child->transform()->SetRotation(Quaternion::Identity());
    // Compared by angle because q and -q are the same rotation.
    EXPECT_LT(Quaternion::Angle(child->transform()->rotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 0, 0});
    a->transform()->SetLocalScale({2, 1, 1});
    for (bool stays : {true, false}) {
        auto* b = GameObject::Create("b");
        b->transform()->SetLocalPosition({1, 2, 3});
        b->transform()->SetParent(a->transform(), stays);
        EXPECT_EQ(b->parent(), a);
        if (stays) {
            ExpectNear(b->transform()->position(), {1, 2, 3});
            ExpectNear(b->transform()->lossyScale(), {1, 1, 1});
        } else {
            ExpectNear(b->transform()->localPosition(), {1, 2, 3});
            // The kept local x of 1 is doubled by the parent's scale and moved by 5, giving 7.
            // When the world pose is kept instead, the local x has to become (1 - 5) / 2 = -2.
            ExpectNear(b->transform()->position(), {7, 2, 3});
        }
    }
}

TEST_F(TransformTest, SiblingIndexMovesAndClamps) {
    auto* parent = GameObject::Create("p");
    auto* a = GameObject::Create("a", parent);
    auto* b = GameObject::Create("b", parent);
    auto* c = GameObject::Create("c", parent);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // From the order c, a, b, an index past the end puts a last, at 2, and b moves up to 1.
    a->transform()->SetSiblingIndex(99);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->transform()->Find("b"), b->transform());
    EXPECT_EQ(parent->transform()->GetChild(2), a->transform());
}

// Deriving from Transform is what makes AddComponent swap it in for the existing one instead of
// adding a second.
class WideTransform : public Transform {
public:
    float width = 0;
};

TEST_F(TransformTest, ASpecialisedTransformReplacesThePlainOneAndKeepsThePose) {
    auto* go = GameObject::Create("ui");
    go->transform()->SetLocalPosition({3, 4, 0});
    Ref<Transform> old = go->transform();
    auto* wide = go->AddComponent<WideTransform>();
    EXPECT_EQ(go->transform(), wide);
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    ExpectNear(wide->localPosition(), {3, 4, 0});
    // Holds before any frame has run, so the old transform is not waiting for the end of the
    // frame.
    EXPECT_FALSE(old) << "the replaced transform is gone";
    app.RunFrame(0.016);
    EXPECT_EQ(go->components().size(), 1u);
}

TEST_F(TransformTest, AFollowedTransformReportsItsFirstChangeOfPoseOrParent) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    auto* other = GameObject::Create("other");
    Transform* t = child->transform();
    TransformWatch watch;
    watch.Follow(t, 7);
    EXPECT_TRUE(watch.Follows(t));
    EXPECT_EQ(TransformWatch::Tag(t), 7);

    struct Case {
        const char* write;
        std::function<void()> apply;
        bool changes;
        bool reparents;
    } cases[] = {
        {"same position", [&] { t->SetLocalPosition(t->localPosition()); }, false, false},
        {"position", [&] { t->SetLocalPosition({1, 2, 3}); }, true, false},
        {"world rotation", [&] { t->SetRotation(Quaternion::Euler(0, 30, 0)); }, true, false},
        {"scale", [&] { t->SetLocalScale({2, 2, 2}); }, true, false},
        {"parent", [&] { child->SetParent(other); }, true, true},
        {"parent's pose", [&] { parent->transform()->SetLocalPosition({5, 0, 0}); }, false, false},
    };
    for (auto& c : cases) {
        c.apply();
        c.apply();  // twice: listed once
        ASSERT_EQ(watch.changed().size(), c.changes ? 1u : 0u) << c.write;
        if (c.changes) {
            EXPECT_EQ(watch.changed()[0], t) << c.write;
            EXPECT_EQ(TransformWatch::Reparented(t), c.reparents) << c.write;
        }
        // Without this the entry would stay listed and the next case could not tell its own change
        // from an earlier one.
        watch.Clear();
    }

    t->SetLocalPosition({9, 9, 9});
    // Unfollowing blanks the entry but leaves its slot, so code that walks changed() has to expect
    // null until the next Clear.
    watch.Unfollow(t);
    ASSERT_EQ(watch.changed().size(), 1u);
    EXPECT_EQ(watch.changed()[0], nullptr) << "an unfollowed entry reads null";
    watch.Clear();
    t->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(watch.changed().empty());
}

TEST_F(TransformTest, ReplacingAFollowedTransformIsReportedOnTheOldOne) {
    auto* go = GameObject::Create("ui");
    Transform* old = go->transform();
    TransformWatch watch;
    watch.Follow(old, 0);
    // The swap lists one entry, the old transform marked as reparented. The new one is not listed,
    // so a follower has to fetch it from the object and drop the old.
    go->AddComponent<WideTransform>();
    ASSERT_EQ(watch.changed().size(), 1u);
    EXPECT_EQ(watch.changed()[0], old);
    EXPECT_TRUE(TransformWatch::Reparented(old));
    watch.Unfollow(old);
}

}  // namespace
