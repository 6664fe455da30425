/*
 * Bends each visible character between two curves: its bottom corners follow one, its top corners
 * the other. The base class's loop runs InitEffect once, remembers the settings before each pass
 * and then calls BulgeText. A pass bends from the kept unbent copy, so repeated passes do not add
 * up.
 */
#include "game/ui/text/bulge_text_helper.h"

#include "game/ui/text/curve_bend.h"

BulgeTextHelper::BulgeTextHelper()
    : TopVertexCurve(CurveBend::DefaultCurve()), BottomVertexCurve(CurveBend::DefaultCurve()) {}

void BulgeTextHelper::InitEffect() {
    CurveBend::HoldEnds(TopVertexCurve);
    CurveBend::HoldEnds(BottomVertexCurve);
}

bool BulgeTextHelper::SettingsChanged() const {
    return old_CurveScale != CurveScale || CurveBend::SecondKeyDiffers(old_top_curve, TopVertexCurve) ||
           CurveBend::SecondKeyDiffers(old_bottom_curve, BottomVertexCurve);
}

void BulgeTextHelper::RememberSettings() {
    old_CurveScale = CurveScale;
    old_top_curve = CopyAnimationCurve(TopVertexCurve);
    old_bottom_curve = CopyAnimationCurve(BottomVertexCurve);
}

engine::Matrix4x4 BulgeTextHelper::GetTransformMatrix(const engine::AnimationCurve& curve) const {
    return CurveBend::Matrix(curve, CurveScale, fontScale_, boundsMinX, boundsMaxX, offsetToMidBaseline.x);
}

void BulgeTextHelper::BulgeText() {
    engine::Text* text = label();
    const engine::Mesh* mesh = FirstMesh();
    if (!text || !textInfo || !mesh) return;
    // The fresh flag is taken only here, after the early return, so it survives a pass that finds
    // no mesh.
    if (!CurveBend::PrepareOriginals(*textInfo, *mesh, TakeFreshGeometry(), originalVertices, boundsMinX,
                                     boundsMaxX))
        return;
    // The lift grows with the font: size 36 over a base of 18 doubles it.
    fontScale_ = text->fontSize() / baseFontSize;
    CurveBend::BendCharacters(*textInfo, characterCount, originalVertices, [&](engine::Vector3 pivot) {
        // GetTransformMatrix reads the pivot from this field, so it must be set before both calls.
        offsetToMidBaseline = pivot;
        return std::pair{GetTransformMatrix(BottomVertexCurve), GetTransformMatrix(TopVertexCurve)};
    });
    text->UpdateVertexData(engine::Text::Position);
}
