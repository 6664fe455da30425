#pragma once
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event.h"
#include "game/ui/hud/currency_widget.h"

class RollButton;

// The rolls counter, which sits on the roll button: the roll balance, a meter of how far it is
// from the free-roll threshold, one of three texts (below the threshold with the countdown to the
// next refill, at it, above it), the first multiplier's colours, and the rolls' collect effect,
// which it plays on the roll button.
class RollsCurrencyWidget : public CurrencyWidget {
public:
    engine::Ref<engine::Localize> freeRollMeterText;  // "{RL1}" of "{RL2}"
    engine::Ref<engine::Slider> freeRollSlider;
    engine::Ref<engine::Localize> balanceLessText;  // "{RL}" and "{RL_TIME}"
    engine::Ref<engine::Localize> balanceEqualText;
    engine::Ref<engine::Localize> balanceMoreText;  // "{RL}"
    engine::UIEvent<> OnCollectStartEffect;
    engine::UIEvent<> OnCollectEndEffect;
    engine::Ref<RollButton> rollButton;
    std::vector<engine::Ref<engine::Image>> multiplierColorImages;

    int GetPlayerCurrencyAmount() const override;
    void UpdateCurrencyUI() override;
    void StartCollectEffect() override;
    void PlayCollectEffect() override;
    engine::Coroutine EndCollectEffectTask() override;
    void UpdateMultiplierUI();
    void OnUpdateFreeRollMeterText(std::string& translation);
    void OnUpdateBalanceLessText(std::string& translation);
    void OnUpdateBalanceMoreText(std::string& translation);
    // Opens the instant-rolls screen over the current one.
    void OnButton();

protected:
    void Awake() override;
    void Update() override;
};
