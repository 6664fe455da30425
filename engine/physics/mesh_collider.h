#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// The convex hull of a mesh's vertices (object space). Only convex use is supported: concave
// meshes collide as their hull. Without at least four vertices that span a volume it touches
// nothing.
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
