/*
 * Gives each corner of a visible character the colour that the gradients have at that corner's
 * place in the first mesh's bounds. ColorText walks the characters and writes the colours,
 * GetColor mixes them, and the label is then told to upload its colours only.
 */
#include "game/ui/text/color_text_helper.h"

#include <algorithm>

engine::Color32 ColorTextHelper::GetColor(float x, float y) const {
    // With both gradients on, each contributes half; with neither, the corner becomes opaque
    // white.
    if (horizontal && vertical)
        return engine::Color32::Lerp(engine::Color32(horizontalGradient.Evaluate(x)),
                                     engine::Color32(verticalGradient.Evaluate(y)), 0.5f);
    if (horizontal) return engine::Color32(horizontalGradient.Evaluate(x));
    if (vertical) return engine::Color32(verticalGradient.Evaluate(y));
    return {255, 255, 255, 255};
}

void ColorTextHelper::ColorText() {
    engine::Text* text = label();
    const engine::Mesh* mesh = FirstMesh();
    // Both extents are divisors below, so a text without area is left alone.
    if (!text || !textInfo || !mesh || !HasArea(mesh->bounds)) return;
    TakeFreshGeometry();
    engine::Vector3 lo = mesh->bounds.Min(), size = mesh->bounds.Size();
    int count = std::min(characterCount, static_cast<int>(textInfo->characterInfo.size()));
    for (int i = 0; i < count; ++i) {
        const engine::TextCharacterInfo& c = textInfo->characterInfo[static_cast<size_t>(i)];
        auto material = static_cast<size_t>(c.materialReferenceIndex);
        if (!c.isVisible || material >= textInfo->meshInfo.size()) continue;
        engine::TextMeshInfo& meshInfo = textInfo->meshInfo[material];
        auto vi = static_cast<size_t>(c.vertexIndex);
        if (vi + 3 >= meshInfo.vertices.size() || vi + 3 >= meshInfo.colors32.size()) continue;
        for (size_t k = vi; k < vi + 4; ++k) {
            engine::Vector3 v = meshInfo.vertices[k];
            // With a left edge of 10 and a width of 200, a corner at x = 60 reads the horizontal
            // gradient at 0.25.
            meshInfo.colors32[k] = GetColor((v.x - lo.x) / size.x, (v.y - lo.y) / size.y);
        }
    }
    text->UpdateVertexData(engine::Text::Colors32);
}
