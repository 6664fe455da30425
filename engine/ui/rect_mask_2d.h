#pragma once
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class GameObject;

// Clips its subtree to its rectangle: nothing outside it is seen or takes pointer events (up to the
// nearest canvas that overrides sorting, as masks do not reach across such a canvas).
class RectMask2D : public UIBehaviour {
public:
    // The rectangle in screen (canvas world) coordinates.
    Rect ScreenRect() const;

    // The intersection of every mask rectangle that clips the object; false when none clips it.
    static bool ClipRectOf(const GameObject* object, Rect& clip);
};

// A mask shaped by the graphic on its object; headless, it clips to the rectangle like RectMask2D.
class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
