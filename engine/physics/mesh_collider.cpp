#include "engine/physics/mesh_collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/bullet_bridge.h"

namespace engine {

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    // Bullet rounds a hull by a margin outside its points; shrink the hull by that margin first so
    // the collider keeps the mesh's size.
    constexpr float kMargin = 0.04f;
    constexpr float kShrinkClamp = 0.1f;  // at most this share of the hull's smallest extent
    std::vector<float> coords;
    coords.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        Vector3 s = Vector3::Scale(v, scale);
        coords.insert(coords.end(), {s.x, s.y, s.z});
    }
    btConvexHullComputer hull;
    btScalar shrunk = -1;
    if (vertices_.size() >= 4)
        shrunk = hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(vertices_.size()), kMargin,
                              kShrinkClamp);
    if (shrunk < 0 || hull.vertices.size() < 4) return std::make_unique<btEmptyShape>();
    auto shape = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    shape->recalcLocalAabb();
    shape->setMargin(shrunk);
    return shape;
}

}  // namespace engine
