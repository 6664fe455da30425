#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/image.h"

// The aim of the tutorial's throws: an indicator that points at one target of the board and turns
// green while the drag points at a target within 5 degrees. Targets and the helper are compared in
// the UI canvas's own coordinates, so the aim holds for any canvas scale and camera.
class RollButtonRestrictDirectionHelper : public engine::Component {
public:
    static constexpr float kMaxAngleDegrees = 5.0f;

    engine::Ref<engine::GameObject> restrictDirectionHolder;
    std::vector<engine::Ref<engine::Image>> restrictDirectionImages;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<engine::Vector3> targetsPos;  // canvas-local positions of the targets
    int currentTargetIndex = -1;

    int LastTargetIndex() const { return lastTargetIndex; }

    void SetTargets(const std::vector<engine::Ref<engine::GameObject>>& newTargets);
    void ShowDirectionIndicator(bool show);
    void UpdateDirectionIndicator(engine::Vector2 input);
    void UpdateDirectionIndicatorRotation();
    void UpdateDirectionIndicatorColor(bool valid);
    bool IsDirectionValid(engine::Vector2 input);
    // Degrees (-180 to 180) from the direction to target k to the input (x, 0, y).
    float GetTargetDirectionAngle(int targetIndex, engine::Vector3 input) const;
    float GetCurrentTargetDirectionAngle(engine::Vector3 input) const {
        return GetTargetDirectionAngle(currentTargetIndex, input);
    }

private:
    // The helper's own position in the canvas's coordinates.
    engine::Vector3 OwnCanvasPosition() const;

    int lastTargetIndex = -1;
};
