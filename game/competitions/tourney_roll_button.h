#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"
#include "game/gameplay/roll_button_base.h"

// The cash-tourney board's throw control: the roll joystick set to the tourney session. It
// announces every press, shows and hides with its input handlers, wears the first roll
// multiplier's colours and hides itself when its press animation ends after a throw. A press that
// throws nothing gives the player the button and the exit back.
class TourneyRollButton : public RollButtonBase {
public:
    engine::Ref<engine::GameObject> inputHandlersHolder;
    engine::Ref<engine::GameObject> rollInputHandler;
    engine::UIEvent<> OnValidRoll;
    engine::Event<> OnRollInput;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    std::vector<engine::Ref<engine::Image>> multiplierColorImages;
    bool inputEnabled = false;

    TourneyRollButton() { usageType = UsageType::Tourney; }

    void UpdateMultiplierUI();
    void ShowButton(bool show, bool input);
    void EnableInput(bool enable);
    void EnableRollInput(bool enable);
    void OnInputAnimsDone();
    void ActivateCanvasOverrideSorting(bool activate);

    void OnPress(engine::Vector2 position) override;
    void OnRelease(engine::Vector2 position, bool valid) override;
    void CancelPress() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The session is still waiting for a throw after this press: nothing was thrown.
    bool NothingThrown() const;
    void GiveControlsBack();

    engine::Ref<engine::Animator> animator_;
    bool pressedInRollReady_ = false;
};
