#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

// Shows an element's content only while the element's rectangle is on the screen, so elements
// scrolled out of view draw nothing.
class ShowUIWhenIsVisible : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;         // shown or hidden
    engine::Ref<engine::RectTransform> rectTransform;  // tested; none: the object's own rectangle

    // Shows the content exactly when at least one corner of the rectangle lies on the screen (seen
    // from the main camera).
    void UpdateNow();
};
