/*
 * Checks canvas scaling, the search for the enclosing canvas, sorting, group alpha and mask
 * clipping. The fixture supplies a root canvas with a scaler, and the tests hang elements below
 * it. Most of the answers come from walking up the parents of a leaf, so the tests switch
 * components on the way off or change their flags and ask again. Screen and scaler changes take
 * effect through Frame, which has to run before rectangles are read.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

using CanvasTest = UITest;

TEST_F(CanvasTest, ARootCanvasCoversTheScreenInReferenceUnitsAndItsWorldIsPixels) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 size;
    };
    // The reference size is 1080 x 1920. Match 0 scales by width, so 540 gives 0.5, and the canvas
    // size is the pixels divided by the scale. In the third case the logs of 16/9 and 9/16 cancel
    // to a scale of 1, where a plain average would give about 1.17.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1920, 1080, 0.5f, 1.0f, {1920, 1080}},  // the log blend of 16/9 and 9/16
        {720, 1920, 1, 1.0f, {720, 1920}},       // matching the height keeps the height
    };
    auto* full = Fill("full", canvasObject);
    auto* corner = Element("corner", canvasObject, {1, 1}, {1, 1}, {100, 100}, {-50, -50});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetResolution(c.width, c.height);
        canvasObject->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        Frame();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectNear(canvas->rectTransform()->rect().Size(), c.size);
        std::array<Vector3, 4> corners;
        full->GetWorldCorners(corners);
        // Corner 0 is the bottom left and corner 2 the top right, in screen pixels.
        ExpectNear(corners[0], {0, 0, 0});
        ExpectNear(corners[2], {static_cast<float>(c.width), static_cast<float>(c.height), 0});
        // The corner box's centre: 50 reference units in from the top-right corner.
        ExpectNear(corner->position(), {c.width - 50 * c.scale, c.height - 50 * c.scale, 0});
    }
}

TEST_F(CanvasTest, NearestCanvasAndSortingOrders) {
    auto* panel = Fill("panel", canvasObject);
    auto* nested = Fill("nested", panel->gameObject());
    auto* nestedCanvas = nested->gameObject()->AddComponent<Canvas>();
    auto* leaf = Box("leaf", nested->gameObject(), {10, 10});
    canvas->sortingOrder = 3;

    EXPECT_EQ(Canvas::FindEnclosing(leaf->gameObject()), nestedCanvas);
    EXPECT_EQ(Canvas::FindEnclosing(panel->gameObject()), canvas);
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_FALSE(nestedCanvas->isRootCanvas());
    EXPECT_EQ(nestedCanvas->rootCanvas(), canvas);
    EXPECT_EQ(nestedCanvas->EffectiveSortingOrder(), 3) << "without override it sorts with its parent";
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 7;
    EXPECT_EQ(nestedCanvas->EffectiveSortingOrder(), 7);
    // A disabled canvas is skipped and the search goes on to the one above it.
    nestedCanvas->SetEnabled(false);
    EXPECT_EQ(Canvas::FindEnclosing(leaf->gameObject()), canvas);
}

TEST_F(CanvasTest, CanvasGroupsMultiplyAlphaAndStopAtIgnoreParentGroups) {
    auto* outer = Fill("outer", canvasObject);
    auto* inner = Fill("inner", outer->gameObject());
    auto* leaf = Box("leaf", inner->gameObject(), {10, 10});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    outerGroup->interactable = false;
    // The two alphas multiply to 0.25, while one group that forbids interaction is enough to
    // forbid it for the leaf.
    EXPECT_NEAR(CanvasGroup::AlphaOf(leaf->gameObject()), 0.25f, 1e-6f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf->gameObject()));
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(leaf->gameObject()));

    // The walk now ends at the inner group, so the outer alpha and its interaction ban no longer
    // reach the leaf.
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(CanvasGroup::AlphaOf(leaf->gameObject()), 0.5f, 1e-6f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf->gameObject()));
    innerGroup->SetEnabled(false);
    EXPECT_NEAR(CanvasGroup::AlphaOf(leaf->gameObject()), 0.5f, 1e-6f) << "a disabled group does not apply";
    // Disabling the inner group also cancels its ignoreParentGroups. The alpha is 0.5 as before,
    // but now it is the outer group's, which only this check can tell apart.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf->gameObject()));

    auto* image = leaf->gameObject()->AddComponent<Image>();
    image->SetColor({1, 1, 1, 0.5f});
    // The image's own alpha of 0.5 is multiplied by the group's 0.5.
    EXPECT_NEAR(image->EffectiveAlpha(), 0.25f, 1e-6f);
}

TEST_F(CanvasTest, MasksClipToTheIntersectionOfTheirRectangles) {
    auto* a = Element("a", canvasObject, {0, 0}, {0, 0}, {500, 500}, {250, 250});
    a->gameObject()->AddComponent<RectMask2D>();
    auto* b = Element("b", a->gameObject(), {0, 0}, {0, 0}, {300, 300}, {350, 350});
    b->gameObject()->AddComponent<Mask>();
    auto* leaf = Box("leaf", b->gameObject(), {10, 10});
    Rect clip;
    ASSERT_TRUE(RectMask2D::ClipRectOf(leaf->gameObject(), clip));
    // In canvas units from the bottom left, a covers 0 to 500 and b 200 to 500 on both axes, so
    // the overlap starts at 200 and is 300 wide. Both kinds of mask take part.
    ExpectRect(clip, {200, 200, 300, 300});
    // With no mask on the way up, the result is false.
    EXPECT_FALSE(RectMask2D::ClipRectOf(canvasObject, clip));
}

}  // namespace
