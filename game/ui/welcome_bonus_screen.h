#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/localize.h"
#include "game/ui/hud_base.h"
#include "game/ui/ui_screen.h"

// Presents the rolls the server granted as the welcome bonus: the gameplay screen's rolls counter
// is held back by the bonus, the texts show the amount, and the screen's animation flies roll icons
// into the counter, which counts up as they land; then the screen closes itself.
class WelcomeBonusScreen : public UIScreen, public engine::AnimationEventReceiver {
public:
    // Set with the screen.
    std::vector<engine::Ref<engine::Localize>> rollsTexts;
    int rollsCountCollectAnim = 0;
    engine::Ref<engine::Transform> rollsCollectAnimStartTransform;
    // The gameplay screen's HUD, found when the screen first runs.
    engine::Ref<HudBase> gameplayHud;

    WelcomeBonusScreen();

    // Fills the bonus into a text's translation about to be shown.
    void OnUpdateRollsText(std::string& translation);
    // The icons' flight; called by the screen's animation.
    void StartCollectAnim();
    void SetNextScreen();

protected:
    void Start() override;
};
