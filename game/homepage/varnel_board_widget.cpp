/*
 * Draws the Varnel with sprites on the board and decides whether its available or not-available
 * look shows. UpdateUI replaces the base version but keeps its steps, adding the tutorial check at
 * the end. The picture arrives through a callback from the texture cache, and only then is it
 * scaled to the placeholder's box.
 */
#include "game/homepage/varnel_board_widget.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "game/core/global_enums.h"
#include "game/core/texture_cache_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/roll2_onboarding_step.h"
#include "game/player/player_manager.h"

namespace {

using StepId = GlobalEnums::OnboardingStepId;

// The second guided roll introduces the Varnel part-way through.
bool IntroducedBySecondRoll() {
    auto* onboarding = OnboardingManager::Instance();
    auto* step = onboarding ? dynamic_cast<Roll2OnboardingStep*>(onboarding->currentStep()) : nullptr;
    return step && step->varnelShown;
}

}  // namespace

bool VarnelBoardWidget::IsVarnelAvailable() {
    const StepId step = OnboardingManager::CurrentStepId();
    // Steps compare by their enum order: an earlier step hides the Varnel, a later one shows it,
    // and ROLL_2_STEP itself depends on how far that step has got.
    if (static_cast<int>(step) <= static_cast<int>(StepId::ROLL_2_STEP))
        return step == StepId::ROLL_2_STEP && IntroducedBySecondRoll();
    return true;
}

void VarnelBoardWidget::UpdateUI() {
    UpdateTexts();
    UpdateIcon();
    UpdateMultiplier();
    ShowAvailable(IsVarnelAvailable());
}

void VarnelBoardWidget::ShowAvailable(bool show) {
    if (auto* holder = availableHolder.Get()) holder->SetActive(show);
    if (auto* holder = notAvailableHolder.Get()) holder->SetActive(!show);
}

void VarnelBoardWidget::UpdateIcon() {
    auto* player = PlayerManager::Instance();
    auto* renderer = playerIconSR.Get();
    auto* cache = TextureCacheManager::Instance();
    if (!player || !player->varnelData || !renderer || !cache) return;
    const auto& address = player->varnelData->iconUrl;
    if (!address || address->empty()) return;
    // The callback may run after this widget is gone, so it holds a Ref and checks it instead of
    // capturing a bare pointer.
    engine::Ref<VarnelBoardWidget> self(this);
    cache->SetTextureForSprite(renderer, *address, [self](engine::SpriteRenderer* target) {
        if (auto* widget = self.Get()) widget->OnTextureSet(target);
    });
}

void VarnelBoardWidget::OnTextureSet(engine::SpriteRenderer* renderer) {
    auto* picture = playerIconSR.Get();
    auto* placeholder = playerIconGenericSR.Get();
    // Only the widget's current picture renderer is fitted, and only when there is a placeholder
    // to measure against.
    if (!renderer || renderer != picture || !placeholder) return;
    if (!picture->sprite || !placeholder->sprite) return;
    const engine::Vector3 pictureSize = picture->sprite->bounds().Size();
    const engine::Vector3 boxSize = placeholder->sprite->bounds().Size();
    // A picture without area cannot be fitted; it keeps its scale.
    if (pictureSize.x <= 0 || pictureSize.y <= 0) return;
    const engine::Vector3 boxScale = placeholder->transform()->localScale();
    // The smaller ratio keeps the proportions and fits both sides: a 6 by 4 picture in a 2 by 2
    // box scaled by 1.5 gets min(3/6, 3/4) = 0.5 and shows as 3 by 2.
    const float s = std::min(boxSize.x * boxScale.x / pictureSize.x, boxSize.y * boxScale.y / pictureSize.y);
    picture->transform()->SetLocalScale({s, s, s});
}

void VarnelBoardWidget::UpdateMultiplierColors() {
    const engine::Color color = GetMultiplierColor();
    for (auto& renderer : multiplierColorSRs)
        if (auto* r = renderer.Get()) r->color = color;
}
