#pragma once
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/math/vector3.h"
#include "game/ui/text/text_helper.h"

// Bends a label's line of characters along a curve: each character is lifted by the curve's height
// at its place along the text's width and turned to follow the curve's slope.
class WarpTextHelper : public TextHelper {
public:
    WarpTextHelper();

    engine::AnimationCurve VertexCurve;
    float CurveScale = 1;
    // The font size at which the curve applies unscaled.
    float baseFontSize = 18;

    // One pass of the effect.
    void WarpText();
    static engine::AnimationCurve CopyAnimationCurve(const engine::AnimationCurve& curve);
    // The curve every warp starts with.
    static engine::AnimationCurve DefaultCurve();

protected:
    engine::Coroutine ChangeText() override { return RunPassLoop(); }
    void InitEffect() override;
    bool SettingsChanged() const override;
    void RememberSettings() override;
    void ApplyEffect() override { WarpText(); }

private:
    // Positions before any bending, per material; taken again whenever the label is regenerated.
    std::vector<std::vector<engine::Vector3>> originalVertices;
    float old_CurveScale = 1;
    engine::AnimationCurve old_curve;
    float boundsMinX = 0;
    float boundsMaxX = 0;
};
