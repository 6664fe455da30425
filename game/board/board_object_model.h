#pragma once
#include "engine/anim/animation_event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/board/board_object_model_effects.h"
#include "game/core/global_enums.h"

class BoardObject;

// The root component of every board-object model: the effect hooks the behaviours play, the
// templates of the reward animations, and the relay of its colliders' contacts to its object.
// The ends of the intro, collide and destroy effects come back through OnIntroEffectEnd,
// OnCollideEffectEnd and OnDestroyEffectEnd, which the model's animations call by name.
class BoardObjectModel : public engine::Component, public engine::AnimationEventReceiver {
public:
    BoardObjectModel();

    engine::Ref<engine::GameObject> asset2DHolder;      // the flat (sprite) part
    engine::ObjectTemplate unbreakableRewardAnimation;  // carries a TokenPop
    engine::ObjectTemplate breakableRewardAnimation;    // carries a BreakableRewardAnimation
    engine::Ref<BoardObjectModelEffects> effects;
    EffectHook OnIntroEffect;
    EffectHook OnCollideEffect;
    EffectHook OnDestroyEffect;
    EffectHook OnSpawnEffect;
    EffectHook OnAddForceStartEffect;
    EffectHook OnAddForceEndEffect;
    engine::Ref<BoardObject> parentObject;

    virtual void OnTriggerEnterEvent(engine::Collider* other);
    virtual void OnTriggerStayEvent(engine::Collider* other);
    virtual void OnCollisionEnterEvent(const engine::Collision& collision);

    void OnIntroEffectEnd();
    void OnCollideEffectEnd();
    void OnDestroyEffectEnd();

    // The token pop of an unbreakable that paid tokens, under this model.
    void AddTokenPopComponent();
    // The reward popping out of a destroyed breakable, beside its object; none for NO_WIN or
    // without a template. A picture list too short for the type leaves the picture as it was.
    class BreakableRewardAnimation* CreateRewardAnimation(GlobalEnums::EndGameRewardType type);
};
