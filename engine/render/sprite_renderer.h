#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

// Draws a sprite in the scene. Headless: the state is what tests and game code read back.
class Renderer : public Component {
public:
    std::shared_ptr<Material> material;
    bool rendererEnabled = true;
};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
};

}  // namespace engine
