#pragma once
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

// One flying icon: after its delay it moves at a fixed speed straight to its target (resizing on
// the way when told a size), hides on arrival and runs its arrival actions once.
class FloatingObject : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    // Canvas units per second.
    float moveSpeed = 1000;
    float scaleSpeed = 1000;
    bool moving = false;
    float moveStartDelay = 0;
    engine::Vector3 targetPos;
    // (0, 0) keeps the size.
    engine::Vector2 targetSize;
    engine::UIEvent<> OnTargetReached;
    float currentTimer = 0;

    // Arms the icon at a start point; it starts when its effect sets moving.
    void SetItem(engine::Vector3 newStartPos, engine::Vector3 newTargetPos, float newMoveStartDelay,
                 const std::shared_ptr<engine::Sprite>& newIconSprite, engine::Vector2 newStartSize,
                 engine::Vector2 newTargetSize);
    void AddOnTargetReachedAction(std::function<void()> action);
    float GetMovementDuration(engine::Vector3 start, engine::Vector3 target, float delay) const;

    engine::RectTransform* rect() const { return rt.Get(); }

protected:
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rt;
};
