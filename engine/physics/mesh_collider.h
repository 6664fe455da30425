#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// The convex hull of a mesh's vertices (object space). Only convex use is supported: concave
// meshes collide as their hull. Without at least four vertices that span a volume it touches
// nothing. A hull is found once for each set of vertices and scale: colliders made alike (every
// die), and a collider shown again, copy it.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    std::vector<Vector3> vertices_;
};

}  // namespace engine
