#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

// The membership-card tracker on the gameplay screen. So far its progress bar, which a piece
// collect animation refreshes when it lands; its looks and its tap come with the store.
class MembershipCardButton : public engine::Component {
public:
    engine::Ref<engine::Slider> progressSlider;

    // A revealed card shows its collected pieces out of six; any other card leaves the bar.
    void OnEndCollect();
};
