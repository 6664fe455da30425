#include "game/onboarding/onboarding_manager.h"

#include <optional>
#include <utility>

#include "game/core/global_enums.h"
#include "game/player/player_manager.h"

namespace {

// The server's tutorial step; none without a player manager, an app status or its step.
std::optional<GlobalEnums::OnboardingStepId> ServerStep() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->userAppStatus || !player->userAppStatus->onBoardingStep) return std::nullopt;
    return engine::EnumFromName<GlobalEnums::OnboardingStepId>(*player->userAppStatus->onBoardingStep)
        .value_or(GlobalEnums::OnboardingStepId::NORMAL_FLOW);
}

}  // namespace

bool OnboardingManager::IsOnboardingDone() const {
    return ServerStep() == GlobalEnums::OnboardingStepId::NORMAL_FLOW;
}

bool OnboardingManager::CheckUpdateStep(EventType eventType) {
    currentStepEventType_ = eventType;
    if (!IsOnboardingDone() && !currentStep_) {
        const auto id = ServerStep();
        for (const auto& entry : steps) {
            if (!id || entry.id != *id || !entry.step || !entry.step->CheckConditions()) continue;
            currentStep_ = entry.step;
            currentStep_->OnStart();
            break;
        }
    }
    if (currentStep_ && currentStep_->CheckUpdateStep(eventType)) return true;
    OnOnboardingStepDone.Raise(eventType);
    currentStepEventType_ = EventType::None;
    return false;
}

void OnboardingManager::OnStepDone() {
    const EventType eventType = std::exchange(currentStepEventType_, EventType::None);
    OnOnboardingStepDone.Raise(eventType);
}

bool OnboardingManager::CanResetTournament() const {
    if (IsOnboardingDone()) return true;
    const auto id = ServerStep();
    return id != GlobalEnums::OnboardingStepId::TOURNAMENT_CROWN_DESTROY_STEP &&
           id != GlobalEnums::OnboardingStepId::TOURNAMENT_CROWN_SPAWN_STEP;
}

bool OnboardingManager::CanShowInterstitial() const {
    return currentStep_ && currentStep_->CanShowInterstitial();
}

bool OnboardingManager::CheckShowHint(EventType eventType) {
    // Every hint is offered the event, also while one runs; one that takes it replaces the current.
    for (const auto& hint : hints) {
        if (!hint || !hint->CheckUpdateStep(eventType)) continue;
        currentHint_ = hint;
        currentHintEventType_ = eventType;
        hint->OnStart();
        return true;
    }
    OnOnboardingHintDone.Raise(eventType);
    currentHintEventType_ = EventType::None;
    return false;
}

void OnboardingManager::OnHintEnd(const OnboardingStep* hint) {
    if (!hint || hint != currentHint_.get()) return;
    const EventType eventType = currentHintEventType_;
    currentHint_.reset();
    CheckShowHint(eventType);
    currentHintEventType_ = EventType::None;
}
