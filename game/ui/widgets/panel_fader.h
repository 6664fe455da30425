#pragma once
#include "engine/core/component.h"

// What the carousel asks of the fader of one of its panels: fade the panel in (shown, opacity up
// to 1) or out (opacity down to 0, then hidden), over a fade time the carousel sets.
class PanelFader : public engine::Component {
public:
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual void SetFadeTime(float seconds) = 0;
};
