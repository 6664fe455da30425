#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/board/board_object.h"

class BoardObjectBehaviourDynamicMoving;

// A door placed with the world scene, with a blinking switch: a die touching it switches it off
// and starts both door movements (which start disabled). There is no way back.
class DoorObject : public BoardObject {
public:
    enum class DoorState { Closed = 0, Moving = 1 };

    float blinkTime = 0.5f;
    engine::Ref<engine::SpriteRenderer> switchRenderer;
    std::shared_ptr<engine::Sprite> switchOnSprite;
    std::shared_ptr<engine::Sprite> switchOffSprite;
    engine::Ref<BoardObjectBehaviourDynamicMoving> door2DMovingBehaviour;
    engine::Ref<BoardObjectBehaviourDynamicMoving> door3DMovingBehaviour;
    engine::Ref<BoardObjectModel> staticModel;
    engine::Ref<engine::GameObject> switchGlow;  // shown by a tutorial hint
    bool switchOn = true;
    DoorState state = DoorState::Closed;

    // Raises no object event: the door itself reacts.
    void OnTriggerEnterEvent(engine::Collider* other) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Coroutine Blink();
    void ShowSwitch();
    void StartBlinking();

    uint64_t blinking_ = 0;
    bool switchedOff_ = false;  // the player has seen the switch go off
};
