#pragma once
#include "engine/core/component.h"

// Stacks the active children of its rectangle from its top edge downwards, without spacing.
class VerticalGroupLayoutBase : public engine::Component {
public:
    void DoLayout();
};
