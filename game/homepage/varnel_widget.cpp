/*
 * Fills the name, cash, picture and multiplier badge from the player manager, which holds the
 * state; the widget itself keeps only its subscription flag. Enabling subscribes to the manager's
 * two events and draws at once, so data that came while the widget was disabled still shows. The
 * update steps are virtual, so a derived widget can replace one and keep the rest. The multiplier
 * number reaches its label through the localisation hook added in Awake.
 */
#include "game/homepage/varnel_widget.h"

#include "engine/core/game_object.h"
#include "game/core/texture_cache_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"

std::string VarnelWidget::CashToString(int64_t amount) {
    const bool negative = amount < 0;
    // Negating in unsigned arithmetic keeps the lowest int64 value valid, where a signed negation
    // would overflow.
    const uint64_t cents = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    std::string text = std::to_string(cents / 100);
    // From 1000 dollars up only the whole dollars show.
    if (cents < 100000) {
        const uint64_t rest = cents % 100;
        // A last digit other than zero needs both decimals, with a padding zero below ten: 1234
        // gives "12.34" and 105 gives "1.05". Otherwise one decimal is enough, and a rest of zero
        // adds none, so 1500 gives "15".
        if (rest % 10 != 0)
            text += (rest < 10 ? ".0" : ".") + std::to_string(rest);
        else if (rest != 0)
            text += "." + std::to_string(rest / 10);
    }
    return negative && cents != 0 ? "-" + text : text;
}

std::string VarnelWidget::CashText(int64_t amount) {
    if (amount < 0) return "-$" + CashToString(-amount);
    return "$" + CashToString(amount);
}

void VarnelWidget::Awake() {
    if (auto* text = multiplierText.Get()) text->onLocalize.Add(this, &VarnelWidget::OnUpdateMultiplierText);
}

void VarnelWidget::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        // OnDisable must remove these with the same object and method pairs.
        player->OnRetrieveVarnelComplete.Add(static_cast<VarnelWidget*>(this), &VarnelWidget::UpdateUI);
        player->OnRollMultiplierChanged.Add(static_cast<VarnelWidget*>(this),
                                            &VarnelWidget::UpdateMultiplier);
        subscribed_ = true;
    }
    UpdateUI();
}

void VarnelWidget::OnDisable() {
    // The flag is set only when a player manager was there to subscribe to, so a disable without a
    // matching subscription removes nothing.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance()) {
        player->OnRetrieveVarnelComplete.Remove(static_cast<VarnelWidget*>(this), &VarnelWidget::UpdateUI);
        player->OnRollMultiplierChanged.Remove(static_cast<VarnelWidget*>(this),
                                               &VarnelWidget::UpdateMultiplier);
    }
}

void VarnelWidget::UpdateUI() {
    UpdateTexts();
    UpdateIcon();
    UpdateMultiplier();
}

void VarnelWidget::UpdateTexts() {
    UpdatePlayerNameText();
    UpdatePlayerCashText();
}

void VarnelWidget::UpdatePlayerNameText() {
    auto* player = PlayerManager::Instance();
    auto* text = playerNameText.Get();
    if (!player || !player->varnelData || !text) return;
    // A missing or empty name leaves the label's current text in place.
    const auto& name = player->varnelData->name;
    // Another player's name is never read as markup: escaped where the label is rich text.
    if (name && !name->empty()) text->SetText(text->richText() ? TextPlaceholders::EscapeRichText(*name) : *name);
}

void VarnelWidget::UpdatePlayerCashText() {
    auto* player = PlayerManager::Instance();
    auto* text = playerCashText.Get();
    if (!player || !player->varnelData || !text) return;
    text->SetText(CashText(player->varnelData->cash));
}

void VarnelWidget::UpdateIcon() {
    auto* player = PlayerManager::Instance();
    auto* image = playerIcon.Get();
    auto* cache = TextureCacheManager::Instance();
    if (!player || !player->varnelData || !image || !cache) return;
    const auto& address = player->varnelData->iconUrl;
    if (address && !address->empty()) cache->SetTextureForSprite(image, *address);
}

void VarnelWidget::UpdateMultiplier() {
    auto* text = multiplierText.Get();
    if (!text) return;
    engine::GameObject* badge = text->gameObject()->parent();
    // A multiplier of 1 changes nothing for the player, so the badge hides below 2.
    // GetMultiplierValue also returns 1 without a player manager, which hides it too.
    const bool shown = GetMultiplierValue() >= 2;
    if (badge) badge->SetActive(shown);
    // A hidden badge keeps its old text and colours; they are refreshed when it is shown again.
    if (!shown) return;
    UpdateMultiplierText();
    UpdateMultiplierColors();
}

void VarnelWidget::UpdateMultiplierText() {
    // Localising again starts from the translation, so "{MP}" is there to be filled with the new
    // value.
    if (auto* text = multiplierText.Get()) text->OnLocalize();
}

void VarnelWidget::OnUpdateMultiplierText(std::string& translation) {
    if (translation.empty()) return;
    TextPlaceholders::Fill(translation, "{MP}", std::to_string(GetMultiplierValue()));
}

void VarnelWidget::UpdateMultiplierColors() {
    const engine::Color color = GetMultiplierColor();
    for (auto& image : multiplierColorImages)
        if (auto* i = image.Get()) i->SetColor(color);
}

int32_t VarnelWidget::GetMultiplierValue() const {
    auto* player = PlayerManager::Instance();
    return player ? player->GetAttackMultiplierValue() : 1;
}

engine::Color VarnelWidget::GetMultiplierColor() const {
    auto* player = PlayerManager::Instance();
    return player ? player->GetAttackMultiplierColor() : engine::Color::White();
}
