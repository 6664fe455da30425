#pragma once
#include "engine/core/component.h"
#include "game/core/global_enums.h"

// The badge of one red-dot source: when shown it stays only while the player manager says the
// badge is due, and it hides when its source is dismissed. Hidden, it is looked at again only when
// something shows its object again.
class RedDot : public engine::Component {
public:
    GlobalEnums::RedDotSource source = GlobalEnums::RedDotSource::TourneyButton;

    void OnRedDotDismissed(GlobalEnums::RedDotSource dismissed);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};
