/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rectangle and a
 * position, and how writes to one of these values show up in the others. The tests build small
 * parent and child trees without a canvas, change one value and read the results back at once,
 * with no frame run in between. Parents have point anchors, so their size equals their size delta
 * and the expected numbers can be worked out by hand. The last test counts the callbacks that
 * components get when a rectangle changes.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/ui/ui_behaviour.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    App app;
};

// Input values followed by the expected results before and after the parent grows. rect is
// measured from the child's own pivot, while local is the pivot's place measured from the parent's
// pivot, which is its centre here. The cases fill the fields by position, so their order must stay
// as it is.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;
    Vector2 local;
    Rect rectAfterResize;  // the parent grows from 400 x 200 to 600 x 300
    Vector2 localAfterResize;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndPositionAndFollowTheParent) {
    const PlacementCase cases[] = {
        {"point anchors at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {-190, -80, 380, 160},
         {0, 0},
         {-290, -130, 580, 260},
         {0, 0}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {100, 50},
         {10, -5},
         {0, -50, 100, 50},
         {-190, 95},
         {0, -50, 100, 50},
         {-290, 145}},
        {"stretched along the top edge",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 60},
         {0, 0},
         {-200, -60, 400, 60},
         {0, 100},
         {-300, -60, 600, 60},
         {0, 150}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {50, 50},
         {-5, 5},
         {-50, 0, 50, 50},
         {195, -95},
         {-50, 0, 50, 50},
         {295, -145}},
    };
    // Take the inset case: 400 - 20 by 200 - 40 gives 380 x 160, and a centred pivot puts the
    // rectangle's corner at (-190, -80). In the top-left case the anchor is at (-200, 100), and
    // adding (10, -5) gives (-190, 95).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
        auto* child = Element("child", parent->gameObject(), c.anchorMin, c.anchorMax, c.sizeDelta,
                              c.anchoredPosition, c.pivot);
        ExpectRect(child->rect(), c.rect);
        ExpectNear(Vector2{child->localPosition().x, child->localPosition().y}, c.local);
        parent->SetSizeDelta({600, 300});
        ExpectRect(child->rect(), c.rectAfterResize);
        ExpectNear(Vector2{child->localPosition().x, child->localPosition().y}, c.localAfterResize);
        // The anchored position is an input, so resizing the parent may move the child but must
        // not rewrite this value.
        ExpectNear(child->anchoredPosition(), c.anchoredPosition);
        DestroyImmediate(parent->gameObject());
    }
}

TEST_F(RectTransformTest, OffsetsSizeWithAnchorsAndParentEdges) {
    auto* parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    auto* child = Fill("child", parent->gameObject());
    // Offsets are distances from the anchored corners, so a positive minimum and a negative
    // maximum both shrink the child: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    ExpectRect(child->rect(), {-180, -70, 360, 140});
    ExpectNear(child->offsetMin(), {10, 20});
    ExpectNear(child->offsetMax(), {-30, -40});

    // The size along one axis, keeping the anchors (and so growing with the parent afterwards).
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(child->rect().width, 100, 1e-3f);
    // The anchors span the parent's 400, so a width of 100 needs a size delta of 100 - 400 = -300.
    EXPECT_NEAR(child->sizeDelta().x, -300, 1e-3f);

    // Only the vertical anchors collapse onto the top edge; the horizontal ones keep their stretch
    // from 0 to 1.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    ExpectNear(child->anchorMin(), {0, 1});
    ExpectNear(child->anchorMax(), {1, 1});
    std::array<Vector3, 4> corners;
    // Local corners are relative to the child's pivot, hence the added local position below.
    // Corner 0 is the bottom-left and corner 1 the top-left, so their difference is the height.
    child->GetLocalCorners(corners);
    // The rectangle's top edge sits 15 below the parent's top (100 in the parent's space).
    EXPECT_NEAR(child->localPosition().y + corners[1].y, 85, 1e-3f);
    EXPECT_NEAR(corners[1].y - corners[0].y, 50, 1e-3f);
}

TEST_F(RectTransformTest, AQuarterTurnedChildFillsItsParentWithAnchorsBeyondItsEdges) {
    // A child meant to be turned by 90 degrees spans the parent's height as its width.
    auto* parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080});
    auto* child = Fill("child", parent->gameObject());
    // Here a is about 1.7778 and b is 0.28125. The anchors are 2b = 0.5625 of 1920 apart, which is
    // 1080, and a times 1080 apart vertically, which is 1920. Anchors outside 0 to 1 must
    // therefore not be clamped.
    float a = 1920.0f / 1080.0f, b = 0.5f / a;
    child->SetAnchors({0.5f - b, 0.5f - a / 2}, {0.5f + b, 0.5f + a / 2});
    ExpectNear(child->anchorMin(), {0.21875f, -0.388889f}, 1e-4f);
    ExpectNear(child->anchorMax(), {0.78125f, 1.388889f}, 1e-4f);
    ExpectNear(child->rect().Size(), {1080, 1920});
}

TEST_F(RectTransformTest, WorldCornersComposeParentScaleAndRotation) {
    auto* parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 100});
    parent->SetLocalScale({2, 2, 1});
    // The parent's scale doubles both offset and size: the centre lands at 100 + 2 x 10 = 120 and
    // 100 + 2 x 20 = 140, with a world size of 200 x 100. That puts the bottom-left corner at (20,
    // 90).
    auto* child = Box("child", parent->gameObject(), {100, 50}, {10, 20});
    std::array<Vector3, 4> corners;
    child->GetWorldCorners(corners);
    ExpectNear(corners[0], {20, 90, 0});    // bottom-left
    ExpectNear(corners[1], {20, 190, 0});   // top-left
    ExpectNear(corners[2], {220, 190, 0});  // top-right
    ExpectNear(corners[3], {220, 90, 0});   // bottom-right

    child->SetLocalEulerAngles({0, 0, 90});
    child->GetWorldCorners(corners);
    // Turned about its pivot: still centred on the same point, now tall instead of wide.
    ExpectNear((corners[0] + corners[2]) * 0.5f, {120, 140, 0});
    // The corners keep their numbers when turned, so corner 0 is now at the bottom right and the x
    // difference is negative. That is why the absolute value is taken.
    EXPECT_NEAR(std::abs(corners[2].x - corners[0].x), 100, 1e-3f);
    EXPECT_NEAR(std::abs(corners[2].y - corners[0].y), 200, 1e-3f);
}

TEST_F(RectTransformTest, WritingThePositionDirectlyMovesTheAnchoredPosition) {
    auto* parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    auto* child = Element("child", parent->gameObject(), {0, 1}, {0, 1}, {100, 50}, {10, -5}, {0, 1});
    child->SetLocalPosition(
        {child->localPosition().x, 50, child->localPosition().z});  // 50 below the parent's top edge
    ExpectNear(child->anchoredPosition(), {10, -50});
    parent->SetSizeDelta({400, 400});  // the top edge moves up by 100: the child goes with it
    EXPECT_NEAR(child->localPosition().y, 150, 1e-3f);

    // The world origin is the parent's centre. From the top-left anchor at (-200, 200) that is 200
    // to the right and 200 down.
    child->SetPosition({0, 0, 0});
    ExpectNear(child->anchoredPosition(), {200, -200});
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredValuesOrTheWorldPosition) {
    auto* small = Element("small", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    auto* big = Element("big", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {1000, 0});
    auto* child = Element("child", small->gameObject(), {1, 1}, {1, 1}, {10, 10}, {-5, -5});
    // The small parent's right edge is at 50, and the child's pivot sits 5 inside it.
    EXPECT_NEAR(child->position().x, 45, 1e-3f);

    // With false the anchored values stay and the world position follows: big's top-right corner
    // is (1200, 200), less 5 on both axes.
    child->SetParent(big, false);  // anchored to big's top-right corner now
    child->ForceUpdateRectTransforms();
    ExpectNear(child->position(), {1195, 195, 0});
    ExpectNear(child->anchoredPosition(), {-5, -5});

    // With true the anchored values are worked out anew: 1195 - 50 = 1145 and 195 - 50 = 145 from
    // small's corner.
    child->SetParent(small, true);  // stays where it is on screen
    ExpectNear(child->position(), {1195, 195, 0});
    ExpectNear(child->anchoredPosition(), {1145, 145});
}

class DimensionProbe : public UIBehaviour {
public:
    int changes = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectTransformTest, ComponentsHearOfSizeChangesOfTheirOwnAndOfTheirParents) {
    auto* parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    auto* stretched = Fill("stretched", parent->gameObject());
    auto* fixed = Box("fixed", parent->gameObject(), {50, 50});
    // The probes are added once the elements are placed, so their counts start from zero at the
    // first resize.
    auto* stretchedProbe = stretched->gameObject()->AddComponent<DimensionProbe>();
    auto* fixedProbe = fixed->gameObject()->AddComponent<DimensionProbe>();

    parent->SetSizeDelta({500, 200});
    EXPECT_EQ(stretchedProbe->changes, 1);
    EXPECT_EQ(fixedProbe->changes, 0) << "a point-anchored child keeps its size";
    parent->SetSizeDelta({500, 200});
    EXPECT_EQ(stretchedProbe->changes, 1) << "the same size again is no change";
    // The size stays 50 x 50, but the rectangle's corner moves from (-25, -25) to (0, 0) relative
    // to the pivot, and that counts as a change too.
    fixed->SetPivot({0, 0});
    EXPECT_EQ(fixedProbe->changes, 1);
}

}  // namespace
