#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// The membership-card tracker on the gameplay screen: a progress bar of the collected pieces, the
// complete card's countdown, and the way to the card's popups.
class MembershipCardButton : public engine::Component {
public:
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> completeTimerText;
    engine::Ref<engine::GameObject> availableLayout;
    engine::Ref<engine::GameObject> completeLayout;
    engine::Ref<engine::Button> button;

    // The tracker's tap: the complete card (26) or the revealed card (24), for a revealed card.
    void OnMCButton();
    // A piece collect animation landed here: the bar shows the collected pieces out of six.
    void OnEndCollect();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void UpdateProgress();
    void UpdateLook();
};
