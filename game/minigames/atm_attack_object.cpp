/*
 * Translates the session record into what the ATM shows and passes the dice's contacts to the
 * attack manager. UpdateAtmObject() is the centre: it takes phase, status and alarm from the
 * record, the last hit and the previous phase from the manager, and drives the screen, the shield,
 * the lamps and the reward animation from them. It therefore has to run after an answer is in the
 * record and before another throw changes the manager's values. Delayed steps hold Refs and are
 * linked to the game object.
 */
#include "game/minigames/atm_attack_object.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tweens.h"
#include "game/core/money_text.h"
#include "game/homepage/varnel_attack_widget.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"

namespace {

using CurrencyType = GlobalEnums::CurrencyType;

// Null without a player manager, a session or a state. Callers then use zero cash or leave the
// display as it is.
const ATMAttackMinigameStateData* SessionState() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData) return nullptr;
    const auto& state = player->atmAttackMinigameSessionUpdateData->state;
    return state ? &*state : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// A Ref<GameObject> fits both overloads equally and the language prefers the plain function, so
// this one serves components and switches the whole object they sit on.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (auto* c = component.Get()) c->gameObject()->SetActive(shown);
}

void ShowAndPlay(const engine::Ref<engine::ParticleSystem>& effect) {
    if (auto* e = effect.Get()) {
        // Activated before playing, because the object may be hidden, as Awake() leaves the
        // shield's effects.
        e->gameObject()->SetActive(true);
        e->Play();
    }
}

int32_t AttackMultiplierValue() {
    auto* player = PlayerManager::Instance();
    // One is the neutral value: without a player manager the plain win is shown.
    return player ? player->GetAttackMultiplierValue() : 1;
}

}  // namespace

// ---------------------------------------------------------------- the ATM's screen

void ATMAttackScreenObject::ShowWin() {
    // The text is set before the event, so the animation starts with the right amount.
    SetCashAmountText();
    OnShowWin.Invoke();
}

void ATMAttackScreenObject::ShowWinMultiplier() {
    SetCashAmountText();
    SetCashAmountOldText();
    UpdateMultiplierColors();
    OnShowWinMultiplier.Invoke();
}

void ATMAttackScreenObject::SetCashAmountText() {
    auto cash = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH);
    auto* text = cashAmountText.Get();
    // Without a cash reward the text keeps what it showed before.
    if (!cash || !text) return;
    text->SetText(MoneyFormat::CentsDecimal(PlayerManager::GetRewardAmount(cash, CurrencyType::ATM_CASH)));
}

void ATMAttackScreenObject::SetCashAmountOldText() {
    // The reward serves just as a condition here; the amount shown comes from the session state.
    if (!ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH)) return;
    const auto* state = SessionState();
    if (auto* text = cashAmountOldText.Get()) text->SetText(MoneyFormat::CentsDecimal(state ? state->currentCashToSteal : 0));
}

void ATMAttackScreenObject::UpdateMultiplierColors() {
    if (multiplierColorSRs.empty()) return;
    auto* player = PlayerManager::Instance();
    const engine::Color color = player ? player->GetAttackMultiplierColor() : engine::Color::White();
    for (auto& ref : multiplierColorSRs)
        if (auto* renderer = ref.Get()) renderer->color = color;
}

void ATMAttackScreenObject::OnUpdateMultiplierText(std::string& translation) {
    TextPlaceholders::Fill(translation, "{MP}", std::to_string(AttackMultiplierValue()));
}

// ---------------------------------------------------------------- the shield

void ATMAttackShieldObject::Awake() {
    // The secured look, the reverse of ShowAlarmTriggered() for icons and texts. Both effects stay
    // hidden until they are played.
    SetShown(securedIcon, true);
    SetShown(alarmTriggeredIcon, false);
    SetShown(cashSecuredText, true);
    SetShown(alarmTriggeredText, false);
    SetShown(securedEffect, false);
    SetShown(defuseEffect, false);
}

// The collider is switched apart from the visuals, so the shield can stop dice while it is not
// drawn, as in a first phase before any answer.
void ATMAttackShieldObject::SetColliderActive(bool active) { SetShown(shieldCollider, active); }

void ATMAttackShieldObject::ShowActive(bool active) {
    if (auto* renderer = shieldRenderer.Get()) renderer->SetEnabled(active);
    SetShown(shieldVisualsHolder, active);
}

void ATMAttackShieldObject::UpdateShieldLevel(float level) {
    const int count = static_cast<int>(securedIconSprites.size());
    // Without level sprites there is nothing to show, whatever the level.
    if (count == 0) {
        securedIconSpritesIndex = -1;
        return;
    }
    // With five sprites, level 1 gives 0, level 0.5 gives 2 and level 0 gives 4. Fractions are cut
    // off: level 0.3 gives 2.8, hence sprite 2.
    const float at = (1.0f - level) * static_cast<float>(count - 1);
    // Converting a float outside the int range is undefined, so the value is clamped before the
    // cast, and a level that isn't finite counts as 0. With five sprites, level -1 gives 8, is cut
    // to 5 and ends at 4 below.
    const int index = std::isfinite(at) ? static_cast<int>(std::clamp(at, -1.0f, static_cast<float>(count))) : 0;
    // Just the index is stored; the icon takes it over when a hit flash ends.
    securedIconSpritesIndex = std::clamp(index, 0, count - 1);
}

void ATMAttackShieldObject::ShowHit(float time) {
    HitDistort(time);
    ShowActive(true);
    ShowAndPlay(securedEffect);
}

void ATMAttackShieldObject::HitDistort(float time) {
    auto* icon = securedIcon.Get();
    if (!icon) return;
    icon->sprite = securedIconHitSprite;
    // An earlier flash must not end this one too soon.
    hitFlash_.Kill();
    engine::Ref<ATMAttackShieldObject> self = this;
    // The level is read when the flash ends: the shield may have broken meanwhile.
    hitFlash_ = engine::Tweens::DelayedCall(time, [self] {
                    if (auto* shield = self.Get()) shield->ShowLevelSprite();
                }).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void ATMAttackShieldObject::ShowLevelSprite() {
    auto* icon = securedIcon.Get();
    const int count = static_cast<int>(securedIconSprites.size());
    if (!icon || securedIconSpritesIndex < 0 || securedIconSpritesIndex >= count) return;
    icon->sprite = securedIconSprites[static_cast<size_t>(securedIconSpritesIndex)];
}

void ATMAttackShieldObject::ShowDefuse() {
    // The last sprite is the empty level, so a flash still running ends on it. Without sprites
    // this gives -1, the value for none; the cast comes before the subtraction to keep it signed.
    securedIconSpritesIndex = static_cast<int>(securedIconSprites.size()) - 1;
    ShowAndPlay(defuseEffect);
}

void ATMAttackShieldObject::ShowAlarmTriggered() {
    SetShown(securedIcon, false);
    SetShown(alarmTriggeredIcon, true);
    SetShown(alarmTriggeredText, true);
    SetShown(cashSecuredText, false);
}

// ---------------------------------------------------------------- alarm lamps

void ATMAlarmObject::SetOn(bool on) {
    for (auto& element : onElements) SetShown(element, on);
    for (auto& element : offElements) SetShown(element, !on);
}

// ---------------------------------------------------------------- the ATM

void ATMAttackObject::OnCollisionBody() {
    // Contacts are passed on unfiltered; the manager takes the first deciding one of a throw and
    // ignores the rest.
    if (auto* manager = ATMAttackMinigameManager::Instance()) manager->OnTargetHit(false);
}

void ATMAttackObject::OnCollisionShield() {
    // The shield has its own path because its contact counts only in the first phase and also
    // schedules a dice reset.
    if (auto* manager = ATMAttackMinigameManager::Instance()) manager->OnATMShieldHit();
}

void ATMAttackObject::OnCollisionTarget() {
    if (auto* manager = ATMAttackMinigameManager::Instance()) manager->OnTargetHit(true);
}

void ATMAttackObject::OnCollisionBounds() {
    if (auto* manager = ATMAttackMinigameManager::Instance()) manager->OnTargetHit(false);
}

void ATMAttackObject::CheckUpdateVarnelCash() {
    const auto* state = SessionState();
    auto* widget = varnelWidget.Get();
    // The widget is handed the old amount: with 5000 kept and 4200 in the record it gets 5000.
    // Equal amounts cause no update.
    if (state && widget && prevCashAmount != state->currentCashToSteal) widget->ShowCashUpdate(prevCashAmount);
}

void ATMAttackObject::SetPrevCashAmount() {
    const auto* state = SessionState();
    prevCashAmount = state ? state->currentCashToSteal : 0;
}

void ATMAttackObject::UpdateAtmObject(bool init) {
    ATMAttackScreenObject* screen = screenObject.Get();
    ATMAttackShieldObject* shield = shieldObject.Get();
    if (init) {
        if (screen) screen->ShowOn();
    } else {
        CheckUpdateVarnelCash();
    }
    // Must follow the cash check, which would otherwise compare the new amount with itself.
    SetPrevCashAmount();
    auto* manager = ATMAttackMinigameManager::Instance();
    if (!manager) return;
    const auto* state = SessionState();

    if (ATMAttackMinigameManager::IsPhase1()) {
        if (shield) shield->SetColliderActive(true);
        // On the first showing the collider is on but the shield is not drawn and the screen stays
        // on; the answer to a throw turns the screen off and reveals the shield.
        if (!init) {
            if (screen) screen->ShowOff();
            if (shield) shield->ShowActive(true);
        } else if (shield) {
            shield->ShowActive(false);
        }
        // Sets the level that the hit flash started below will end on.
        if (shield && state) shield->UpdateShieldLevel(state->energyFieldLevel);
        if (shield && manager->targetHit()) shield->ShowHit(shieldHitEffectTime);
    }

    if (ATMAttackMinigameManager::IsPhase2()) {
        // Tested before the hit flag, since the throw that broke the shield was a hit as well and
        // would otherwise miss its defuse effect. A session set up in the second phase with no
        // previous phase and no hit takes none of these branches and keeps the screen on from
        // above.
        if (manager->prevPhase() == "PHASE_1") {
            // The shield broke with the last throw.
            if (shield) shield->ShowDefuse();
            if (screen) screen->ShowOn();
        } else if (manager->targetHit()) {
            if (screen) screen->ShowOn();
        } else if (!init && screen) {
            screen->ShowMissed();
            // After two misses in a row the older delay would turn the screen on too early.
            missedToOn_.Kill();
            engine::Ref<ATMAttackScreenObject> target = screen;
            missedToOn_ = engine::Tweens::DelayedCall(kMissedShowSeconds, [target] {
                              if (auto* s = target.Get()) s->ShowOn();
                          }).SetLink(engine::Ref<engine::Object>(gameObject()));
        }
        if (shield) {
            shield->SetColliderActive(false);
            shield->ShowActive(false);
        }
    }

    // The phase display above is done for an ended session too; what follows is added on top of
    // it.
    if (!ATMAttackMinigameManager::IsMinigameEnd()) return;
    // The alarm comes before the reward: once it has gone off, no reward animation plays, even if
    // cash is listed.
    if (ATMAttackMinigameManager::IsAlarmTriggered()) {
        // After a miss the alarm shows at once. After a hit it waits for the hit effect, 0.8
        // seconds by default, well before the win screen's 3 seconds.
        if (!manager->targetHit()) {
            ShowAlarm();
            return;
        }
        engine::Ref<ATMAttackObject> self = this;
        alarmDelay_ = engine::Tweens::DelayedCall(shieldHitEffectTime, [self] {
                          if (auto* atm = self.Get()) atm->ShowAlarm();
                      }).SetLink(engine::Ref<engine::Object>(gameObject()));
    } else if (ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH)) {
        ShowRewardAnim();
    }
}

void ATMAttackObject::ShowAlarm() {
    if (auto* shield = shieldObject.Get()) shield->ShowAlarmTriggered();
    for (auto& lamp : alarmObjects)
        if (auto* l = lamp.Get()) l->SetOn(true);
}

void ATMAttackObject::ShowRewardAnim() {
    if (auto* screen = screenObject.Get()) {
        // A multiplier of 1 would make the old and new amounts pointless to compare, so the
        // version with both is kept for 2 and up.
        if (AttackMultiplierValue() > 1)
            screen->ShowWinMultiplier();
        else
            screen->ShowWin();
    }
    ShowAndPlay(attackSuccess);
}
