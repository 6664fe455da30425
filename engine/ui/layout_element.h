/*
 * Stores layout sizes, an ignore flag and a priority, and reports them through the layout
 * interfaces. The setters share one template that stores the value and queues a rebuild only when
 * it differs. Enabling and disabling queue one as well.
 */
#pragma once
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Sizes set by hand for the layout of an element; -1 leaves a size to the element's other
// components. It wins over them by its priority (1 by default).
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    // While this component is active and enabled, a true value makes a parent LayoutGroup leave
    // the element out of its child list.
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value) { Set(ignoreLayout_, value); }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value) { Set(minWidth_, value); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value) { Set(minHeight_, value); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value) { Set(preferredWidth_, value); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value) { Set(preferredHeight_, value); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value) { Set(flexibleWidth_, value); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value) { Set(flexibleHeight_, value); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value) { Set(layoutPriority_, value); }

    // The sizes are given rather than measured, so there is nothing to compute in either pass.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

protected:
    // Switching the component on or off can change the layout without any field changing, so the
    // setters alone would miss it.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    // The field is written before the rebuild is queued. T is deduced from both arguments, so they
    // must have exactly the same type.
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();

    bool ignoreLayout_ = false;
    // Zero is a size one can ask for, so unset needs a negative value.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    // One above the 0 that Image and LayoutGroup report.
    int layoutPriority_ = 1;
};

}  // namespace engine
