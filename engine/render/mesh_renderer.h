#pragma once
#include "engine/render/renderer.h"

namespace engine {

// Draws a model. Headless there is no mesh: localBounds is the model's box in its own space, set
// by whoever builds the object.
class MeshRenderer : public Renderer {
public:
    Bounds localBounds;

    Bounds bounds() const override { return WorldBounds(localBounds); }
};

}  // namespace engine
