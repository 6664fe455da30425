#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "game/core/global_enums.h"

// Base of the tooltips the UI manager shows by id. With autohide a shown tooltip hides itself after
// showDuration seconds of game time.
class TooltipWidget : public engine::Component {
public:
    bool autohide = true;
    float showDuration = 3.0f;
    GlobalEnums::TooltipId tooltipId = GlobalEnums::TooltipId::None;
    // A hide timer is pending.
    bool hideStarted = false;

    virtual void Show(bool show);

private:
    engine::Coroutine HideAfter(float seconds);

    std::vector<uint64_t> timers_;
};
