/*
 * Checks where layout groups put their children and how fitted sizes follow the content. A test
 * builds a group with Box or Element, fills it with children and runs Frame, which applies the
 * queued layout, then compares rectangles in the group's own coordinates. Those coordinates start
 * at the group's pivot, so a centred group 300 wide runs from -150 to 150, with y pointing up. One
 * test also rebuilds without a frame to separate immediate from queued layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

// The child's rectangle in its parent's coordinates.
Rect InParent(const RectTransform* child) {
    // The rect is relative to the child's pivot and localPosition is where that pivot sits in the
    // parent, so their sum is the child's lower left corner.
    Rect r = child->rect();
    return {child->localPosition().x + r.x, child->localPosition().y + r.y, r.width, r.height};
}

class LayoutTest : public UITest {
protected:
    // The own size and the preferred size differ on purpose, so a result shows which of them the
    // group used. A preferred value of -1 leaves that dimension unstated.
    RectTransform* Child(RectTransform* parent, const std::string& name, Vector2 preferred,
                         Vector2 ownSize = {100, 100}) {
        auto* child = Box(name, parent->gameObject(), ownSize);
        auto* element = child->gameObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferred.x);
        element->SetPreferredHeight(preferred.y);
        return child;
    }
};

TEST_F(LayoutTest, VerticalGroupPlacesChildrenByPreferredSizesPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        bool control, forceExpandHeight;
        TextAnchor alignment;
        Rect a, b, c;
    };
    const Case cases[] = {
        {"preferred sizes from the top-left",
         true,
         false,
         TextAnchor::UpperLeft,
         {-140, 120, 200, 100},
         {-140, 65, 270, 50},
         {-140, 30, 100, 30}},
        {"flexible heights share the surplus, centred across",
         true,
         true,
         TextAnchor::MiddleCenter,
         {-105, 40, 200, 180},
         {-140, -95, 270, 130},
         {-55, -210, 100, 110}},
        {"own sizes kept without size control",
         false,
         false,
         TextAnchor::UpperLeft,
         {-140, 160, 50, 60},
         {-140, 75, 70, 80},
         {-140, 30, 90, 40}},
    };
    // Padding is left, right, top, bottom, which leaves 270 x 430, so b's preferred width of 400
    // is cut to 270. The first child's top is at 250 - 30 = 220. In the expanding case the
    // preferred heights and spacing take 190, and the surplus of 240 gives each child 80 more:
    // 180, 130 and 110.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* group = Box("group", canvasObject, {300, 500});
        auto* layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
        layout->SetPadding({10, 20, 30, 40});
        layout->SetSpacing(5);
        layout->SetChildControlWidth(c.control);
        layout->SetChildControlHeight(c.control);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(c.forceExpandHeight);
        layout->SetChildAlignment(c.alignment);
        auto* a = Child(group, "a", {200, 100}, {50, 60});
        auto* b = Child(group, "b", {400, 50}, {70, 80});
        auto* cc = Child(group, "c", {100, 30}, {90, 40});
        Frame();
        ExpectRect(InParent(a), c.a);
        ExpectRect(InParent(b), c.b);
        ExpectRect(InParent(cc), c.c);
        // Removed at once, so the next case starts with an empty canvas.
        DestroyImmediate(group->gameObject());
    }
}

TEST_F(LayoutTest, HorizontalGroupExpandsChildrenIntoTheFreeWidth) {
    auto* group = Box("group", canvasObject, {300, 100});
    auto* layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(10);
    auto* a = Child(group, "a", {50, -1});
    auto* b = Child(group, "b", {100, -1});
    Frame();
    // Of the 300 units, 150 are preferred width and 10 spacing. The remaining 140 are split
    // evenly, giving widths of 120 and 170, and the height fills the group.
    ExpectRect(InParent(a), {-150, -50, 120, 100});
    ExpectRect(InParent(b), {-20, -50, 170, 100});
    // The preferred width is 50 + 10 + 100, without the share of free space.
    EXPECT_NEAR(layout->preferredWidth(), 160, 1e-3f);

    layout->SetReverseArrangement(true);
    Frame();
    // The order is reversed but the widths are not: b keeps 170 and now starts at the left edge.
    ExpectRect(InParent(b), {-150, -50, 170, 100});
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    struct Case {
        GridLayoutGroup::Corner corner;
        Rect first, fifth;
    };
    const Case cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, {-165, 140, 100, 50}, {-55, 70, 100, 50}},
        {GridLayoutGroup::Corner::LowerRight, {55, 70, 100, 50}, {-55, 140, 100, 50}},
    };
    // A cell and its spacing take 110 across and 70 down. From the upper left the fifth cell is in
    // row 1, column 1, at (-165 + 110, 140 - 70). Starting at the lower right fills the same two
    // rows from the other end, so the first cell lands at (55, 70).
    for (const auto& c : cases) {
        auto* group = Box("grid", canvasObject, {350, 400});
        auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetPadding({10, 0, 10, 0});
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 20});
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(3);
        grid->SetStartCorner(c.corner);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i)
            cells.push_back(Box("cell" + std::to_string(i), group->gameObject(), {10, 10}));
        Frame();
        ExpectRect(InParent(cells[0]), c.first);
        ExpectRect(InParent(cells[4]), c.fifth);
        // Three columns need 10 + 3 * 100 + 2 * 10 = 330, and five cells make two rows, 10 + 2 *
        // 50 + 20 = 130 high.
        EXPECT_NEAR(grid->minWidth(), 330, 1e-3f);
        EXPECT_NEAR(grid->preferredHeight(), 130, 1e-3f);
        DestroyImmediate(group->gameObject());
    }
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTheContentAndChildActivationRelaysOut) {
    // Anchored along the parent's top edge with the pivot at its own top, so the content grows
    // downwards and its top stays at y 0.
    auto* content = Element("content", canvasObject, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(5);
    layout->SetChildForceExpandHeight(false);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    Child(content, "a", {-1, 100});
    auto* b = Child(content, "b", {-1, 50});
    auto* c = Child(content, "c", {-1, 30});
    Frame();
    // The three heights of 180 plus two gaps of 5.
    EXPECT_NEAR(content->rect().height, 190, 1e-3f);

    b->gameObject()->SetActive(false);
    Frame();
    // An inactive child gives up its height and its gap as well: 100 + 5 + 30.
    EXPECT_NEAR(content->rect().height, 135, 1e-3f);
    EXPECT_NEAR(InParent(c).YMax(), -105, 1e-3f) << "c moved up into b's place";

    Child(content, "d", {-1, 40});
    Frame();
    EXPECT_NEAR(content->rect().height, 180, 1e-3f);
}

TEST_F(LayoutTest, LabelsReportTheirTextSizeAndRebuildNowAppliesAtOnce) {
    auto* label = Box("label", canvasObject, {0, 40});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText("abc");
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    // Three characters at font size 10 measure 15, or 5 each, so the fourth brings the width to
    // 20.
    EXPECT_NEAR(label->rect().width, 15, 1e-3f);
    text->SetText("abcd");
    EXPECT_NEAR(label->rect().width, 15, 1e-3f) << "queued until the next update";
    // Runs the queued layout without waiting for a frame.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(label->rect().width, 20, 1e-3f);
}

}  // namespace
