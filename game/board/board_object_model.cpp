/*
 * Passes what happens to the visible model on to the board object that owns it, and builds the
 * reward animations shown for it. Physics contacts and the ends of animations arrive here and are
 * handed to parentObject, or dropped when there is none. The behaviours subscribe to the board
 * object's actions, so this relay is how contacts reach them.
 */
#include "game/board/board_object_model.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/board/board_object.h"
#include "game/board/breakable_reward_animation.h"
#include "game/board/token_pop.h"

// The strings are the event names the animation clips must use; renaming one here without the
// clips breaks the link, and the matching end handler is no longer called.
BoardObjectModel::BoardObjectModel() {
    AddAnimationEvent("OnIntroEffectEnd", &BoardObjectModel::OnIntroEffectEnd);
    AddAnimationEvent("OnCollideEffectEnd", &BoardObjectModel::OnCollideEffectEnd);
    AddAnimationEvent("OnDestroyEffectEnd", &BoardObjectModel::OnDestroyEffectEnd);
}

void BoardObjectModel::OnTriggerEnterEvent(engine::Collider* other) {
    if (BoardObject* parent = parentObject.Get()) parent->OnTriggerEnterEvent(other);
}

void BoardObjectModel::OnTriggerStayEvent(engine::Collider* other) {
    if (BoardObject* parent = parentObject.Get()) parent->OnTriggerStayEvent(other);
}

void BoardObjectModel::OnCollisionEnterEvent(const engine::Collision& collision) {
    if (BoardObject* parent = parentObject.Get()) parent->OnCollisionEnterEvent(collision);
}

void BoardObjectModel::OnIntroEffectEnd() {
    if (BoardObject* parent = parentObject.Get()) parent->OnIntroEffectEnd();
}

void BoardObjectModel::OnCollideEffectEnd() {
    if (BoardObject* parent = parentObject.Get()) parent->OnCollideEffectEnd();
}

void BoardObjectModel::OnDestroyEffectEnd() {
    if (BoardObject* parent = parentObject.Get()) parent->OnDestroyEffectEnd();
}

// Without an unbreakableRewardAnimation the model simply gets no pop. The copy sits under this
// model and is given the picture holder as the object to animate.
void BoardObjectModel::AddTokenPopComponent() {
    if (!unbreakableRewardAnimation) return;
    engine::GameObject* copy = engine::Instantiate(unbreakableRewardAnimation, gameObject());
    if (TokenPop* pop = copy ? copy->GetComponent<TokenPop>() : nullptr)
        pop->parentAnimatedObject = asset2DHolder;
}

BreakableRewardAnimation* BoardObjectModel::CreateRewardAnimation(GlobalEnums::EndGameRewardType type) {
    BoardObject* parent = parentObject.Get();
    const auto index = static_cast<size_t>(type);
    // NO_WIN has nothing to show, so callers must expect null for it as well as for a missing
    // owner or prefab.
    if (!parent || !breakableRewardAnimation || type == GlobalEnums::EndGameRewardType::NO_WIN)
        return nullptr;
    // Placed beside the board object, not under it, so hiding or moving that object does not carry
    // the animation along.
    engine::GameObject* copy = engine::Instantiate(breakableRewardAnimation, parent->gameObject()->parent());
    auto* animation = copy ? copy->GetComponent<BreakableRewardAnimation>() : nullptr;
    if (!animation) return nullptr;
    // As a sibling it does not inherit the object's pose, so position and rotation are copied
    // once.
    copy->transform()->SetPositionAndRotation(parent->transform()->position(),
                                              parent->transform()->rotation());
    // A picture list shorter than the reward types leaves the reward without its picture.
    if (engine::SpriteRenderer* sprite = animation->animatedSprite.Get();
        sprite && index < animation->sprites.size())
        sprite->sprite = animation->sprites[index];
    if (engine::ParticleSystem* intro = animation->introParticleSystem.Get()) intro->Play();
    if (engine::Animator* animator = animation->animator.Get()) {
        // Enabled before Play, so the state starts on a running animator.
        animator->SetEnabled(true);
        animator->Play(BreakableRewardAnimation::kAnimationState);
    }
    // Told last, when pose, picture and playback are already set up.
    parent->OnBreakableRewardAnimationCreated(animation);
    return animation;
}
