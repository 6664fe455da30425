#pragma once
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// Geometry as a renderer takes it: per-vertex arrays of equal length and a triangle list.
// Clearing keeps the arrays' capacity, so rebuilding a mesh of the same size allocates nothing.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color32> colors32;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<int> triangles;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear() {
        vertices.clear();
        colors32.clear();
        uv.clear();
        uv2.clear();
        normals.clear();
        tangents.clear();
        triangles.clear();
        bounds = Bounds();
    }
    // The box around every vertex (empty at the origin without vertices).
    void RecalculateBounds() {
        if (vertices.empty()) {
            bounds = Bounds();
            return;
        }
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const auto& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds.SetMinMax(lo, hi);
    }
};

}  // namespace engine
