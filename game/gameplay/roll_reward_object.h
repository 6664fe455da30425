#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/core/global_enums.h"

class GameplayRollWinScreen;

// How a reward tile writes its amount: a plain whole number.
class RollRewardObjectAmountText : public engine::Component {
public:
    engine::Ref<engine::Text> amountText;
    virtual void UpdateAmountText(int amount);

protected:
    void Write(const std::string& text);
};

// Alarms: "full" once the amount is gone.
class RollRewardObjectAmountTextAlarms : public RollRewardObjectAmountText {
public:
    void UpdateAmountText(int amount) override;
};

// ATM cash in cents, shown in dollars: 150 reads $1.5, 5 reads $0.05.
class RollRewardObjectAmountTextAtmCash : public RollRewardObjectAmountText {
public:
    void UpdateAmountText(int amount) override;
    static std::string Format(int cents);
};

// The looks of a tile, bound on its asset.
class RollRewardObjectEffects : public engine::Component {
public:
    engine::UIEvent<> OnActivateEffect;
    engine::UIEvent<> OnDeactivateEffect;
    engine::UIEvent<> OnTransitionEffect;
    engine::UIEvent<> OnFadeInEffect;
    engine::UIEvent<> OnFadeOutEffect;
    engine::UIEvent<> OnMultiplyEffect;
    engine::UIEvent<> OnUpdateEffect;
};

// One currency tile of the roll-win screen. Its effects call DoMultiply or DoUpdate when the number
// changes and OnAnimDone when they end; a step that plays no effect reports its end at once, so the
// screen never waits on a tile with nothing to show.
class RollRewardObject : public engine::Component {
public:
    enum class UsageType { WinScreen = 0, Transition = 1 };

    GlobalEnums::CurrencyType currencyType = GlobalEnums::CurrencyType::NONE;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> glow;
    engine::Color glowDisabledColor = engine::Color::White();
    engine::Color glowEnabledColor = engine::Color::White();
    bool hasMultiplier = false;
    engine::Ref<engine::Canvas> objCanvasOverrideSorting;
    UsageType usageType = UsageType::WinScreen;
    engine::Ref<RollRewardObjectAmountText> amountTextObj;
    engine::Ref<RollRewardObjectEffects> effects;
    engine::Ref<GameplayRollWinScreen> parentScreen;
    int currentAmount = 0;
    int initialAmount = 0;

    void UpdateUI();
    virtual void UpdateAmountText();
    void StartMultiply();
    void DoMultiply();
    void StartUpdate(int diffAmount);
    void DoUpdate() { UpdateAmountText(); }
    void OnAnimDone();
    void ActivateObjCanvasOverrideSorting(bool activate, int sortOrder);

protected:
    void OnEnable() override;

private:
    bool CanMultiply() const;
    void SetGlow(engine::Color color);
    void Play(engine::UIEvent<> RollRewardObjectEffects::*effect);
};
