/*
 * Checks the edge rules and arithmetic of the 2D rectangle, the centre-and-extents box and the 4x4
 * transform. Rect leaves out its maximum edges whereas Bounds includes its faces, so the expected
 * results for touching shapes differ between the two. The matrix test compares TRS with the same
 * steps done by quaternion and vector, then checks that the inverse undoes them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Bounds;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using math_test::Near;

TEST(Rect, AccessorsContainsAndOverlaps) {
    // The arguments are x, y, width and height, so the maximum corner is (1 + 4, 2 + 3) = (5, 5).
    Rect r{1, 2, 4, 3};
    EXPECT_EQ(r.XMin(), 1.0f);
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.YMin(), 2.0f);
    EXPECT_EQ(r.YMax(), 5.0f);
    EXPECT_EQ(r.Center(), Vector2(3, 3.5f));
    EXPECT_EQ(r.Size(), Vector2(4, 3));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);

    struct PointCase {
        Vector2 p;
        bool inside;
    };
    // Minimum edges are inside and maximum edges are outside, so a point on a border shared by two
    // adjacent rectangles belongs to one of them.
    const PointCase points[] = {{{1, 2}, true},  {{3, 3}, true},     {{5, 3}, false},
                                {{3, 5}, false}, {{0.9f, 3}, false}, {{4.99f, 4.99f}, true}};
    for (const PointCase& c : points) EXPECT_EQ(r.Contains(c.p), c.inside) << testing::PrintToString(c.p);

    struct OverlapCase {
        Rect other;
        bool overlaps;
    };
    // Sharing an edge is not overlapping: {5, 2, 1, 1} starts exactly at XMax, and {-3, 2, 4, 3}
    // ends at x = 1, exactly at XMin.
    const OverlapCase others[] = {{{4, 4, 2, 2}, true},   {{5, 2, 1, 1}, false},  {{2, 3, 1, 1}, true},
                                  {{0, 0, 10, 10}, true}, {{-3, 2, 4, 3}, false}, {{1, 5, 4, 1}, false}};
    for (const OverlapCase& c : others) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.x << "," << c.other.y;
    }

    // Negative sizes run backwards from (5, 5) to (1, 2), the same area as r. It counts only when
    // the extra argument allows inverted rectangles.
    Rect inverted{5, 5, -4, -3};
    EXPECT_FALSE(inverted.Contains({3, 3}));
    EXPECT_TRUE(inverted.Contains({3, 3}, true));
    EXPECT_FALSE(inverted.Overlaps(r));
    EXPECT_TRUE(inverted.Overlaps(r, true));

    // Moving the left edge keeps the right one at 5, so the width grows from 4 to 5.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 2, 5, 3));
    // Keeps the size and moves the corner to minus half of it.
    r.SetCenter({0, 0});
    EXPECT_EQ(r, Rect(-2.5f, -1.5f, 5, 3));
}

TEST(Bounds, ContainsEncapsulateIntersectsClosestPoint) {
    // The second argument is the full size, and extents holds half of it.
    Bounds b{{0, 1, 0}, {2, 4, 6}};
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -3));
    EXPECT_EQ(b.Max(), Vector3(1, 3, 3));
    EXPECT_TRUE(b.Contains({1, 3, 3}));  // faces included
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

    // The other box spans x from 1 to 3, so it meets the face at x = 1.
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {2, 2, 2}}));  // touching
    EXPECT_FALSE(b.Intersects(Bounds{{2.5f, 0, 0}, {2, 2, 2}}));
    EXPECT_TRUE(b.Intersects(Bounds{{0, 1, 0}, {0.1f, 0.1f, 0.1f}}));

    // Each axis is clamped on its own: 5 becomes 1, 0 stays and -10 becomes -3.
    EXPECT_EQ(b.ClosestPoint({5, 0, -10}), Vector3(1, 0, -3));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    // Only x lies outside, by 4 - 1 = 3, and 3 squared is 9.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.0f);

    Bounds grown = b;
    grown.Encapsulate(Vector3{5, -2, 0});
    EXPECT_EQ(grown.Min(), Vector3(-1, -2, -3));
    EXPECT_EQ(grown.Max(), Vector3(5, 3, 3));
    grown.Encapsulate(Bounds{{0, 10, 0}, {1, 2, 1}});
    EXPECT_EQ(grown.Max(), Vector3(5, 11, 3));

    Bounds s;
    s.SetMinMax({1, 1, 1}, {3, 5, 7});
    EXPECT_EQ(s.center, Vector3(2, 3, 4));
    EXPECT_EQ(s.extents, Vector3(1, 2, 3));
    // Expand adds to the full size, so each face moves out by 1, not 2.
    s.Expand(2);
    EXPECT_EQ(s.Size(), Vector3(4, 6, 8));
}

TEST(Matrix4x4, TRSMapsPointsAndVectorsAndInverts) {
    Vector3 t{1, 2, 3};
    Quaternion r = Quaternion::Euler(30, -60, 15);
    Vector3 s{2, 0.5f, 3};
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    // The zero probe isolates the translation, and the slanted one mixes all three axes.
    const Vector3 probes[] = {Vector3::Zero(), {1, 0, 0}, {-2, 3, 0.5f}};
    for (Vector3 p : probes) {
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p), 1e-5f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p), 1e-5f));
    }
    std::optional<Matrix4x4> inv = m.Inverse();
    // Fatal because inv is dereferenced from here on.
    ASSERT_TRUE(inv.has_value());
    for (Vector3 p : probes) EXPECT_TRUE(Near(inv->MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-5f));
    Matrix4x4 product = m * *inv;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0f : 0.0f, 1e-5f);

    // A zero scale on one axis flattens space, so no inverse exists and the optional is empty.
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).Inverse().has_value());
    EXPECT_FALSE(Matrix4x4::Zero().Inverse().has_value());
    EXPECT_EQ(*Matrix4x4::Identity().Inverse(), Matrix4x4::Identity());
    // Composition applies the right-hand matrix first.
    Matrix4x4 moveThenTurn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) * Matrix4x4::Translate({0, 0, 1});
    // The origin moves to (0, 0, 1) and then turns to the right; the other order would leave it at
    // (0, 0, 1).
    EXPECT_TRUE(Near(moveThenTurn.MultiplyPoint3x4(Vector3::Zero()), Vector3::Right(), 1e-6f));
}

}  // namespace
