/*
 * Measures and places the children of a row or column. CalculateLayoutInputHorizontal collects the
 * children, then CalcAlongAxis folds their sizes into minimum, preferred and flexible totals for
 * an axis. SetChildrenAlongAxis shares out the group's actual size using that list and those
 * totals, so it must run after the axis is measured. Both passes read child sizes through
 * GetChildSizes, which keeps them consistent. Axis 0 is horizontal and 1 vertical throughout.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// One ignorer that is active and says yes is enough; disabled ones have no say.
bool IgnoresLayout(const RectTransform* rect) {
    for (const auto& role : rect->Roles())
        if (role.ignorer && role.component->isActiveAndEnabled() && role.ignorer->ignoreLayout()) return true;
    return false;
}
float ScaleOnAxis(const RectTransform* rect, int axis) {
    return axis == 0 ? rect->localScale().x : rect->localScale().y;
}
}  // namespace

void LayoutGroup::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
    if (auto* ui = UISystem::Current()) ui->RegisterLayoutGroup(this);
    // Taken on enabling, so the children already present do not later count as a change.
    childrenSignature_ = ChildrenSignature();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (auto* ui = UISystem::Current()) ui->UnregisterLayoutGroup(this);
    // SetDirty queues only while the group is active and enabled, so disabling calls the rebuilder
    // directly and does not depend on that state.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A nested group is sized by its parent's layout; reacting to that here would queue further
    // rebuilds for work the parent already drives.
    if (isRootLayoutGroup()) SetDirty();
}

// Looks at the immediate parent only: a plain rectangle between two groups makes the inner one a
// root as well.
bool LayoutGroup::isRootLayoutGroup() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    RectTransform* parent = p ? RectTransform::Of(p->transform()) : nullptr;
    if (!parent) return true;
    for (const auto& role : parent->Roles())
        if (role.group && role.component->isActiveAndEnabled()) return false;
    return true;
}

void LayoutGroup::SetDirty() {
    if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Multiplying after each XOR makes the order count, so adding, removing, reordering or toggling a
// child changes the result, barring a rare collision. Addresses are hashed, so the value means
// something only within one run.
uint64_t LayoutGroup::ChildrenSignature() const {
    uint64_t h = 1469598103934665603ull;
    for (auto& child : gameObject()->children()) {
        h = (h ^ reinterpret_cast<uintptr_t>(child.get())) * 1099511628211ull;
        h = (h ^ (child->activeSelf() ? 1u : 2u)) * 1099511628211ull;
    }
    return h;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Rebuilt on each horizontal pass and reused for the vertical one, so the horizontal pass must
    // come first. The pointers are not owned.
    rectChildren_.clear();
    for (auto& child : gameObject()->children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rect = RectTransform::Of(child->transform());
        if (!rect || IgnoresLayout(rect)) continue;
        rectChildren_.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

// TextAnchor lists three rows of three, so the remainder is the column and the quotient the row.
// MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, and 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// For a width of 200, padding of 10 on each side and 100 of content, the surplus is 80; centred,
// the start is 10 + 40 = 50. If the content is too large the surplus is negative, and centred or
// far-aligned content starts before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    float available = RectTransform::Get(rectTransform()->rect().Size(), axis);
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

// Turns a distance from the group's top-left corner into a pivot position. Vertical positions are
// negative because y points up while pos runs down: pos 10, size 40, pivot 0.5 and scale 1 give x
// = 30 or y = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor) {
    if (!child) return;
    Vector2 position = child->anchoredPosition();
    float size = RectTransform::Get(child->sizeDelta(), axis);
    float p = RectTransform::Get(child->pivot(), axis);
    RectTransform::Set(position, axis,
                       axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1.0f - p) * scaleFactor);
    child->SetPlacement(Vector2::Up(), Vector2::Up(), child->sizeDelta(), position);
}

// The size is stored unscaled; scaleFactor only affects how far the pivot lies from the child's
// edge.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                    float scaleFactor) {
    if (!child) return;
    Vector2 position = child->anchoredPosition();
    Vector2 sizeDelta = child->sizeDelta();
    RectTransform::Set(sizeDelta, axis, size);
    float p = RectTransform::Get(child->pivot(), axis);
    RectTransform::Set(position, axis,
                       axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1.0f - p) * scaleFactor);
    // Both anchors sit on one point, so sizeDelta is the child's actual size rather than a
    // difference from its parent's.
    child->SetPlacement(Vector2::Up(), Vector2::Up(), sizeDelta, position);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled can neither shrink nor grow, so its current size serves
    // as both minimum and preferred.
    if (!controlSize) {
        min = RectTransform::Get(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion guarantees a share of the spare space, even for a child that keeps its own
    // size.
    if (childForceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool childForceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True across the line of children: for a column on axis 0, for a row on axis 1.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        if (useScale) {
            float s = ScaleOnAxis(child, axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        // Across the line the largest child decides; along it the sizes add up.
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added spacing after each child, so the last one is taken back. Three children of 50
    // with spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty group has none to take
    // back.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis relies
    // on.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = RectTransform::Get(rectTransform()->rect().Size(), axis);
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool childForceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    float axisPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    size_t count = rectChildren_.size();
    if (alongOtherAxis) {
        float innerSize = size - axisPadding;
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
            float scaleFactor = useScale ? ScaleOnAxis(child, axis) : 1.0f;
            // With 180 inside the padding, a child with minimum 20 and preferred 100 gets 100, or
            // the full 180 if it is flexible.
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float startOffset = GetStartOffset(axis, required * scaleFactor);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, required, scaleFactor);
            } else {
                // The child keeps its size and is aligned inside its cell: 100 wide in a cell of
                // 180, centred, it moves by 40.
                float offsetInCell =
                    (required - RectTransform::Get(child->sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell, scaleFactor);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Spare space goes to flexible children by weight, or else the whole block is shifted by
        // the alignment. With 100 to spare and weights 1 and 3, the multiplier is 25 and they gain
        // 25 and 75. The padding is subtracted in the first case because GetStartOffset adds it
        // again.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - axisPadding);
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Between a total minimum of 100 and preferred of 200, a size of 150 gives 0.5, so each child
    // sits halfway between its own two sizes. Below the minimum it clamps to 0 and the children
    // overflow. Equal totals skip the division by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (size_t i = 0; i < count; ++i) {
        // Reversal changes only the order of placement; positions still run from the left or top.
        RectTransform* child = rectChildren_[reverseArrangement_ ? count - 1 - i : i];
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        float scaleFactor = useScale ? ScaleOnAxis(child, axis) : 1.0f;
        float childSize =
            Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scaleFactor);
        } else {
            float offsetInCell = (childSize - RectTransform::Get(child->sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scaleFactor);
        }
        // Advances by the space the child takes up after scaling, while childSize itself is
        // unscaled.
        pos += childSize * scaleFactor + spacing_;
    }
}

}  // namespace engine
