/*
 * Declares the roll button that two input areas drive. RollButtonInputHandler feeds the throw path
 * through the virtual press, drag, release and cancel methods, and
 * RollButtonMultiplierInputHandler feeds the multiplier path through OnMultiplierButtonPointerDown
 * and then OnMultiplierButton. Both paths end in one object and share its state flags, so a change
 * to how one path sets them can affect the other.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/gameplay/roll_button_base.h"
#include "game/gameplay/roll_button_restrict_direction_helper.h"

class GameplayManager;

// The world's roll button: the joystick of the base plus the multiplier swipe, the tutorial's aim
// restriction with its indicator, and the show and hide control of the screens and tutorial steps.
// While the multiplier is being changed the throw input does nothing; while a throw press is held
// the multiplier does not change.
class RollButton : public RollButtonBase {
public:
    engine::Ref<engine::GameObject> doubleLayout;
    engine::Ref<engine::Localize> multiplierConfirmationText;  // its translation holds "{MP}"
    engine::Ref<engine::Text> multiplierText;
    std::vector<engine::Ref<engine::Image>> multiplierColorImages;
    engine::Ref<engine::GameObject> inputHandlersHolder;
    engine::Ref<engine::GameObject> rollInputHandler;
    engine::Ref<engine::GameObject> multiplierInputHandler;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    engine::Ref<engine::GameObject> onboadingPressDragHolder;
    engine::UIEvent<> OnMultiplierButtonEffect;
    engine::UIEvent<> OnOnboadingPressDragStartEffect;
    engine::UIEvent<> OnOnboadingPressDragEndEffect;
    engine::UIEvent<> OnOnboadingMultiplierStartEffect;
    engine::UIEvent<> OnOnboadingMultiplierEndEffect;
    engine::UIEvent<> OnInvalidRoll;
    engine::UIEvent<> OnValidRoll;
    engine::Ref<RollButtonRestrictDirectionHelper> restrictDirectionHelper;
    bool restrictInputDirection = false;
    engine::Event<> OnRollInput;
    engine::Event<> OnMultiplierInput;
    bool inputEnabled = false;
    bool interactingWithButton = false;
    bool changingMultiplier = false;
    bool multiplierChangeIncrease = false;
    engine::Ref<engine::Animator> animatorComponent;
    bool lastInputValid = false;

    // The throw area holds a RollButtonBase reference, so these four overrides are reached only by
    // virtual dispatch; a changed signature would cut the button off from its input.
    void OnPress(engine::Vector2 position) override;
    void OnDragInput(engine::Vector2 position) override;
    void OnRelease(engine::Vector2 position, bool valid) override;
    // Called by the throw area when it is disabled, possibly with no press held, so it has to
    // tolerate being called at any time.
    void CancelPress() override;

    void RestrictInputDirection(const std::vector<engine::Ref<engine::GameObject>>& targets);
    void ShowButton(bool show, bool enableInput);
    void EnableInput(bool enable);
    void EnableRollInput(bool enable);
    void EnableMultiplierInput(bool enable);
    void ActivateCanvasOverrideSorting(bool activate);
    void ShowOnboardingPressDragAnim(bool show);
    void OnInputAnimsDone();
    void OnRollsCollectEffectEnded();

    // --- the multiplier
    void UpdateMultiplierUI();
    void OnMultiplierButtonPointerDown();
    // The argument is true when the pointer came up at or below the height where it went down:
    // pressed at y 300, a release at 300 or 250 gives true, one at 340 gives false.
    void OnMultiplierButton(bool increase);
    void OnMultiplierButtonEffectDone();
    void ForceChangeMultiplier();
    void ShowOnboardingMultiplierAnim(bool show);
    // Takes the translation by reference, so the text is edited in place rather than returned.
    void OnUpdateMultiplierConfirmationText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SetUserInteraction(bool interacting);
    // Needs both the flag and a live helper: with the flag set but no helper assigned, the button
    // counts as unrestricted.
    bool Restricted() const { return restrictInputDirection && restrictDirectionHelper; }

    engine::Ref<GameplayManager> subscribedSession_;
};
