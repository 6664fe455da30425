#pragma once
#include <memory>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

// Draws a sprite in the scene, tinted by color.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();

    // The sprite's box (Sprite::bounds) through the object's transform.
    Bounds bounds() const override;
};

}  // namespace engine
