#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

// A UI picture. The UI object model grows around it; for now it holds what game code sets.
class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool preserveAspect = false;
};

}  // namespace engine
