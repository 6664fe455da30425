#pragma once
#include "engine/core/component.h"

// Stands in for the person at the screen in a headless run: at the landing screen's sign-in
// choices it picks the guest sign-in, once per time they are offered.
class HeadlessPlayer : public engine::Component {
public:
    int guestSignIns = 0;

protected:
    void Update() override;
};
