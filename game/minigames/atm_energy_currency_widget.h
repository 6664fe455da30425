#pragma once
#include "engine/core/event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/ui/hud/currency_widget.h"

// The ATM energy meter of the currency bar: a bar filled to the energy's share of its maximum.
class AtmEnergyCurrencyWidget : public CurrencyWidget {
public:
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    engine::Event<> OnButtonInput;

    int GetPlayerCurrencyAmount() const override;
    void UpdateCurrencyUI() override;
    void ActivateCanvasOverrideSorting(bool activate);
};
