#pragma once
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/store/ad_records.h"

// One counter of the currency bar. It shows a whole number, follows the player's balance, and takes
// part in the fly-to-bar collect animations: icons land on its target, each arrival pulses and steps
// the number, and the end snaps it to the real balance. While an animation runs the number lags
// behind the balance, so the player sees it rise as the icons land.
class CurrencyWidget : public engine::Component {
public:
    GlobalEnums::CurrencyType currencyType = GlobalEnums::CurrencyType::NONE;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::ParticleSystem> collectEffect;
    engine::Ref<engine::Button> button;
    int incrementAmount = 1;
    engine::Ref<engine::Canvas> objCanvasOverrideSorting;
    bool updateAutomatically = true;
    // The amount shown now.
    int currencyAmount = 0;
    // The counter was hidden and is shown only for the running collect animation.
    bool activeOnlyForCollect = false;

    // The real amount of the counter's currency.
    virtual int GetPlayerCurrencyAmount() const { return 0; }
    virtual int GetCostCurrency(const CostData& cost) const;
    virtual void UpdateCurrencyUI() { SetCurrencyText(currencyAmount); }
    virtual void SetCurrencyText(int amount);
    // Icons are coming: a hidden counter shows itself for them.
    virtual void StartCollectEffect();
    // One icon arrived: pulse and step.
    virtual void PlayCollectEffect();
    // The animation ended: snap to the real amount, then settle after a moment.
    virtual void EndCollectEffect();
    virtual engine::Coroutine EndCollectEffectTask();
    // The count-up to its end, then the end of the collect.
    virtual engine::Coroutine UpdateCurrencyWithCollectedTask(float maxDuration);
    virtual void OnCurrencyUpdateFinished() {}
    virtual engine::Transform* GetTargetTransform() const { return targetTransform.Get(); }

    void TryUpdateCurrencyUI(bool fromCallback);
    void ForceUpdateCurrencyUI(int amount);
    void OnCostPaid(const CostData& cost);
    // Counts up to the real amount within maxDuration seconds when the number lags behind it.
    void UpdateCurrencyWithCollected(float maxDuration);
    void ActivateObjCanvasOverrideSorting(bool activate, int sortOrder);
    // Steps the shown amount towards the real one, spreading the steps over maxDuration seconds of
    // game time; a large difference is cut short and left to the end's snap.
    engine::Coroutine DoUpdateCurrencyWithCollectedTask(float maxDuration);

protected:
    void OnEnable() override;
};
