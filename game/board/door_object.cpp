#include "game/board/door_object.h"

#include "game/board/board_object_behaviour.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_model.h"

void DoorObject::Awake() {
    state = DoorState::Closed;
    switchOn = true;
    ShowSwitch();
    boardObjectModel = staticModel;
    if (BoardObjectModel* model = staticModel.Get()) model->parentObject = this;
    // The movements belong to the door: they register with its board and find their targets there.
    for (auto* mover : {door2DMovingBehaviour.Get(), door3DMovingBehaviour.Get()}) {
        if (!mover) continue;
        mover->SetParentObject(this);
        if (mover->behaviourData) mover->SetData(*mover->behaviourData);
    }
}

void DoorObject::OnEnable() {
    StartBlinking();
}

void DoorObject::StartBlinking() {
    // The coroutine ends when the object is hidden; showing it again starts it anew.
    if (!switchedOff_ && isActiveAndEnabled()) blinking_ = StartCoroutine(Blink());
}

engine::Coroutine DoorObject::Blink() {
    while (!switchedOff_) {
        co_await engine::WaitForSeconds(blinkTime);
        if (switchedOff_) break;
        switchOn = !switchOn;
        ShowSwitch();
    }
}

void DoorObject::ShowSwitch() {
    if (engine::SpriteRenderer* renderer = switchRenderer.Get())
        renderer->sprite = switchOn ? switchOnSprite : switchOffSprite;
}

void DoorObject::OnTriggerEnterEvent(engine::Collider* other) {
    if (!BoardObjectBehaviour::HasTag(other, "Dice")) return;
    if (state == DoorState::Closed) {
        // The movement is part of the throw: it starts in the simulation as well.
        state = DoorState::Moving;
        if (auto* door2D = door2DMovingBehaviour.Get()) door2D->SetEnabled(true);
        if (auto* door3D = door3DMovingBehaviour.Get()) door3D->SetEnabled(true);
    }
    // What the player sees of it waits for live play or the replay of the touch.
    if (!switchedOff_ && BoardObjectBehaviourDynamic::IsLive()) {
        switchedOff_ = true;
        if (blinking_) StopCoroutine(blinking_);
        blinking_ = 0;
        switchOn = false;
        ShowSwitch();
    }
}
