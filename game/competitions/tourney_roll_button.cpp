#include "game/competitions/tourney_roll_button.h"

#include <memory>

#include "game/competitions/tourney_minigame_manager.h"
#include "game/gameplay/roll_multiplier_widget.h"
#include "game/player/player_manager.h"

void TourneyRollButton::Awake() {
    animator_ = GetComponent<engine::Animator>();
    if (auto* animator = animator_.Get()) animator->keepAnimatorStateOnDisable = true;
    // Each image tints its own copy, so other users of the material keep their colours.
    for (auto& ref : multiplierColorImages)
        if (auto* image = ref.Get()) image->SetMaterial(std::make_shared<engine::Material>(*image->material()));
    UpdateMultiplierUI();
}

void TourneyRollButton::OnEnable() {
    tapAllowed = true;
}

void TourneyRollButton::UpdateMultiplierUI() {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || multiplierColorImages.empty()) return;
    // The tourney always wears the first multiplier's colours.
    TintMultiplierImages(multiplierColorImages, player->GetSpecificRollMultiplierDarkColor(0),
                         player->GetSpecificRollMultiplierLightColor(0));
}

void TourneyRollButton::ShowButton(bool show, bool input) {
    gameObject()->SetActive(show);
    EnableInput(input);
}

void TourneyRollButton::EnableInput(bool enable) {
    inputEnabled = enable;
    auto* holder = inputHandlersHolder.Get();
    if (!holder) return;
    holder->SetActive(enable);
    EnableRollInput(enable);
}

void TourneyRollButton::EnableRollInput(bool enable) {
    if (auto* handler = rollInputHandler.Get()) handler->SetActive(enable);
}

void TourneyRollButton::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* c = canvasOverrideSorting.Get()) c->overrideSorting = activate;
}

bool TourneyRollButton::NothingThrown() const {
    const auto* session = TourneyMinigameManager::Instance();
    return session && session->state() == TourneyMinigameManager::GameplayState::RollReady;
}

void TourneyRollButton::GiveControlsBack() {
    if (auto* session = TourneyMinigameManager::Instance()) session->ShowInteractiveEnabledUI();
}

void TourneyRollButton::OnPress(engine::Vector2 position) {
    OnRollInput.Raise();
    pressedInRollReady_ = NothingThrown();
    RollButtonBase::OnPress(position);
}

void TourneyRollButton::OnRelease(engine::Vector2 position, bool valid) {
    if (InputBlocked()) {
        // The session moved on under the finger (its time ran out): the press just ends.
        RollButtonBase::CancelPress();
        pressedInRollReady_ = false;
        return;
    }
    RollButtonBase::OnRelease(position, valid);
    if (pressedInRollReady_ && NothingThrown()) GiveControlsBack();
    pressedInRollReady_ = false;
}

void TourneyRollButton::CancelPress() {
    const bool held = isPointerDown;
    RollButtonBase::CancelPress();
    if (held && pressedInRollReady_ && NothingThrown()) GiveControlsBack();
    pressedInRollReady_ = false;
}

void TourneyRollButton::OnInputAnimsDone() {
    OnValidRoll.Invoke();
    // After a throw the button waits hidden for the next RollReady; if nothing was thrown, or the
    // session is ready again already, it stays.
    if (!NothingThrown()) gameObject()->SetActive(false);
}
