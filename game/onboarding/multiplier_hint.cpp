/*
 * Asks the server to unlock the roll multiplier and shows an overlay when the answer arrives.
 * CheckUpdateStep both decides and sends the request, so a yes has already started the work, and
 * the hint is the manager's current one while it waits. A tap and the dismiss control meet in End,
 * which hides the overlay and hands control back to OnboardingManager.
 */
#include "game/onboarding/multiplier_hint.h"

#include "game/core/utils.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/gameplay/roll_button.h"
#include "game/onboarding/onboarding_hint_overlay.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {
constexpr int64_t kTicksPerDay = 86'400LL * 10'000'000LL;
}

bool MultiplierHint::CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) {
    if (eventType != GlobalEnums::OnboardingEventType::GameplayManagerSetState) return false;
    auto* session = GameplayManager::Instance();
    if (!session || session->state() != GameplayState::RollReady) return false;
    auto* player = PlayerManager::Instance();
    if (!player || !player->userAppStatus || player->userAppStatus->multiplierUnlocked) return false;
    // Whole-day division: 23 hours give 0 and 24 hours give 1. Either condition is enough, so a
    // newer account passes with 30 rolls and is declined with 29.
    const bool dayOld = player->GetPlayerAccountAge() / kTicksPerDay > 0;
    if (!dayOld && player->GetRollsBalance() < kRollsToUnlock) return false;
    // The overlay waits for the server: the multiplier is its to unlock.
    std::weak_ptr<OnboardingStep> self = weak_from_this();
    // The answer may come after the hint is gone; the weak reference then makes it do nothing.
    player->UnlockDiceRollMultiplier([self] {
        if (auto hint = std::static_pointer_cast<MultiplierHint>(self.lock())) hint->ShowHint();
    });
    return true;
}

void MultiplierHint::ShowHint() {
    // End hides the overlay without destroying it, so a second answer finds it here and makes no
    // other.
    if (screen) return;
    screen = MakeOnboardingOverlay(screenTemplate, *this);
}

void MultiplierHint::OnScreenTap(OnboardingScreen& overlay) { End(overlay, true); }

void MultiplierHint::OnDismiss(OnboardingScreen& overlay) { End(overlay, false); }

void MultiplierHint::End(OnboardingScreen& overlay, bool tracked) {
    if (&overlay != screen.Get()) return;
    HideOnboardingOverlay(&overlay);
    if (tracked) TrackOnboardingTap("Tool Tip Tap", "Multiplier Unlocked");
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnHintEnd(this);
}

void MultiplierHintScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    auto* dummy = rollButtonDummy.Get();
    auto* session = GameplayManager::Instance();
    auto* ui = UIManager::Instance();
    auto* canvasObject = ui ? ui->uiCanvas() : nullptr;
    auto* canvas = canvasObject ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
    if (!dummy || !session || !session->worldData() || !canvas) return;
    // The start position is a point in the world and has to be converted for the canvas.
    dummy->transform()->SetPosition(
        Utils::WorldToUISpace(canvas, session->worldData()->worldPhysicsSettings.startPosition));
}

RollButton* MultiplierHintScreen::rollButton() const {
    auto* ui = UIManager::Instance();
    auto* gameplay = ui ? dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay)) : nullptr;
    return gameplay && GameplayManager::Instance() ? gameplay->rollButton.Get() : nullptr;
}

void MultiplierHintScreen::OnDismiss() {
    if (auto hint = std::dynamic_pointer_cast<MultiplierHint>(parentOnboardingStep.lock())) hint->OnDismiss(*this);
    // Runs even when the owner is gone or is another kind of step, so dismissing still gives the
    // input back.
    if (auto* button = rollButton()) button->EnableMultiplierInput(true);
}
