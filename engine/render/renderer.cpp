/*
 * Computes world-space boxes for renderers from their object's transform.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

Bounds Renderer::bounds() const {
    Bounds b;
    if (const Transform* t = transform()) b.center = t->position();
    return b;
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
    const Transform* t = transform();
    if (!t) return local;
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 lo = local.Min(), hi = local.Max();
    Bounds world;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick x, y and z, so i = 5 is (hi.x, lo.y, hi.z). Rotation can make
        // any corner the extreme one.
        Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 p = m.MultiplyPoint3x4(corner);
        if (i == 0)
            world = Bounds(p, Vector3::Zero());
        else
            world.Encapsulate(p);
    }
    return world;
}

}  // namespace engine
