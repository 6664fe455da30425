#include "game/gameplay/roll_multiplier_widget.h"

#include "engine/core/game_object.h"
#include "game/gameplay/placeholders.h"
#include "game/player/player_manager.h"

void RollMultiplierWidget::Awake() {
    if (auto* text = multiplierText.Get()) text->onLocalize.Add(this, &RollMultiplierWidget::OnUpdateMultiplierText);
}

void RollMultiplierWidget::UpdateMultiplier() {
    if (GetMultiplierValue() < 2) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    UpdateMultiplierText();
    UpdateMultiplierColors();
}

void RollMultiplierWidget::UpdateMultiplierText() {
    if (auto* text = multiplierText.Get()) text->OnLocalize(true);
}

void RollMultiplierWidget::OnUpdateMultiplierText(std::string& translation) {
    if (translation.empty()) return;
    ReplacePlaceholder(translation, "{MP}", std::to_string(GetMultiplierValue()));
}

void RollMultiplierWidget::UpdateMultiplierColors() {
    const engine::Color color = GetMultiplierColor();
    for (auto& ref : multiplierColorImages)
        if (auto* image = ref.Get()) image->SetColor(color);
}

int RollMultiplierWidget::GetMultiplierValue() const {
    auto* player = PlayerManager::Instance();
    return player ? player->GetCurrentRollMultiplierValue() : 1;
}

engine::Color RollMultiplierWidget::GetMultiplierColor() const {
    auto* player = PlayerManager::Instance();
    return player ? player->GetCurrentRollMultiplierDarkColor() : engine::Color::White();
}
