/*
 * Builds a mesh of layered, scaled copies of the label's glyph quads, using the label's font
 * texture. Changing the label or the rectangle marks vertices and material dirty, which leads to
 * OnPopulateMesh. That method clears the old mesh and adds each layer through AddQuad; without a
 * label it fills its own rectangle instead.
 */
#include "game/ui/text/text_shadow.h"

#include "engine/ui/rect_transform.h"

void TextShadow::SetText(engine::Text* value) {
    if (Text.Get() == value) return;
    Text = value;
    SetVerticesDirty();
    SetMaterialDirty();
}

std::shared_ptr<engine::Texture2D> TextShadow::mainTexture() const {
    engine::Text* label = Text.Get();
    if (!label) return nullptr;  // plain white
    auto material = label->fontSharedMaterial();
    return material ? material->mainTexture : nullptr;
}

void TextShadow::OnRectTransformDimensionsChange() {
    engine::Graphic::OnRectTransformDimensionsChange();
    SetVerticesDirty();
    SetMaterialDirty();
}

void TextShadow::AddQuad(engine::VertexHelper& vh, engine::Vector2 corner1, engine::Vector2 corner2,
                         engine::Vector2 uvCorner1, engine::Vector2 uvCorner2, engine::Color32 color) {
    AddQuad(vh, corner1, corner2, uvCorner1, uvCorner2, {color, color, color, color});
}

void TextShadow::AddQuad(engine::VertexHelper& vh, engine::Vector2 corner1, engine::Vector2 corner2,
                         engine::Vector2 uvCorner1, engine::Vector2 uvCorner2,
                         const std::array<engine::Color32, 4>& colors) {
    // A quad without area draws nothing and has no direction to face its normals along.
    if (corner1.x == corner2.x || corner1.y == corner2.y) return;
    engine::Vector2 centre = (corner1 + corner2) * 0.5f;
    // Index of this quad's first vertex; the triangles below count from it because earlier quads
    // share the mesh.
    int n = vh.currentVertCount();
    // The corners run around the quad, so 0 and 2 are opposite each other.
    const engine::Vector2 positions[4] = {
        {corner1.x, corner1.y}, {corner2.x, corner1.y}, {corner2.x, corner2.y}, {corner1.x, corner2.y}};
    const engine::Vector2 uvs[4] = {{uvCorner1.x, uvCorner1.y},
                                    {uvCorner2.x, uvCorner1.y},
                                    {uvCorner2.x, uvCorner2.y},
                                    {uvCorner1.x, uvCorner2.y}};
    for (int k = 0; k < 4; ++k) {
        // Normals lie in the plane and point from the centre out through each corner.
        engine::Vector2 direction = (positions[k] - centre).Normalized();
        vh.AddVert({positions[k].x, positions[k].y, 0}, colors[static_cast<size_t>(k)], uvs[k], {0, 0},
                   {direction.x, direction.y, 0}, {0, 0, 0, 0});
    }
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    vh.AddTriangle(n, n + 2, n + 1);
    vh.AddTriangle(n + 3, n + 2, n);
}

void TextShadow::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    engine::Text* label = Text.Get();
    if (!label) {
        engine::RectTransform* rt = rectTransform();
        engine::Rect r = rt ? rt->rect() : engine::Rect{};
        engine::Vector2 pivot = rt ? rt->pivot() : engine::Vector2{0.5f, 0.5f};
        // The rectangle is placed around the pivot: 200 by 100 with a pivot of (0.5, 0.5) runs
        // from (-100, -50) to (100, 50).
        engine::Vector2 corner1{-pivot.x * r.width, -pivot.y * r.height};
        AddQuad(vh, corner1, corner1 + engine::Vector2{r.width, r.height}, {0, 0}, {1, 1},
                engine::Color32(color()));
        return;
    }
    // A softness of 0 would divide the colour by zero.
    if (fadeSteps <= 0 || softness <= 0) return;
    const engine::Mesh& glyphs = label->mesh();
    engine::Color c = color();
    // Spreads the colour over the layers: softness 2 with 3 steps divides by 6, so an alpha of 0.6
    // becomes 0.1 per layer.
    float divisor = softness * static_cast<float>(fadeSteps);
    engine::Color32 layerColor(engine::Color{c.r / divisor, c.g / divisor, c.b / divisor, c.a / divisor});
    int count = glyphs.vertexCount();
    // Four vertices make a glyph; an incomplete group at the end is left out.
    for (int i = 0; i + 3 < count; i += 4) {
        auto at = static_cast<size_t>(i);
        engine::Vector2 a{glyphs.vertices[at].x, glyphs.vertices[at].y};
        engine::Vector2 c2{glyphs.vertices[at + 2].x, glyphs.vertices[at + 2].y};
        engine::Vector2 uvA = at < glyphs.uv.size() ? glyphs.uv[at] : engine::Vector2{0, 0};
        engine::Vector2 uvC = at + 2 < glyphs.uv.size() ? glyphs.uv[at + 2] : engine::Vector2{1, 1};
        // Points from the centre to the first corner. Corners (0, 0) and (10, 20) give a half of
        // (-5, -10) and a centre of (5, 10).
        engine::Vector2 half = (a - c2) / 2;
        engine::Vector2 centre = a - half;
        for (int j = 1; j <= fadeSteps; ++j) {
            // With 3 steps the layers reach one third, two thirds and the whole of the half
            // diagonal. A stretch of 1 puts the last layer exactly on the glyph's corners.
            engine::Vector2 e = half / static_cast<float>(fadeSteps) * static_cast<float>(j);
            engine::Vector2 corner1 = centre + engine::Vector2::Scale(e, bottomLeftStretch);
            engine::Vector2 corner2 = centre - engine::Vector2::Scale(e, topRightStretch);
            // Every layer maps the whole glyph's texture area, so a smaller quad shows a smaller
            // glyph.
            AddQuad(vh, corner1, corner2, uvA, uvC, layerColor);
        }
    }
}
