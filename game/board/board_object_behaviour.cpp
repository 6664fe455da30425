#include "game/board/board_object_behaviour.h"

#include "game/board/board_object.h"

void BoardObjectBehaviour::SetParentObject(BoardObject* parent) {
    if (parentObject_.Get() != parent) Unsubscribe();
    parentObject_ = parent;
    Subscribe();
}

void BoardObjectBehaviour::OnEnable() {
    Subscribe();
}

void BoardObjectBehaviour::OnDisable() {
    Unsubscribe();
}

void BoardObjectBehaviour::Subscribe() {
    BoardObject* parent = parentObject_.Get();
    if (!parent || subscribedTo_) return;
    subscribedTo_ = parent;
    SubscribeToParent(*parent);
}

void BoardObjectBehaviour::Unsubscribe() {
    if (BoardObject* old = subscribedTo_.Get()) UnsubscribeFromParent(*old);
    subscribedTo_.Reset();
}
