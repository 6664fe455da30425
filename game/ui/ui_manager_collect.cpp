// The UI manager's collect-animation dispatch: which effect flies for a reward kind, where it flies
// to, and how the counter it lands on is told.
#include <utility>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/store/membership_card_button.h"
#include "game/ui/effects/floating_objects_center_first_effect.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/hud_base.h"
#include "game/ui/ui_manager.h"

using CollectAnimRewardType = GlobalEnums::CollectAnimRewardType;
using CurrencyType = GlobalEnums::CurrencyType;

namespace {

// Nothing flies: the caller hears at once that the animation is over.
FloatingObjectsEffect* NothingFlies(const std::function<void()>& onEffectDone) {
    // The callback runs inside the call, before the caller has the null result, so it cannot rely
    // on the returned effect.
    if (onEffectDone) onEffectDone();
    return nullptr;
}

// An effect is free while its own object is inactive, the state CopyEffect leaves a new copy in.
// The pointer is not tested here, so callers check it for null first.
bool Busy(const FloatingObjectsEffect* effect) {
    return effect->gameObject()->activeSelf();
}

}  // namespace

// Sets up the parent that every effect copy is made under and forgets what was found or made
// before. Without a canvas the holder reference stays as it was, and if that is empty CopyEffect
// returns null, so collects finish without a flight.
void UIManager::InitCollectAnims() {
    if (engine::GameObject* canvas = uiCanvas_.Get()) {
        auto* holder = engine::GameObject::Create("FloatingObjectsHolder", canvas);
        auto* rect = holder->AddComponent<engine::RectTransform>();
        rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        rect->SetLocalRotation(engine::Quaternion::Identity());
        rect->SetLocalScale(engine::Vector3::One());
        floatingObjectsHolder_ = rect;
    }
    currentCurrenciesHud_.Reset();
    membershipCardButton_.Reset();
    // PooledEffect skips dead references but does not erase them, so the pools are emptied here.
    // The single-effect slots need no reset, as SingleEffect refills an empty one.
    collectTokensSimpleObjects.clear();
    collectGenericObjects.clear();
}

// Returns null when the holder is gone, the template is empty, the copy fails or the copy carries
// no FloatingObjectsEffect. Callers treat all of these as nothing to fly.
FloatingObjectsEffect* UIManager::CopyEffect(const engine::ObjectTemplate& t) {
    engine::Transform* holder = floatingObjectsHolder_.Get();
    if (!holder || !t) return nullptr;
    engine::GameObject* copy = engine::Instantiate(t, holder->gameObject());
    if (!copy) return nullptr;
    // A copy left active would count as busy, and FlyToCounter would refuse it on its very first
    // use.
    copy->SetActive(false);
    return copy->GetComponent<FloatingObjectsEffect>();
}

// Hands out the one copy even while it is flying; the caller has to test Busy. If two roll
// collects overlap, the second finds the copy active and its callback runs at once, with no second
// flight.
FloatingObjectsEffect* UIManager::SingleEffect(engine::Ref<FloatingObjectsEffect>& slot,
                                               const engine::ObjectTemplate& t) {
    // Made on first use, and again after the last one went with its scene.
    if (!slot) slot = CopyEffect(t);
    return slot.Get();
}

// Reuses the first free copy and adds one only when all are busy: with two in flight a third is
// made, and later calls pick from the three. A copy counts as free until it is started, so two
// calls with no start between them return the same one.
FloatingObjectsEffect* UIManager::PooledEffect(std::vector<engine::Ref<FloatingObjectsEffect>>& pool,
                                               const engine::ObjectTemplate& t) {
    for (auto& ref : pool)
        if (auto* effect = ref.Get(); effect && !Busy(effect)) return effect;
    FloatingObjectsEffect* made = CopyEffect(t);
    // A failed copy is kept out of the pool, and the next call tries again.
    if (made) pool.push_back(made);
    return made;
}

// Looked up afresh on each call, so the result follows the current screen. It is null when that
// screen, its HUD or the HUD's currency bar is missing.
CurrenciesHud* UIManager::GetCurrentCurrenciesHud() {
    UIScreen* screen = GetScreen(CurrentScreenId());
    HudBase* hud = screen ? screen->hud.Get() : nullptr;
    currentCurrenciesHud_ = hud ? hud->currenciesHud.Get() : nullptr;
    return currentCurrenciesHud_.Get();
}

// Unlike the currency bar, the button is kept once found. While the gameplay screen or its button
// is missing the reference stays empty, and the next call searches again.
MembershipCardButton* UIManager::GetMembershipCardButton() {
    if (membershipCardButton_) return membershipCardButton_.Get();
    if (auto* gameplay = dynamic_cast<GameplayScreen*>(GetScreen(UIScreenId::Gameplay)))
        membershipCardButton_ = gameplay->membershipCardButton.Get();
    return membershipCardButton_.Get();
}

// The search does not stop at a match, so of two entries for one currency the later wins. With no
// match the result is null.
std::shared_ptr<engine::Sprite> UIManager::GetCurrencySprite(CurrencyType currencyType) const {
    std::shared_ptr<engine::Sprite> found;
    for (const auto& icon : currencyIcons)
        if (icon.currencyType == currencyType) found = icon.currencySprite;
    return found;
}

// Shared by the collects that land on a currency counter. A non-null result means a flight was
// started and onEffectDone is still to come; null means it has already run.
FloatingObjectsEffect* UIManager::FlyToCounter(FloatingObjectsEffect* effect, CurrencyType currency,
                                               int rewardAmount, engine::Vector3 startPos,
                                               std::function<void()> onEffectDone,
                                               std::shared_ptr<engine::Sprite> icon, float effectDelay) {
    if (!effect || Busy(effect)) return NothingFlies(onEffectDone);
    CurrenciesHud* bar = GetCurrentCurrenciesHud();
    CurrencyWidget* widget = bar ? bar->GetCurrencyWidget(currency) : nullptr;
    engine::Transform* target = bar ? bar->GetTargetTransform(currency) : nullptr;
    // Every early exit comes before StartCollectEffect, so a widget is not put into its collecting
    // state without a flight to end it, and before onEffectDone is moved into the lambda.
    if (!widget || !target) return NothingFlies(onEffectDone);
    widget->StartCollectEffect();
    // The screen can go while objects are in the air, so the callbacks hold a reference and check
    // it instead of keeping the raw pointer.
    engine::Ref<CurrencyWidget> counter = widget;
    effect->OnEffectStart(
        rewardAmount, startPos, target->position(),
        [counter] {
            if (auto* w = counter.Get()) w->PlayCollectEffect();
        },
        [counter, done = std::move(onEffectDone)] {
            // The counter is ended before the caller is told, so a callback that starts another
            // collect finds this one closed. The caller is told even if the counter is gone.
            if (auto* w = counter.Get()) w->EndCollectEffect();
            if (done) done();
        },
        std::move(icon), effectDelay);
    return effect;
}

FloatingObjectsEffect* UIManager::ShowCollectAnim(CollectAnimRewardType rewardType, int rewardAmount,
                                                  engine::Vector3 startPos,
                                                  std::function<void()> onEffectDone,
                                                  std::shared_ptr<engine::Sprite> iconSprite,
                                                  float effectDelay) {
    // The handlers repeat this test, so it also covers calls that bypass the switch, such as those
    // to ShowCollectAnim_GenericCurrency, which has no case here.
    if (rewardAmount <= 0) return NothingFlies(onEffectDone);
    switch (rewardType) {
        case CollectAnimRewardType::Rolls:
            return ShowCollectAnim_Rolls(rewardAmount, startPos, std::move(onEffectDone), iconSprite,
                                         effectDelay);
        case CollectAnimRewardType::Tokens:
            return ShowCollectAnim_Tokens(rewardAmount, startPos, std::move(onEffectDone), iconSprite,
                                          effectDelay);
        case CollectAnimRewardType::TokensSimple:
            return ShowCollectAnim_TokensSimple(rewardAmount, startPos, std::move(onEffectDone), iconSprite,
                                                effectDelay);
        case CollectAnimRewardType::EndGamePuzzle:
            return ShowCollectAnim_EndGamePuzzle(rewardAmount, startPos, std::move(onEffectDone), iconSprite,
                                                 effectDelay);
        // A kind without an effect still reports completion, so a caller waiting on the callback
        // can go on.
        default:
            return NothingFlies(onEffectDone);
    }
}

FloatingObjectsEffect* UIManager::ShowCollectAnim_Rolls(int rewardAmount, engine::Vector3 startPos,
                                                        std::function<void()> onEffectDone,
                                                        std::shared_ptr<engine::Sprite>, float effectDelay) {
    if (rewardAmount <= 0) return NothingFlies(onEffectDone);
    return FlyToCounter(SingleEffect(collectRollsObject, collectRollsTemplate), CurrencyType::ROLLS,
                        rewardAmount, startPos, std::move(onEffectDone), nullptr, effectDelay);
}

FloatingObjectsEffect* UIManager::ShowCollectAnim_Tokens(int rewardAmount, engine::Vector3 startPos,
                                                         std::function<void()> onEffectDone,
                                                         std::shared_ptr<engine::Sprite>, float effectDelay) {
    if (rewardAmount <= 0) return NothingFlies(onEffectDone);
    return FlyToCounter(SingleEffect(collectTokensObject, collectTokensTemplate), CurrencyType::TOKENS,
                        rewardAmount, startPos, std::move(onEffectDone), nullptr, effectDelay);
}

// Lands on the same counter as ShowCollectAnim_Tokens but draws from a pool, so several flights
// can overlap. The token widget may then get a second StartCollectEffect before the first
// EndCollectEffect.
FloatingObjectsEffect* UIManager::ShowCollectAnim_TokensSimple(int rewardAmount, engine::Vector3 startPos,
                                                               std::function<void()> onEffectDone,
                                                               std::shared_ptr<engine::Sprite>,
                                                               float effectDelay) {
    if (rewardAmount <= 0) return NothingFlies(onEffectDone);
    return FlyToCounter(PooledEffect(collectTokensSimpleObjects, collectTokensSimpleTemplate),
                        CurrencyType::TOKENS, rewardAmount, startPos, std::move(onEffectDone), nullptr,
                        effectDelay);
}

// One pool serves all currencies, so a reused copy may last have flown for another one; the sprite
// is therefore passed at each start.
FloatingObjectsEffect* UIManager::ShowCollectAnim_GenericCurrency(CurrencyType currencyType, int rewardAmount,
                                                                  engine::Vector3 startPos,
                                                                  std::function<void()> onEffectDone,
                                                                  float effectDelay) {
    if (rewardAmount <= 0) return NothingFlies(onEffectDone);
    return FlyToCounter(PooledEffect(collectGenericObjects, collectGenericTemplate), currencyType,
                        rewardAmount, startPos, std::move(onEffectDone), GetCurrencySprite(currencyType),
                        effectDelay);
}

// Flies to the membership card button instead of a counter, so it does not go through FlyToCounter
// and repeats its checks and callback order here.
FloatingObjectsEffect* UIManager::ShowCollectAnim_EndGamePuzzle(int rewardAmount, engine::Vector3 startPos,
                                                                std::function<void()> onEffectDone,
                                                                std::shared_ptr<engine::Sprite>,
                                                                float effectDelay) {
    engine::Transform* holder = floatingObjectsHolder_.Get();
    if (rewardAmount <= 0 || !holder) return NothingFlies(onEffectDone);
    // The start call below takes an extra position, the holder's, ahead of startPos. A template
    // whose effect is of another type gives null here and ends like a missing one.
    auto* effect = dynamic_cast<FloatingObjectsCenterFirstEffect*>(
        SingleEffect(endGamePuzzlePieceObject, endGamePuzzlePieceTemplate));
    MembershipCardButton* button = GetMembershipCardButton();
    if (!effect || Busy(effect) || !button) return NothingFlies(onEffectDone);
    engine::Ref<MembershipCardButton> card = button;
    effect->OnEffectStart(
        rewardAmount, holder->position(), startPos, button->transform()->position(), nullptr,
        [card, done = std::move(onEffectDone)] {
            // The card hears of the collect once, at the end and before the caller does; it gets
            // no start call as a currency widget would.
            if (auto* b = card.Get()) b->OnEndCollect();
            if (done) done();
        },
        nullptr, effectDelay);
    return effect;
}
