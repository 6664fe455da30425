/*
 * Gathers UI vertices and triangle indices in two growing arrays and copies them into a mesh on
 * request. Triangles refer to vertices by position, so a caller reads the current vertex count
 * first and offsets its indices by it. The mesh gets copies, so later changes here reach it only
 * through another fill. A helper reused for a second graphic must be cleared in between, or that
 * graphic also gets the first one's geometry.
 */
#pragma once
#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/ui/mesh.h"

namespace engine {

// One vertex of UI geometry.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
    Vector2 uv1;

    static UIVertex Simple() { return {}; }
};

// Builds the geometry of a graphic: vertices, then triangles by vertex index, then into a mesh.
class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) {
        UIVertex v;
        v.position = position;
        v.color = color;
        v.uv0 = uv0;
        vertices_.push_back(v);
    }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent) {
        // Follows the declaration order of UIVertex, where the tangent comes before the color, not
        // the order of the parameters.
        vertices_.push_back({position, normal, tangent, color, uv0, uv1});
    }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Four vertices (bottom-left, top-left, top-right, bottom-right) as two triangles.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
        // Taken before the vertices go in: with 8 already present the triangles are 8, 9, 10 and
        // 10, 11, 8.
        int start = currentVertCount();
        for (const auto& v : quad) vertices_.push_back(v);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    // A bad index throws std::out_of_range; a negative one turns into a huge size_t and is caught
    // the same way.
    void PopulateUIVertex(UIVertex& v, int i) const { v = vertices_.at(static_cast<size_t>(i)); }
    void SetUIVertex(const UIVertex& v, int i) { vertices_.at(static_cast<size_t>(i)) = v; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    // Replaces the mesh's contents (keeping its arrays' capacity) and recomputes its bounds.
    void FillMesh(Mesh& mesh) const {
        mesh.Clear();
        // Entry i of every array describes vertex i, which is why the indices can be copied
        // unchanged.
        for (const auto& v : vertices_) {
            mesh.vertices.push_back(v.position);
            mesh.colors32.push_back(v.color);
            mesh.uv.push_back(v.uv0);
            mesh.uv2.push_back(v.uv1);
            mesh.normals.push_back(v.normal);
            mesh.tangents.push_back(v.tangent);
        }
        mesh.triangles.assign(indices_.begin(), indices_.end());
        mesh.RecalculateBounds();
    }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
