#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/ui/text_info.h"

// What the warp and the bulge share: the per-character turn and lift along a curve and the copy
// of the unbent geometry.
struct CurveBend {
    // The curve every warp and bulge starts with: a double hump over [0, 1].
    static engine::AnimationCurve DefaultCurve();
    // The end values hold outside [0, 1].
    static void HoldEnds(engine::AnimationCurve& curve);
    // The change test of the loop, which reads the second key only.
    static bool SecondKeyDiffers(const engine::AnimationCurve& remembered,
                                 const engine::AnimationCurve& current);
    // Turns a character about the middle of its baseline to follow the curve's slope at midX and
    // lifts it by the curve's height there; the text spans [minX, maxX].
    static engine::Matrix4x4 Matrix(const engine::AnimationCurve& curve, float curveScale, float fontFactor,
                                    float minX, float maxX, float midX);
    // Copies every material's positions.
    static void TakeOriginals(const engine::TextInfo& info,
                              std::vector<std::vector<engine::Vector3>>& originals);
    // For each visible character: pivot = the middle of its unbent baseline; bend(pivot) answers the
    // matrices of its bottom corners and of its top corners, which move the unbent corners about
    // the pivot.
    template <class F>
    static void BendCharacters(engine::TextInfo& info, int characterCount,
                               const std::vector<std::vector<engine::Vector3>>& originals, F&& bend) {
        int count = std::min(characterCount, static_cast<int>(info.characterInfo.size()));
        for (int i = 0; i < count; ++i) {
            const engine::TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
            auto material = static_cast<size_t>(c.materialReferenceIndex);
            if (!c.isVisible || material >= info.meshInfo.size() || material >= originals.size()) continue;
            std::vector<engine::Vector3>& vertices = info.meshInfo[material].vertices;
            const std::vector<engine::Vector3>& original = originals[material];
            auto vi = static_cast<size_t>(c.vertexIndex);
            if (vi + 3 >= vertices.size() || vi + 3 >= original.size()) continue;
            engine::Vector3 pivot{(original[vi].x + original[vi + 2].x) / 2, c.baseLine, 0};
            auto [bottom, top] = bend(pivot);
            for (size_t k = 0; k < 4; ++k) {
                const engine::Matrix4x4& m = (k == 0 || k == 3) ? bottom : top;
                vertices[vi + k] = m.MultiplyPoint3x4(original[vi + k] - pivot) + pivot;
            }
        }
    }
    // Takes the unbent geometry again when the label was regenerated (or the copy no longer fits)
    // and the text's horizontal extent with it; false when the text has no area to bend over.
    static bool PrepareOriginals(const engine::TextInfo& info, const engine::Mesh& firstMesh, bool fresh,
                                 std::vector<std::vector<engine::Vector3>>& originals, float& minX,
                                 float& maxX);
    // False when the copy no longer matches the geometry (another text, another material layout).
    static bool OriginalsFit(const engine::TextInfo& info,
                             const std::vector<std::vector<engine::Vector3>>& originals);
};
