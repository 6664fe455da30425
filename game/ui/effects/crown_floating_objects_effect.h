#pragma once
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/ui/effects/floating_object.h"

// One crown spawned on the board with an amount, which flies to the crowns counter or a score
// field when told to. Init, Spawn, StartMove, arrival; reused for the next crown.
class CrownFloatingObjectsEffect : public engine::Component {
public:
    engine::Ref<FloatingObject> floatingObject;
    // The spawn animations, chosen by index.
    std::vector<engine::UIEvent<>> spawnEvents;
    engine::Ref<engine::Text> amountText;
    engine::Vector3 startPos;
    engine::Ref<engine::Transform> targetTrans;
    engine::Vector2 startSize;
    engine::Vector2 targetSize;
    engine::UIEvent<> OnEffectDoneAction;
    engine::UIEvent<> OnTargetReachedAction;
    int crownsAmount = 0;
    // Subtracted from the start point when the flight starts.
    engine::Vector3 offset;

    void Init(engine::Vector3 newStartPos, engine::Transform* newTargetTrans,
              std::function<void()> newOnTargetReached, std::function<void()> newOnEffectDone,
              engine::Vector2 newStartSize, engine::Vector2 newTargetSize, int amount);
    void Spawn(int spawnType);
    void StartMove();
    float GetEffectDuration() const;
    void SetOffsetFromObject(const engine::Transform* obj);
    void OnEffectDone();

protected:
    void Awake() override;

private:
    void ArmCrown(engine::Vector3 start);

    engine::Ref<engine::Animator> animator;
};
