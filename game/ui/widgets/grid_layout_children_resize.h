#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

// Sizes the cells of a grid with a fixed column or row count to fill the grid, keeping the cells'
// aspect, each time it is shown.
class GridLayoutChildrenResize : public engine::Component {
public:
    engine::Ref<engine::RectTransform> gridRectTransform;
    engine::Ref<engine::GridLayoutGroup> gridLayout;

protected:
    void Awake() override;
    void OnEnable() override;
};
