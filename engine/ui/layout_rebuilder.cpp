/*
 * Computes UI layout in alternating passes over a tree of rectangles: elements report their inputs
 * from the leaves up, then controllers set sizes from the root down, horizontally first and
 * vertically second. MarkLayoutForRebuild finds the root of a change and queues it on the
 * UISystem, while Rebuild runs the passes on a given root at once. Both walks find components
 * through RectTransform::Roles and leave out inactive or disabled ones. LayoutUtility gives the
 * resolved min, preferred and flexible sizes, combining the elements of one object by priority.
 */
#include "engine/ui/layout_rebuilder.h"

#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

bool HasEnabledElement(const RectTransform* rect) {
    for (const auto& role : rect->Roles())
        if (role.element && role.component->isActiveAndEnabled()) return true;
    return false;
}

bool HasEnabledController(const RectTransform* rect) {
    for (const auto& role : rect->Roles())
        if (role.controller && role.component->isActiveAndEnabled()) return true;
    return false;
}

bool HasEnabledGroup(const RectTransform* rect) {
    for (const auto& role : rect->Roles())
        if (role.group && role.component->isActiveAndEnabled()) return true;
    return false;
}

// Counts disabled groups too, unlike HasEnabledGroup, so Calculate still descends through an
// object whose group is switched off. Only destroyed components are left out.
bool HasAnyGroup(const RectTransform* rect) {
    for (const auto& role : rect->Roles())
        if (role.group && !role.component->IsDestroyed()) return true;
    return false;
}

RectTransform* ChildRect(const RectTransform* rect, size_t i) {
    const auto& children = rect->gameObject()->children();
    return i < children.size() ? RectTransform::Of(children[i]->transform()) : nullptr;
}

// Children first: a parent's inputs are computed from its children's.
void Calculate(RectTransform* rect, bool horizontal) {
    if (!rect || !rect->gameObject()) return;
    // An object with neither an enabled element nor a group ends the walk, so elements below it
    // are not asked for inputs here.
    if (!HasEnabledElement(rect) && !HasAnyGroup(rect)) return;
    for (size_t i = 0; i < rect->gameObject()->children().size(); ++i)
        Calculate(ChildRect(rect, i), horizontal);
    const auto& roles = rect->Roles();
    // Walks by index because an element's callback may change the components, and the next Roles
    // call then refills this same vector, which would invalidate iterators.
    for (size_t i = 0; i < roles.size(); ++i) {
        ILayoutElement* element = roles[i].element;
        if (!element || !roles[i].component->isActiveAndEnabled()) continue;
        if (horizontal)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

// Runs one kind of controller on a single object; the two-argument overload calls it twice to
// order the kinds.
void Control(RectTransform* rect, bool horizontal, bool selfControllers) {
    const auto& roles = rect->Roles();
    for (size_t i = 0; i < roles.size(); ++i) {
        ILayoutController* controller = roles[i].controller;
        if (!controller || !roles[i].component->isActiveAndEnabled() ||
            roles[i].selfController != selfControllers)
            continue;
        if (horizontal)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
    }
}

// Parents first: a parent sets its children's sizes before they lay out their own children.
void Control(RectTransform* rect, bool horizontal) {
    if (!rect || !rect->gameObject()) return;
    // Descent stops at the first object without an enabled controller, so a controller nested
    // below a plain object needs its own rebuild.
    if (!HasEnabledController(rect)) return;
    // Self controllers go first so that the object's own size is settled before its groups divide
    // that size among the children.
    Control(rect, horizontal, true);
    Control(rect, horizontal, false);
    for (size_t i = 0; i < rect->gameObject()->children().size(); ++i)
        Control(ChildRect(rect, i), horizontal);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || rect->IsDestroyed()) return;
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    RectTransform* root = rect;
    // Climbs only while each direct parent has an enabled group. With groups on A and B in A > B >
    // C, marking C queues A; if B has no group, the climb ends at once and root stays C.
    for (RectTransform* p = rect->parentRect(); p && HasEnabledGroup(p); p = p->parentRect()) root = p;
    // Without a group above and without its own controller, the rectangle has nothing to lay out.
    if (root == rect && !HasEnabledController(rect)) return;
    ui->QueueLayoutRoot(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    Rebuild(root);
}

// The order of the four passes matters: heights may depend on widths, as with wrapped text, so the
// vertical inputs are read only after the horizontal sizes are set.
void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->gameObject() || !root->gameObject()->activeInHierarchy()) return;
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

// Without a rectangle or object the result is 0, whatever defaultValue is.
float LayoutUtility::GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue) {
    if (!rect || !rect->gameObject()) return 0;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& role : rect->Roles()) {
        ILayoutElement* element = role.element;
        if (!element || !role.component->isActiveAndEnabled()) continue;
        int priority = element->layoutPriority();
        if (priority < maxPriority) continue;
        float v = property(*element);
        // An unset value is skipped before maxPriority is raised, so lower priorities stay in
        // play. Values 50 at priority 0, -1 at priority 2 and 30 and 40 at priority 1 give 40.
        if (v < 0) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

// The preferred size is never below the minimum: a minimum of 80 with a preferred 50 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return Mathf::Max(GetMinSize(rect, 0),
                          GetLayoutProperty(
                              rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
    return Mathf::Max(GetMinSize(rect, 1),
                      GetLayoutProperty(
                          rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
