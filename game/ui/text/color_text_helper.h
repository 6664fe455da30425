#pragma once
#include "engine/anim/gradient.h"
#include "engine/math/color.h"
#include "game/ui/text/text_helper.h"

// Paints the corners of a label's characters from a horizontal and a vertical colour gradient.
class ColorTextHelper : public TextHelper {
public:
    bool horizontal = false;
    // By position from left to right.
    engine::Gradient horizontalGradient;
    bool vertical = false;
    // By position from bottom to top.
    engine::Gradient verticalGradient;

    // One pass of the effect.
    void ColorText();
    // The colour at a position relative to the text's bounds.
    engine::Color32 GetColor(float x, float y) const;

protected:
    engine::Coroutine ChangeText() override { return RunPassLoop(); }
    void ApplyEffect() override { ColorText(); }
};
