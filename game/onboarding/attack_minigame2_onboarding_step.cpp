/*
 * Guides the player through the end of an ATM attack with two overlays and, separately, holds back
 * an attack won on the board until the Varnel has been fetched. CheckUpdateStep answers true when
 * there is something to wait for; an overlay tap or the fetch callback later reports back to the
 * OnboardingManager. stepStarted links the attack's end to the later energy overlay, and
 * varnelToken_ tracks the one live subscription, dropped on completion, renewal or destruction.
 */
#include "game/onboarding/attack_minigame2_onboarding_step.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

using EventType = GlobalEnums::OnboardingEventType;

OnboardingScreen* MakeOnboardingOverlay(const engine::ObjectTemplate& overlayTemplate,
                                        const std::shared_ptr<OnboardingStep>& step) {
    auto* ui = UIManager::Instance();
    engine::GameObject* canvas = ui ? ui->uiCanvas() : nullptr;
    if (!overlayTemplate || !canvas) return nullptr;
    engine::GameObject* object = engine::Instantiate(overlayTemplate, canvas);
    auto* overlay = object ? object->GetComponent<OnboardingScreen>() : nullptr;
    if (!overlay) {
        // Without the overlay component nothing would ever refer to the new object, so it is
        // removed from the canvas at once.
        if (object) engine::DestroyImmediate(object);
        return nullptr;
    }
    // Set before activation, so code that runs on becoming active can already reach its step.
    overlay->parentOnboardingStep = step;
    object->SetActive(true);
    return overlay;
}

AttackMinigame2OnboardingStep::~AttackMinigame2OnboardingStep() {
    if (auto* player = PlayerManager::Instance()) Unsubscribe(varnelToken_, player->OnRetrieveVarnelComplete);
}

// Zero means no subscription, and the token is zeroed after removal, so calling this twice is
// harmless.
void AttackMinigame2OnboardingStep::Unsubscribe(uint64_t& token, engine::Event<>& event) {
    if (token) event.Remove(token);
    token = 0;
}

void AttackMinigame2OnboardingStep::OnStart() {
    DebugLogs::Log("[Onboarding] AttackMinigame2OnboardingStep.OnStart()");
}

namespace {

bool WonAttackItem(const PlayerManager& player) {
    const auto& end = player.diceGameEndData;
    if (!end || !end->awardedBreakableRewards) return false;
    // One matching reward is enough. The comparison is exact and case-sensitive, and a reward
    // without a type is passed over.
    for (const auto& reward : *end->awardedBreakableRewards)
        if (reward.type && !reward.type->empty() && *reward.type == "ATM_ATTACK") return true;
    return false;
}

}  // namespace

bool AttackMinigame2OnboardingStep::CheckUpdateStep(EventType eventType) {
    if (eventType == EventType::AttackManagerSetState) {
        auto* attack = ATMAttackMinigameManager::Instance();
        if (!attack || attack->state() != ATMAttackMinigameManager::ATMAttackState::MinigameEnd) return false;
        // Set before the alarm check, so an attack that ended without an alarm still leads to the
        // energy overlay.
        stepStarted = true;
        if (!ATMAttackMinigameManager::IsAlarmTriggered()) return false;
        // The attack waits only for an overlay that exists.
        screen1 = MakeOnboardingOverlay(screen1Template, shared_from_this());
        return static_cast<bool>(screen1);
    }
    if (eventType != EventType::GameplayManagerSetState) return false;
    auto* gameplay = GameplayManager::Instance();
    if (!gameplay) return false;
    auto* player = PlayerManager::Instance();
    if (gameplay->state() == GameplayState::OnboardingBeforeTriggerAttackMinigame && player && WonAttackItem(*player)) {
        // The same state can be reported again; dropping the old subscription first keeps one
        // completion from being handled twice.
        Unsubscribe(varnelToken_, player->OnRetrieveVarnelComplete);
        std::weak_ptr<OnboardingStep> weak = weak_from_this();
        // The weak pointer keeps the subscription from prolonging the step's life, and the
        // callback does nothing once the step is gone.
        varnelToken_ = player->OnRetrieveVarnelComplete.Add([weak] {
            if (auto self = std::dynamic_pointer_cast<AttackMinigame2OnboardingStep>(weak.lock()))
                self->OnRetrieveVarnelComplete();
        });
        // Called after subscribing, so even a completion raised during the call is heard.
        player->GetVarnel();
        return true;
    }
    if (gameplay->state() == GameplayState::OnboardingAfterCreateWorld && stepStarted && !screen2) {
        screen2 = MakeOnboardingOverlay(screen2Template, shared_from_this());
        return static_cast<bool>(screen2);
    }
    return false;
}

void AttackMinigame2OnboardingStep::OnRetrieveVarnelComplete() {
    if (auto* player = PlayerManager::Instance()) Unsubscribe(varnelToken_, player->OnRetrieveVarnelComplete);
    auto* onboarding = OnboardingManager::Instance();
    auto* gameplay = GameplayManager::Instance();
    // The fetch may finish late. OnStepDone is sent only if the tutorial is still at this gameplay
    // event and state, otherwise it would release a different wait.
    if (onboarding && onboarding->currentStepEventType() == EventType::GameplayManagerSetState && gameplay &&
        gameplay->state() == GameplayState::OnboardingBeforeTriggerAttackMinigame)
        onboarding->OnStepDone();
}

void AttackMinigame2OnboardingStep::OnScreenTap(OnboardingScreen& tapped) {
    DebugLogs::Log("[Onboarding] AttackMinigame2OnboardingStep.OnScreenTap()");
    auto* player = PlayerManager::Instance();
    if (&tapped == screen1.Get()) {
        tapped.gameObject()->SetActive(false);
        if (player) player->TrackEvent("Onboarding Tip Tap", PropertyTable{{"Source", std::string("ATM Alarm Trigger")}});
        if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepDone();
    } else if (&tapped == screen2.Get()) {
        tapped.gameObject()->SetActive(false);
        if (player) player->TrackEvent("Onboarding Tip Tap", PropertyTable{{"Source", std::string("ATM Energy Full")}});
        OnStepEnd();
    }
}

// Virtual, so a derived step can replace what follows the energy overlay's tap.
void AttackMinigame2OnboardingStep::OnStepEnd() {
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepEnd(this);
}
