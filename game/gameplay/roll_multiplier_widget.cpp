/*
 * Shows the player's current roll multiplier as a badge and offers a shared helper that tints
 * images through their materials. UpdateMultiplier decides on visibility and then refreshes text
 * and colour. The text goes through localization: Awake subscribes a callback that fills in the
 * number whenever the label is localized.
 */
#include "game/gameplay/roll_multiplier_widget.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"

void TintMultiplierImages(const std::vector<engine::Ref<engine::Image>>& images, engine::Color dark,
                          engine::Color light) {
    for (auto& ref : images) {
        auto* image = ref.Get();
        if (!image) continue;
        // The shared default material is never tinted: the image gets its own copy.
        if (image->material() == image->defaultMaterial())
            image->SetMaterial(std::make_shared<engine::Material>(*image->material()));
        // An image that already has its own material is tinted in place, so repeated calls make no
        // further copies, but images sharing one non-default material change together.
        image->material()->SetColor("_ColorDark", dark);
        image->material()->SetColor("_ColorLight", light);
        image->SetMaterialDirty();
    }
}

void RollMultiplierWidget::Awake() {
    if (auto* text = multiplierText.Get()) text->onLocalize.Add(this, &RollMultiplierWidget::OnUpdateMultiplierText);
}

void RollMultiplierWidget::UpdateMultiplier() {
    // A badge that hid itself gets no OnEnable while inactive, so a multiplier rising from 1 needs
    // an explicit call here to bring it back.
    if (GetMultiplierValue() < 2) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    UpdateMultiplierText();
    UpdateMultiplierColors();
}

void RollMultiplierWidget::UpdateMultiplierText() {
    // The number is not written directly; localizing again lets the callback put it into the
    // translated text.
    if (auto* text = multiplierText.Get()) text->OnLocalize(true);
}

void RollMultiplierWidget::OnUpdateMultiplierText(std::string& translation) {
    if (translation.empty()) return;
    // With a multiplier of 5, "x{MP}" becomes "x5".
    TextPlaceholders::Fill(translation, "{MP}", std::to_string(GetMultiplierValue()));
}

void RollMultiplierWidget::UpdateMultiplierColors() {
    const engine::Color color = GetMultiplierColor();
    for (auto& ref : multiplierColorImages)
        if (auto* image = ref.Get()) image->SetColor(color);
}

int RollMultiplierWidget::GetMultiplierValue() const {
    auto* player = PlayerManager::Instance();
    // The fallback of 1 is below the limit of 2 and so keeps the badge hidden when there is no
    // player manager.
    return player ? player->GetCurrentRollMultiplierValue() : 1;
}

engine::Color RollMultiplierWidget::GetMultiplierColor() const {
    auto* player = PlayerManager::Instance();
    return player ? player->GetCurrentRollMultiplierDarkColor() : engine::Color::White();
}
