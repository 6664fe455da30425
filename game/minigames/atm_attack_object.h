#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/minigames/atm_object.h"

class VarnelAttackWidget;

// The ATM's own screen: it switches off behind the shield, on when the target lies open, flashes a
// miss, and shows what was won. The scene binds its five events to the screen's animations.
class ATMAttackScreenObject : public ATMScreenObject {
public:
    engine::Ref<engine::Text> cashAmountOldText;
    engine::Ref<engine::Text> cashAmountText;
    std::vector<engine::Ref<engine::SpriteRenderer>> multiplierColorSRs;
    engine::UIEvent<> OnShowOff;
    engine::UIEvent<> OnShowOn;
    engine::UIEvent<> OnShowMissed;
    engine::UIEvent<> OnShowWin;
    engine::UIEvent<> OnShowWinMultiplier;

    void ShowOn() { OnShowOn.Invoke(); }
    void ShowOff() { OnShowOff.Invoke(); }
    void ShowMissed() { OnShowMissed.Invoke(); }
    void ShowWin();
    void ShowWinMultiplier();
    // The cash won, in dollars without a sign.
    void SetCashAmountText();
    // The cash to steal before the win, the same way.
    void SetCashAmountOldText();
    void UpdateMultiplierColors();
    // Hook of the multiplier caption: "{MP}" becomes the attack multiplier.
    void OnUpdateMultiplierText(std::string& translation);
};

// The energy shield over the ATM in the first phase. Its icon shows the shield's level after each
// hit flash; it breaks with a defuse effect and turns to the alarm look when the alarm goes off.
class ATMAttackShieldObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> shieldCollider;  // carries the shield's ATMCollider
    engine::Ref<engine::MeshRenderer> shieldRenderer;
    engine::Ref<engine::GameObject> shieldVisualsHolder;
    engine::Ref<engine::SpriteRenderer> securedIcon;
    engine::Ref<engine::SpriteRenderer> alarmTriggeredIcon;
    // The levels, from full (first) to empty (last).
    std::vector<std::shared_ptr<engine::Sprite>> securedIconSprites;
    std::shared_ptr<engine::Sprite> securedIconHitSprite;
    engine::Ref<engine::GameObject> cashSecuredText;
    engine::Ref<engine::GameObject> alarmTriggeredText;
    engine::Ref<engine::ParticleSystem> securedEffect;
    engine::Ref<engine::ParticleSystem> defuseEffect;
    // The level sprite a hit flash ends on; -1 for none (no level sprites).
    int securedIconSpritesIndex = -1;

    void SetColliderActive(bool active);
    void ShowActive(bool active);
    // Level 1 gives the first sprite, 0 the last.
    void UpdateShieldLevel(float level);
    void ShowHit(float time);
    void ShowDefuse();
    void ShowAlarmTriggered();

protected:
    void Awake() override;

private:
    void HitDistort(float time);
    // The icon shows the level sprite at the index as it is then, or keeps its picture without one.
    void ShowLevelSprite();
    engine::Tween hitFlash_;
};

// One alarm lamp of the ATM.
class ATMAlarmObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> onElements;
    std::vector<engine::Ref<engine::GameObject>> offElements;

    void SetOn(bool on);

protected:
    // Off from the scene's start.
    void Awake() override { SetOn(false); }
};

// The Varnel's ATM in the attack game: it shows each answer of the server (the shield and its
// level, the open target, a miss, the alarm, the cash taken) and reports the dice's contacts to the
// attack manager.
class ATMAttackObject : public ATMObject {
public:
    engine::Ref<ATMAttackScreenObject> screenObject;
    engine::Ref<ATMAttackShieldObject> shieldObject;
    std::vector<engine::Ref<ATMAlarmObject>> alarmObjects;
    engine::Ref<VarnelAttackWidget> varnelWidget;
    engine::Ref<engine::ParticleSystem> attackSuccess;
    // The cash to steal as it was after the previous answer, cents.
    int32_t prevCashAmount = 0;
    float shieldHitEffectTime = 0.8f;
    // How long a miss shows before the screen is on again.
    static constexpr float kMissedShowSeconds = 1.0f;

    void OnCollisionBody() override;
    void OnCollisionShield() override;
    void OnCollisionTarget() override;
    void OnCollisionBounds() override;

    // The ATM for the session's state: init when the scene is set up, else after an answer.
    void UpdateAtmObject(bool init);
    void CheckUpdateVarnelCash();
    void SetPrevCashAmount();
    void ShowAlarm();
    void ShowRewardAnim();

private:
    engine::Tween missedToOn_;
    engine::Tween alarmDelay_;
};
