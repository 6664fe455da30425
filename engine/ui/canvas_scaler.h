#pragma once
#include "engine/math/vector2.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Sets the scale factor of the root canvas on its object.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                     // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};  // ScaleWithScreenSize
    // 0 matches the width, 1 the height, in between a logarithmic blend of the two.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The scale for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
