/*
 * Boxes the sprite in world space, or a point without one.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
    return sprite ? WorldBounds(sprite->bounds()) : Renderer::bounds();
}

}  // namespace engine
