#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class OnboardingStep;

// Base of every tutorial overlay. The step that creates an overlay sets itself as its parent; a tap
// reaches the step only once the overlay's animation has allowed tapping.
class OnboardingScreen : public engine::Component {
public:
    // Run each time the overlay is shown (set with the overlay).
    std::vector<std::function<void()>> onShownActions;
    engine::Ref<engine::GameObject> bubble;
    std::weak_ptr<OnboardingStep> parentOnboardingStep;
    bool allowTap = false;

    virtual void OnTap();
    virtual void AllowTap(bool allow) { allowTap = allow; }
    void ShowBubble();

protected:
    // Hides the bubble and runs the shown actions; an overlay that does more on showing runs this first.
    void OnEnable() override;
};
