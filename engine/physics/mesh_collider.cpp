#include "engine/physics/mesh_collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cstring>

#include "engine/physics/bullet_bridge.h"

namespace engine {

namespace {

// A hull found for a set of scaled points: its corners and the margin it was shrunk by (negative:
// the points span no volume).
struct KnownHull {
    std::vector<float> coords;
    std::vector<float> corners;
    btScalar margin = -1;
};

// Hulls already found, newest last. A scene makes its colliders from a few meshes at a few scales
// (every die is the same die), and copying a hull costs far less than finding it again.
std::vector<KnownHull>& KnownHulls() {
    static std::vector<KnownHull> hulls;
    return hulls;
}
constexpr size_t kMaxKnownHulls = 64;

const KnownHull& HullOf(std::vector<float> coords) {
    auto& hulls = KnownHulls();
    for (const KnownHull& h : hulls)
        if (h.coords.size() == coords.size() &&
            std::memcmp(h.coords.data(), coords.data(), coords.size() * sizeof(float)) == 0)
            return h;
    // Bullet rounds a hull by a margin outside its points; shrink the hull by that margin first so
    // the collider keeps the mesh's size.
    constexpr float kMargin = 0.04f;
    constexpr float kShrinkClamp = 0.1f;  // at most this share of the hull's smallest extent
    KnownHull known;
    btConvexHullComputer hull;
    const int count = static_cast<int>(coords.size() / 3);
    if (count >= 4) known.margin = hull.compute(coords.data(), 3 * sizeof(float), count, kMargin, kShrinkClamp);
    if (known.margin >= 0 && hull.vertices.size() >= 4)
        for (int i = 0; i < hull.vertices.size(); ++i)
            known.corners.insert(known.corners.end(), {hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()});
    else
        known.margin = -1;
    known.coords = std::move(coords);
    if (hulls.size() == kMaxKnownHulls) hulls.erase(hulls.begin());
    hulls.push_back(std::move(known));
    return hulls.back();
}

}  // namespace

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    std::vector<float> coords;
    coords.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        Vector3 s = Vector3::Scale(v, scale);
        coords.insert(coords.end(), {s.x, s.y, s.z});
    }
    const KnownHull& hull = HullOf(std::move(coords));
    if (hull.margin < 0) return std::make_unique<btEmptyShape>();
    auto shape = std::make_unique<btConvexHullShape>();
    for (size_t i = 0; i + 2 < hull.corners.size(); i += 3)
        shape->addPoint(btVector3(hull.corners[i], hull.corners[i + 1], hull.corners[i + 2]), false);
    shape->recalcLocalAabb();
    shape->setMargin(hull.margin);
    return shape;
}

}  // namespace engine
