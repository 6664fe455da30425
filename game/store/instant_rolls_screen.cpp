/*
 * Fills the store screen's slots from the main store's products and keeps them in step with the
 * catalogue. The first enable takes the list and builds the buttons; from then on Update compares
 * the manager's revision with the one last built and rebuilds on a difference.
 */
#include "game/store/instant_rolls_screen.h"

#include "game/core/string_constants.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/store/iap_manager.h"
#include "game/ui/ui_manager.h"

namespace {
constexpr float kNotReadyDelay = 0.5f;
}

void InstantRollsScreen::TakeProducts() {
    auto* store = IAPManager::Instance();
    iapProductList = store ? store->GetProductsForGameView("MAIN_STORE") : std::vector<IapProductData>{};
    // Stored along with the list, so Update can tell whether these buttons are out of date.
    builtRevision_ = store ? store->ProductsRevision() : 0;
}

void InstantRollsScreen::CreateButtons() {
    InstantRollsButton::FillSlots(instantRollsButtonTemplate, buttonsHoldersList, iapProductList, buttons_);
}

void InstantRollsScreen::OnEnable() {
    // Later enables keep the existing buttons; changes are left to Update.
    if (!built_) {
        built_ = true;
        TakeProducts();
        CreateButtons();
    }
    if (auto* holder = GetRollsFloatingButtonHolder.Get()) {
        // Switching off first gives a holder that was already on a fresh activation.
        holder->SetActive(false);
        holder->SetActive(RemoteConfig::GetString(StringConstants::RemoteConfigOfferWallButtonLocation) == "Shop");
    }
    auto* store = IAPManager::Instance();
    if (store && store->IsInitialized()) return;
    if (auto* ui = UIManager::Instance()) ui->ShowPopupWithDelay(kNotReadyDelay, GlobalEnums::UIPopupId::IapNotInitializedPopup, true);
}

void InstantRollsScreen::Update() {
    // A store that started, or a catalogue that came, after the slots were filled.
    auto* store = IAPManager::Instance();
    // The comparison is for difference, not order, so several changes between two frames cost one
    // rebuild.
    if (!store || store->ProductsRevision() == builtRevision_) return;
    TakeProducts();
    CreateButtons();
}

void IAPStoreFloatingButton::OnButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::InstantRolls, true, false);
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked Floating Icon", PropertyTable{{"Source", std::string("More Rolls")}});
}
