#include "engine/render/geometry_utility.h"

#include "engine/render/camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    float n = camera.nearClipPlane, f = camera.farClipPlane;
    auto at = [&](float x, float y, float z) { return camera.ViewportToWorldPoint({x, y, z}); };
    Vector3 inside = at(0.5f, 0.5f, (n + f) * 0.5f);
    // Each plane through three corners, turned so the middle of the volume is on its positive side.
    auto face = [&](Vector3 a, Vector3 b, Vector3 c) {
        Plane p(a, b, c);
        if (p.GetDistanceToPoint(inside) < 0) p = Plane(-p.normal, a);
        return p;
    };
    return {face(at(0, 0, n), at(0, 1, n), at(0, 0, f)),   // left
            face(at(1, 0, n), at(1, 1, n), at(1, 0, f)),   // right
            face(at(0, 0, n), at(1, 0, n), at(0, 0, f)),   // bottom
            face(at(0, 1, n), at(1, 1, n), at(0, 1, f)),   // top
            face(at(0, 0, n), at(1, 0, n), at(0, 1, n)),   // near
            face(at(0, 0, f), at(1, 0, f), at(0, 1, f))};  // far
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The corner furthest along the normal.
        Vector3 corner{bounds.center.x + (p.normal.x >= 0 ? bounds.extents.x : -bounds.extents.x),
                       bounds.center.y + (p.normal.y >= 0 ? bounds.extents.y : -bounds.extents.y),
                       bounds.center.z + (p.normal.z >= 0 ? bounds.extents.z : -bounds.extents.z)};
        if (p.GetDistanceToPoint(corner) < 0) return false;
    }
    return true;
}

}  // namespace engine
