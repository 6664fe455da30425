#pragma once
#include "engine/core/object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

// A child turned by 90 degrees that must fill its parent: it takes the parent's height as its width
// and the parent's width as its height, centred.
class RotationFitter : public engine::UIBehaviour, public engine::ILayoutSelfController {
public:
    void FitParent();
    void SetLayoutHorizontal() override { FitParent(); }
    void SetLayoutVertical() override { FitParent(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

private:
    engine::Ref<engine::RectTransform> rectTransform_;
};
