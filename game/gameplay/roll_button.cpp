/*
 * Turns presses, drags and releases on the roll button into throws, and taps on its multiplier
 * control into multiplier changes. The two gestures exclude each other: interactingWithButton
 * marks a held throw and changingMultiplier a change under way, and each handler checks the
 * other's flag before acting. Both report to the session through userInteraction, so every path
 * that ends a gesture has to clear it. A tutorial can also restrict the throw's direction, in
 * which case a wrong release brings the button back instead of completing the roll.
 */
#include "game/gameplay/roll_button.h"

#include <memory>

#include "engine/render/texture.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/gameplay/roll_multiplier_widget.h"
#include "game/player/player_manager.h"

void RollButton::SetUserInteraction(bool interacting) {
    if (auto* session = GameplayManager::Instance()) session->userInteraction = interacting;
}

void RollButton::Awake() {
    animatorComponent = GetComponent<engine::Animator>();
    if (auto* animator = animatorComponent.Get()) animator->keepAnimatorStateOnDisable = true;
    // Each image tints its own copy, so other users of the material keep their colours.
    for (auto& ref : multiplierColorImages)
        if (auto* image = ref.Get()) image->SetMaterial(std::make_shared<engine::Material>(*image->material()));
    if (auto* text = multiplierConfirmationText.Get())
        text->onLocalize.Add(this, &RollButton::OnUpdateMultiplierConfirmationText);
}

void RollButton::OnEnable() {
    if (auto* session = GameplayManager::Instance()) {
        session->OnForceChangeMultiplier.Add(this, &RollButton::ForceChangeMultiplier);
        // Remembered so that OnDisable unsubscribes from this very session, even if Instance()
        // returns another one by then.
        subscribedSession_ = session;
    }
    // A multiplier effect cut short by disabling may never report its end; a flag left set would
    // make the button ignore every press.
    changingMultiplier = false;
    tapAllowed = !restrictInputDirection;
    if (auto* layout = doubleLayout.Get()) layout->SetActive(false);
    UpdateMultiplierUI();
}

void RollButton::OnDisable() {
    if (auto* session = subscribedSession_.Get()) session->OnForceChangeMultiplier.Remove(this, &RollButton::ForceChangeMultiplier);
    subscribedSession_ = nullptr;
    RollButtonBase::OnDisable();
}

void RollButton::CancelPress() {
    // Read before the base call, which may change the press state it depends on.
    const bool holding = isPointerDown || interactingWithButton || changingMultiplier;
    RollButtonBase::CancelPress();
    // With no gesture of its own to end, the button leaves the session's userInteraction as it is.
    if (!holding) return;
    interactingWithButton = false;
    changingMultiplier = false;
    SetUserInteraction(false);
}

void RollButton::OnPress(engine::Vector2 position) {
    // Raised even when the press is then ignored because of a multiplier change, so listeners hear
    // of each attempt.
    OnRollInput.Raise();
    if (changingMultiplier) return;
    interactingWithButton = true;
    SetUserInteraction(true);
    RollButtonBase::OnPress(position);
    if (Restricted()) restrictDirectionHelper->ShowDirectionIndicator(true);
}

void RollButton::OnDragInput(engine::Vector2 position) {
    if (changingMultiplier) return;
    RollButtonBase::OnDragInput(position);
    // Follows the base call so that the indicator uses processedInput as it stands after this
    // drag.
    if (Restricted()) restrictDirectionHelper->UpdateDirectionIndicator(processedInput);
}

void RollButton::OnRelease(engine::Vector2 position, bool valid) {
    // The session flag stays set here; OnMultiplierButtonEffectDone clears it when the change
    // ends.
    if (changingMultiplier) return;
    valid = true;
    if (Restricted()) {
        valid = restrictDirectionHelper->IsDirectionValid(processedInput);
        restrictDirectionHelper->ShowDirectionIndicator(false);
    }
    // Kept for OnInputAnimsDone, which runs later and decides from it whether the throw counted.
    lastInputValid = valid;
    RollButtonBase::OnRelease(position, valid);
    interactingWithButton = false;
    SetUserInteraction(false);
}

// Limits throws to the directions of the targets and turns plain taps off. An empty list, or a
// missing helper, lifts the restriction and allows taps again.
void RollButton::RestrictInputDirection(const std::vector<engine::Ref<engine::GameObject>>& targets) {
    if (!targets.empty() && restrictDirectionHelper) {
        restrictInputDirection = true;
        tapAllowed = false;
    } else {
        restrictInputDirection = false;
        tapAllowed = true;
    }
    if (auto* helper = restrictDirectionHelper.Get()) helper->SetTargets(targets);
}

void RollButton::ShowButton(bool show, bool enableInput) {
    gameObject()->SetActive(show);
    EnableInput(enableInput);
}

void RollButton::EnableInput(bool enable) {
    // Stored before the holder check, so OnRollsCollectEffectEnded sees the latest request even on
    // a button without a holder.
    inputEnabled = enable;
    auto* holder = inputHandlersHolder.Get();
    if (!holder) return;
    holder->SetActive(enable);
    EnableRollInput(enable);
    EnableMultiplierInput(enable);
    // Comes last to override the line above: enabling the button must not open the multiplier
    // control while the player has yet to unlock it.
    if (auto* player = PlayerManager::Instance(); player && !player->IsRollMultiplierUnlocked())
        EnableMultiplierInput(false);
}

void RollButton::EnableRollInput(bool enable) {
    if (auto* handler = rollInputHandler.Get()) handler->SetActive(enable);
}

void RollButton::EnableMultiplierInput(bool enable) {
    if (auto* handler = multiplierInputHandler.Get()) handler->SetActive(enable);
}

void RollButton::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* c = canvasOverrideSorting.Get()) c->overrideSorting = activate;
}

// Turns the hint towards the current target before its effect starts, and back to angle 0 when it
// is hidden.
void RollButton::ShowOnboardingPressDragAnim(bool show) {
    if (Restricted())
        if (auto* hint = onboadingPressDragHolder.Get())
            hint->transform()->SetLocalEulerAngles(
                {0, 0, show ? restrictDirectionHelper->GetCurrentTargetDirectionAngle({0, 0, 1}) : 0.0f});
    (show ? OnOnboadingPressDragStartEffect : OnOnboadingPressDragEndEffect).Invoke();
}

void RollButton::OnInputAnimsDone() {
    if (Restricted() && !lastInputValid) {
        OnInvalidRoll.Invoke();
        ShowButton(true, true);  // the player tries again
        return;
    }
    OnValidRoll.Invoke();
    // A valid throw hides the button until something activates it again, for instance ShowButton.
    gameObject()->SetActive(false);
}

void RollButton::OnRollsCollectEffectEnded() {
    // If input was enabled again while the effect played, the button is back in use and stays
    // visible.
    if (!inputEnabled) gameObject()->SetActive(false);
}

// ------------------------------------------------------------------ multiplier

void RollButton::UpdateMultiplierUI() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    if (auto* text = multiplierText.Get()) text->SetText(std::to_string(player->GetCurrentRollMultiplierValue()) + "x");
    TintMultiplierImages(multiplierColorImages, player->GetCurrentRollMultiplierDarkColor(),
                         player->GetCurrentRollMultiplierLightColor());
}

void RollButton::OnMultiplierButtonPointerDown() {
    OnMultiplierInput.Raise();
    // A held throw press keeps the throw: the swipe's change would be ignored, and marking it as
    // in progress would swallow the throw's release.
    if (interactingWithButton) return;
    changingMultiplier = true;
    SetUserInteraction(true);
}

void RollButton::OnMultiplierButton(bool increase) {
    if (interactingWithButton) return;
    // Held in a field because the change is applied in OnMultiplierButtonEffectDone, which takes
    // no arguments and may run much later.
    multiplierChangeIncrease = increase;
    // Without a subscriber nobody would report the effect's end, and changingMultiplier would keep
    // blocking throws, so the change is applied at once.
    if (OnMultiplierButtonEffect.HasSubscribers())
        OnMultiplierButtonEffect.Invoke();  // its end calls OnMultiplierButtonEffectDone
    else
        OnMultiplierButtonEffectDone();
}

void RollButton::OnMultiplierButtonEffectDone() {
    if (auto* player = PlayerManager::Instance()) {
        player->ChangeRollMultiplier(multiplierChangeIncrease);
        // Must follow the change, since it reads the player's current value: after a step to 5 the
        // label shows "5x".
        UpdateMultiplierUI();
    }
    changingMultiplier = false;
    SetUserInteraction(false);
}

// Steps the multiplier down by the same route as a tap, effect included, and so does nothing while
// a throw is held.
void RollButton::ForceChangeMultiplier() { OnMultiplierButton(false); }

void RollButton::ShowOnboardingMultiplierAnim(bool show) {
    (show ? OnOnboadingMultiplierStartEffect : OnOnboadingMultiplierEndEffect).Invoke();
}

// Edits the translation in place as the text is localised: with a multiplier of 3, "{MP}" becomes
// "3". Without a player the placeholder stays.
void RollButton::OnUpdateMultiplierConfirmationText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (!multiplierConfirmationText || !player || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{MP}", std::to_string(player->GetCurrentRollMultiplierValue()));
}
