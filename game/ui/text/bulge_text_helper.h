#pragma once
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "game/ui/text/text_helper.h"

// Bends the tops and the bottoms of a label's characters along two curves: a bulge or a pinch.
class BulgeTextHelper : public TextHelper {
public:
    BulgeTextHelper();

    engine::AnimationCurve TopVertexCurve;
    engine::AnimationCurve BottomVertexCurve;
    float CurveScale = 1;
    float baseFontSize = 18;

    // One pass of the effect.
    void BulgeText();
    // The turn and lift of the current character along one curve.
    engine::Matrix4x4 GetTransformMatrix(const engine::AnimationCurve& curve) const;
    static engine::AnimationCurve CopyAnimationCurve(const engine::AnimationCurve& curve) { return curve; }

protected:
    engine::Coroutine ChangeText() override { return RunPassLoop(); }
    void InitEffect() override;
    bool SettingsChanged() const override;
    void RememberSettings() override;
    void ApplyEffect() override { BulgeText(); }

private:
    std::vector<std::vector<engine::Vector3>> originalVertices;
    float old_CurveScale = 1;
    engine::AnimationCurve old_top_curve;
    engine::AnimationCurve old_bottom_curve;
    float boundsMinX = 0;
    float boundsMaxX = 0;
    // The pivot of the character being bent: the middle of its baseline.
    engine::Vector3 offsetToMidBaseline;
    float fontScale_ = 1;
};
