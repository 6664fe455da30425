/*
 * Checks whether a drag points at one of a list of targets and shows the result with a rotating,
 * coloured indicator. SetTargets must run first, as it stores the target positions that the angle
 * checks read. On each drag, UpdateDirectionIndicator tests the input, which may switch
 * currentTargetIndex, then turns the indicator if the target changed and recolours it.
 */
#include "game/gameplay/roll_button_restrict_direction_helper.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/core/utils.h"
#include "game/ui/ui_manager.h"

namespace {

engine::GameObject* UICanvasObject() {
    auto* ui = UIManager::Instance();
    return ui ? ui->uiCanvas() : nullptr;
}

}  // namespace

// Positions are taken once, at this call, so targets that move later need another call. Without
// targets or a UI canvas the position list stays empty and no direction is valid.
void RollButtonRestrictDirectionHelper::SetTargets(const std::vector<engine::Ref<engine::GameObject>>& newTargets) {
    targets = newTargets;
    targetsPos.clear();
    engine::GameObject* canvasObject = UICanvasObject();
    if (targets.empty() || !canvasObject) return;
    auto* canvas = canvasObject->GetComponent<engine::Canvas>();
    for (auto& ref : targets) {
        engine::GameObject* target = ref.Get();
        // A missing target still gets an entry, which keeps the indices of targetsPos in step with
        // targets.
        engine::Vector3 onCanvas =
            target ? Utils::WorldToUISpace(canvas, target->transform()->position()) : engine::Vector3::Zero();
        targetsPos.push_back(canvasObject->transform()->InverseTransformPoint(onCanvas));
    }
    currentTargetIndex = 0;
}

engine::Vector3 RollButtonRestrictDirectionHelper::OwnCanvasPosition() const {
    engine::GameObject* canvasObject = UICanvasObject();
    const engine::Vector3 world = transform()->position();
    return canvasObject ? canvasObject->transform()->InverseTransformPoint(world) : world;
}

float RollButtonRestrictDirectionHelper::GetTargetDirectionAngle(int targetIndex, engine::Vector3 input) const {
    // The 0 for a bad index would read as perfect aim, so a caller has to rule that case out
    // first, as IsDirectionValid does.
    if (targetIndex < 0 || targetsPos.empty() || targetIndex >= static_cast<int>(targetsPos.size())) return 0;
    const engine::Vector3 own = OwnCanvasPosition();
    const engine::Vector3& target = targetsPos[static_cast<size_t>(targetIndex)];
    // The canvas's x and y are the throw's x and z.
    return engine::Vector3::SignedAngle({target.x - own.x, 0, target.y - own.y}, input, {0, 1, 0});
}

// The first target within the limit wins, so with overlapping targets the lower index is chosen.
// The limit is exclusive: 4.9 degrees passes, 5 does not. On failure currentTargetIndex is left
// alone and the indicator keeps pointing at the previous target.
bool RollButtonRestrictDirectionHelper::IsDirectionValid(engine::Vector2 input) {
    if (input.SqrMagnitude() < 1e-10f || targetsPos.empty()) return false;
    for (int k = 0; k < static_cast<int>(targetsPos.size()); ++k) {
        if (std::fabs(GetTargetDirectionAngle(k, {input.x, 0, input.y})) < kMaxAngleDegrees) {
            currentTargetIndex = k;
            return true;
        }
    }
    return false;
}

void RollButtonRestrictDirectionHelper::ShowDirectionIndicator(bool show) {
    if (!restrictDirectionHolder) return;
    for (auto& ref : restrictDirectionImages)
        if (auto* image = ref.Get()) image->gameObject()->SetActive(show);
    currentTargetIndex = show ? 0 : -1;
    if (show) lastTargetIndex = -1;
    UpdateDirectionIndicatorRotation();
    UpdateDirectionIndicatorColor(false);
}

void RollButtonRestrictDirectionHelper::UpdateDirectionIndicatorRotation() {
    auto* holder = restrictDirectionHolder.Get();
    if (!holder) return;
    // No current target means the indicator is hidden or unset, so it goes back to its neutral
    // rotation.
    if (currentTargetIndex < 0) {
        holder->transform()->SetLocalEulerAngles({0, 0, 0});
        return;
    }
    // The input (0, 0, 1) is straight up on the canvas, so the result is the turn between up and
    // the target: a target 100 right and 100 above gives 45 degrees in size.
    holder->transform()->SetLocalEulerAngles({0, 0, GetTargetDirectionAngle(currentTargetIndex, {0, 0, 1})});
    lastTargetIndex = currentTargetIndex;
}

void RollButtonRestrictDirectionHelper::UpdateDirectionIndicator(engine::Vector2 input) {
    // Has to run before the comparison below, because it may move currentTargetIndex.
    const bool valid = IsDirectionValid(input);
    if (currentTargetIndex != lastTargetIndex) UpdateDirectionIndicatorRotation();
    UpdateDirectionIndicatorColor(valid);
}

void RollButtonRestrictDirectionHelper::UpdateDirectionIndicatorColor(bool valid) {
    const engine::Color color = valid ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
    for (auto& ref : restrictDirectionImages)
        if (auto* image = ref.Get()) image->SetColor(color);
}
