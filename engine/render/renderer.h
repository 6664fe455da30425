#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material_property_block.h"
#include "engine/render/texture.h"

namespace engine {

// Something drawn in the scene. Headless: the state is what tests and game code read back.
class Renderer : public Component {
public:
    std::shared_ptr<Material> material;
    bool rendererEnabled = true;
    // Draw order among 2D renderers: by sorting layer, then by order within it.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Overrides drawn in place of the material's values; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Copies the overrides into block (an empty block when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // The world-space box around what it draws; a point box at the object's position when it
    // draws nothing.
    virtual Bounds bounds() const;

protected:
    // The world box around a local box carried through the object's transform.
    Bounds WorldBounds(const Bounds& local) const;

private:
    MaterialPropertyBlock block_;
};

}  // namespace engine
