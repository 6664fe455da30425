#pragma once
#include "engine/core/component.h"

namespace engine {

// Marks the object that hears the scene's sound (normally the main camera's). Sound itself is not
// played headless; what is asserted is whether it is there and enabled.
class AudioListener : public Component {};

}  // namespace engine
