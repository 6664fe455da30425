#pragma once
namespace engine {

class ILayoutElement;
class RectTransform;

// Runs the layout passes of one layout root.
class LayoutRebuilder {
public:
    // Queues the layout that the rectangle takes part in: the outermost of the chain of layout
    // groups above it, or the rectangle itself when it has a layout controller.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Computes the layout of this root and everything it controls now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void Rebuild(RectTransform* root);
};

// Sizes as the layout reads them from the layout elements of a rectangle.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
    // The value of the highest-priority enabled element that sets it (the largest among equals).
    using Property = float (*)(const ILayoutElement&);
    static float GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue);
};

}  // namespace engine
