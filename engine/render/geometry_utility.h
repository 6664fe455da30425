#pragma once
#include <array>

#include "engine/math/bounds.h"
#include "engine/math/plane.h"

namespace engine {

class Camera;

// Tests against a camera's view volume.
class GeometryUtility {
public:
    // Left, right, bottom, top, near and far, with normals pointing into the volume.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // True when the box is inside or crosses the volume (conservative near its edges).
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
