#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/record.h"
#include "game/core/global_enums.h"
#include "game/worlds/record_codecs.h"
#include "game/worlds/world_records.h"

// The board template of one tutorial step. Two entries built from the same template asset carry
// the same worldTemplateInstanceId, so the roll loop can keep the board between them.
struct OnboardingWorldTemplateStepData {
    GlobalEnums::OnboardingStepId stepId = GlobalEnums::OnboardingStepId::WELCOME_BONUS_STEP;
    std::shared_ptr<const WorldTemplate> worldTemplate;
    int32_t worldTemplateInstanceId = 0;
    bool keepPrevIfSame = false;
    ENGINE_RECORD(OnboardingWorldTemplateStepData, stepId, worldTemplate, worldTemplateInstanceId, keepPrevIfSame)
};

struct OnboardingWorldTemplateCatalogData {
    std::vector<OnboardingWorldTemplateStepData> catalog;
    ENGINE_RECORD(OnboardingWorldTemplateCatalogData, catalog)
};
