/*
 * Takes the bought amount from the popup's properties and, on Continue, starts the roll animation
 * and closes.
 */
#include "game/store/purchase_successful_popup.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "game/store/purchase_success_properties.h"
#include "game/ui/ui_manager.h"

void PurchaseSuccessfulPopup::SetUI() {
    GenericPopup::SetUI();
    if (!popupProperties) return;
    // Properties of another type give null, and the previous amount and button state stay.
    if (auto* bought = dynamic_cast<const PurchaseSuccessProperties*>(popupProperties->specificProperties.get()))
        ShowUI(bought->purchasedRollsAmount);
}

void PurchaseSuccessfulPopup::ShowUI(int amount) {
    if (auto* button = continueButton.Get()) button->interactable = true;
    purchaseRollsAmount = amount;
}

// The button is disabled first so that a second tap cannot start the animation again; ShowUI
// enables it for the next purchase.
void PurchaseSuccessfulPopup::OnContinueButton() {
    if (auto* button = continueButton.Get()) button->interactable = false;
    StartCollectAnim(purchaseRollsAmount);
    OnCloseButton();
}

void PurchaseSuccessfulPopup::StartCollectAnim(int amount) {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // Caps the icons: with the default limit of 10, 3 rolls fly 3 icons and 250 fly 10.
    ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::Rolls, std::min(rollsCountCollectAnim, amount),
                        transform()->position(), nullptr, nullptr, 0);
}
