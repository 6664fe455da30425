#include "engine/ui/layout_rebuilder.h"

#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

template <class I>
bool HasEnabled(const RectTransform* rect) {
    for (auto& c : rect->gameObject()->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

template <class I>
bool HasAny(const RectTransform* rect) {
    for (auto& c : rect->gameObject()->components())
        if (dynamic_cast<I*>(c.get()) && !c->IsDestroyed()) return true;
    return false;
}

RectTransform* ChildRect(const RectTransform* rect, size_t i) {
    const auto& children = rect->gameObject()->children();
    return i < children.size() ? dynamic_cast<RectTransform*>(children[i]->transform()) : nullptr;
}

// Children first: a parent's inputs are computed from its children's.
void Calculate(RectTransform* rect, bool horizontal) {
    if (!rect || !rect->gameObject()) return;
    if (!HasEnabled<ILayoutElement>(rect) && !HasAny<ILayoutGroup>(rect)) return;
    for (size_t i = 0; i < rect->gameObject()->children().size(); ++i) Calculate(ChildRect(rect, i), horizontal);
    const auto& components = rect->gameObject()->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (!element || !c->isActiveAndEnabled()) continue;
        if (horizontal)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

void Control(RectTransform* rect, bool horizontal, bool selfControllers) {
    const auto& components = rect->gameObject()->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* controller = dynamic_cast<ILayoutController*>(c);
        if (!controller || !c->isActiveAndEnabled()) continue;
        if ((dynamic_cast<ILayoutSelfController*>(c) != nullptr) != selfControllers) continue;
        if (horizontal)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
    }
}

// Parents first: a parent sets its children's sizes before they lay out their own children.
void Control(RectTransform* rect, bool horizontal) {
    if (!rect || !rect->gameObject()) return;
    if (!HasEnabled<ILayoutController>(rect)) return;
    Control(rect, horizontal, true);
    Control(rect, horizontal, false);
    for (size_t i = 0; i < rect->gameObject()->children().size(); ++i) Control(ChildRect(rect, i), horizontal);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || rect->IsDestroyed()) return;
    UISystem* ui = UISystem::Current();
    if (!ui) return;
    RectTransform* root = rect;
    for (RectTransform* p = rect->parentRect(); p && HasEnabled<ILayoutGroup>(p); p = p->parentRect()) root = p;
    if (root == rect && !HasEnabled<ILayoutController>(rect)) return;
    ui->QueueLayoutRoot(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->gameObject() || !root->gameObject()->activeInHierarchy()) return;
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue) {
    if (!rect || !rect->gameObject()) return 0;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (auto& c : rect->gameObject()->components()) {
        auto* element = dynamic_cast<ILayoutElement*>(c.get());
        if (!element || !c->isActiveAndEnabled()) continue;
        int priority = element->layoutPriority();
        if (priority < maxPriority) continue;
        float v = property(*element);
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
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return Mathf::Max(GetMinSize(rect, 0),
                          GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
    return Mathf::Max(GetMinSize(rect, 1),
                      GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
