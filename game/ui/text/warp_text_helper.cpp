/*
 * Each pass bends the characters from the kept unbent positions, so repeated passes do not add up.
 * The settings are remembered as copies, and the next comparison against them tells whether a new
 * pass is needed.
 */
#include "game/ui/text/warp_text_helper.h"

#include "game/ui/text/curve_bend.h"

WarpTextHelper::WarpTextHelper() : VertexCurve(CurveBend::DefaultCurve()) {}

engine::AnimationCurve WarpTextHelper::CopyAnimationCurve(const engine::AnimationCurve& curve) {
    return curve;
}

engine::AnimationCurve WarpTextHelper::DefaultCurve() {
    return CurveBend::DefaultCurve();
}

void WarpTextHelper::InitEffect() {
    CurveBend::HoldEnds(VertexCurve);
}

bool WarpTextHelper::SettingsChanged() const {
    return old_CurveScale != CurveScale || CurveBend::SecondKeyDiffers(old_curve, VertexCurve);
}

void WarpTextHelper::RememberSettings() {
    old_CurveScale = CurveScale;
    old_curve = CopyAnimationCurve(VertexCurve);
}

// Fresh geometry is asked for only after the null checks, so a pass that stops there does not take
// it.
void WarpTextHelper::WarpText() {
    engine::Text* text = label();
    const engine::Mesh* mesh = FirstMesh();
    if (!text || !textInfo || !mesh) return;
    if (!CurveBend::PrepareOriginals(*textInfo, *mesh, TakeFreshGeometry(), originalVertices, boundsMinX,
                                     boundsMaxX))
        return;
    // Size 36 with a base of 18 gives a factor of 2.
    float fontFactor = text->fontSize() / baseFontSize;
    CurveBend::BendCharacters(*textInfo, characterCount, originalVertices, [&](engine::Vector3 pivot) {
        engine::Matrix4x4 m =
            CurveBend::Matrix(VertexCurve, CurveScale, fontFactor, boundsMinX, boundsMaxX, pivot.x);
        return std::pair{m, m};
    });
    text->UpdateVertexData(engine::Text::Position);
}
