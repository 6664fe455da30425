#pragma once
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/ui/generic_popup.h"

// Asks for a star rating. The player must move the slider before rating; a high rating leads to
// the app's page in the store. Its title and message are its own, whatever the properties say.
class RateUsPopup : public GenericPopup {
public:
    static constexpr float kStoreRating = 4;

    engine::Ref<engine::Button> button1;  // rates
    engine::Ref<engine::Slider> rateSlider;

    void OnSliderValueChanged(float value);
    void OnRateButton();

protected:
    void OnEnable() override;
    void SetUI() override;
    void ClearUI() override;
};
