#include "game/onboarding/onboarding_manager.h"

#include "game/core/global_enums.h"
#include "game/player/player_manager.h"

bool OnboardingManager::IsOnboardingDone() const {
    auto* player = PlayerManager::Instance();
    if (!player || !player->userAppStatus || !player->userAppStatus->onBoardingStep) return false;
    return *player->userAppStatus->onBoardingStep ==
           engine::EnumToName(GlobalEnums::OnboardingStepId::NORMAL_FLOW);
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
