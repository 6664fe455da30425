/*
 * Runs the rating dialog: the rate button starts disabled, a slider move enables it, and pressing
 * it tells the player manager and may open the store page. SetUI wires the buttons without calling
 * the base, while ClearUI runs the base's clearing and then empties the rate button, so listeners
 * do not pile up over repeated shows.
 */
#include "game/ui/rate_us_popup.h"

#include "engine/core/game_object.h"
#include "game/player/player_manager.h"
#include "game/ui/web_links.h"

void RateUsPopup::OnEnable() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("Rate Us")}});
    if (auto* rate = button1.Get()) rate->interactable = false;
}

void RateUsPopup::SetUI() {
    if (!popupProperties) return;
    auto* rate = button1.Get();
    auto* close = closeButton.Get();
    // Both buttons get the close callback, so it runs whether the player rates or just closes.
    if (auto& properties = popupProperties->closeProperties; properties && properties->callback) {
        if (close) close->AddListener(properties->callback);
        if (rate) rate->AddListener(properties->callback);
    }
    if (rate) {
        rate->AddListener([this] { OnCloseButton(); });
        rate->AddListener([this] { OnRateButton(); });
    }
    if (close) {
        close->AddListener([this] { OnCloseButton(); });
        close->gameObject()->SetActive(true);
    }
}

void RateUsPopup::ClearUI() {
    GenericPopup::ClearUI();
    if (auto* rate = button1.Get()) rate->RemoveAllListeners();
}

void RateUsPopup::OnSliderValueChanged(float) {
    if (auto* rate = button1.Get()) rate->interactable = true;
}

void RateUsPopup::OnRateButton() {
    auto* player = PlayerManager::Instance();
    if (player) {
        player->RateUs();
        player->TrackEvent("Clicked Rate");
    }
    // The threshold is inclusive: a slider at 4 opens the store page, one at 3 does not.
    if (auto* slider = rateSlider.Get(); slider && slider->value() >= kStoreRating) WebLinks::Open(WebLinks::StorePage());
}
