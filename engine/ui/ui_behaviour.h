#pragma once
#include "engine/core/component.h"

namespace engine {

class RectTransform;

// Base of UI components: the rect transform of their object tells them when its rectangle changed.
class UIBehaviour : public Component {
public:
    // The object's rect transform, or none while the object still has a plain transform.
    RectTransform* rectTransform() const;
    bool IsActive() const { return isActiveAndEnabled(); }

protected:
    friend class RectTransform;
    // The size, pivot or position of the object's rectangle within its parent changed.
    virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace engine
