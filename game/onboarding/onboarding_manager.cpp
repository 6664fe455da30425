#include "game/onboarding/onboarding_manager.h"

#include "game/core/global_enums.h"
#include "game/player/player_manager.h"

bool OnboardingManager::IsOnboardingDone() const {
    auto* player = PlayerManager::Instance();
    if (!player || !player->userAppStatus || !player->userAppStatus->onBoardingStep) return false;
    return *player->userAppStatus->onBoardingStep == engine::EnumToName(GlobalEnums::OnboardingStepId::NORMAL_FLOW);
}
