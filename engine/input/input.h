#pragma once
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace engine {

// Input as game code polls it, in the current frame (from the current app's event system).
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
};

}  // namespace engine
