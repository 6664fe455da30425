/*
 * Holds the curve mathematics and the unbent geometry for effects that bend text. A pass first
 * calls PrepareOriginals, which refreshes the copy and the horizontal extent together, and goes on
 * only if it answers true. Matrix then turns a position in that extent into a turn and a lift.
 */
#include "game/ui/text/curve_bend.h"

#include <cmath>

#include "engine/math/quaternion.h"

engine::AnimationCurve CurveBend::DefaultCurve() {
    return engine::AnimationCurve{{0, 0}, {0.25f, 2.0f}, {0.5f, 0}, {0.75f, 2.0f}, {1, 0}};
}

void CurveBend::HoldEnds(engine::AnimationCurve& curve) {
    curve.preWrapMode = engine::WrapMode::Once;
    curve.postWrapMode = engine::WrapMode::Once;
}

bool CurveBend::SecondKeyDiffers(const engine::AnimationCurve& remembered,
                                 const engine::AnimationCurve& current) {
    // Without a second key on both sides, only the number of keys can tell the curves apart.
    if (remembered.length() < 2 || current.length() < 2) return remembered.length() != current.length();
    return remembered[1].value != current[1].value;
}

engine::Matrix4x4 CurveBend::Matrix(const engine::AnimationCurve& curve, float curveScale, float fontFactor,
                                    float minX, float maxX, float midX) {
    float width = maxX - minX;
    // Needs maxX above minX. In a text from -100 to 100, a character at -50 gets x0 = 0.25, where
    // the default curve lifts it by 2 at factor and scale 1.
    float x0 = (midX - minX) / width;
    float x1 = x0 + 0.0001f;
    float y0 = fontFactor * curve.Evaluate(x0) * curveScale;
    float y1 = fontFactor * curve.Evaluate(x1) * curveScale;
    // The slope is taken between two points a ten-thousandth of the width apart.
    engine::Vector3 tangent{minX + x1 * width - midX, y1 - y0, 0};
    float angle = std::acos(tangent.Normalized().x) * 57.29578f;
    // The arc cosine loses the sign, so a downward slope is recovered here: 10 degrees down
    // becomes 350. A flat slope gives 360, which is no turn.
    if (engine::Vector3::Cross(engine::Vector3::Right(), tangent).z <= 0) angle = 360 - angle;
    return engine::Matrix4x4::TRS({0, y0, 0}, engine::Quaternion::Euler(0, 0, angle), engine::Vector3::One());
}

void CurveBend::TakeOriginals(const engine::TextInfo& info,
                              std::vector<std::vector<engine::Vector3>>& originals) {
    originals.resize(info.meshInfo.size());
    for (size_t m = 0; m < info.meshInfo.size(); ++m) originals[m] = info.meshInfo[m].vertices;
}

bool CurveBend::OriginalsFit(const engine::TextInfo& info,
                             const std::vector<std::vector<engine::Vector3>>& originals) {
    if (originals.size() != info.meshInfo.size()) return false;
    for (size_t m = 0; m < originals.size(); ++m)
        if (originals[m].size() != info.meshInfo[m].vertices.size()) return false;
    return true;
}

bool CurveBend::PrepareOriginals(const engine::TextInfo& info, const engine::Mesh& firstMesh, bool fresh,
                                 std::vector<std::vector<engine::Vector3>>& originals, float& minX,
                                 float& maxX) {
    if (fresh || !OriginalsFit(info, originals)) {
        TakeOriginals(info, originals);
        engine::Vector3 size = firstMesh.bounds.Size();
        if (size.x > 0 && size.y > 0) {
            minX = firstMesh.bounds.Min().x;
            maxX = firstMesh.bounds.Max().x;
        } else {
            // The empty extent is kept, so later passes also answer false until the geometry is
            // taken again.
            minX = maxX = 0;
        }
    }
    return maxX > minX;
}
