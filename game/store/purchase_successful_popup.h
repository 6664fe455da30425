#pragma once
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/ui/generic_popup.h"

// Thanks the player after every answered purchase validation; Continue flies the rolls bought into
// the currency bar's rolls counter and closes it.
class PurchaseSuccessfulPopup : public GenericPopup {
public:
    int purchaseRollsAmount = 0;
    engine::Ref<engine::Button> continueButton;
    // The most roll icons that fly.
    int rollsCountCollectAnim = 10;

    void ShowUI(int amount);
    void OnContinueButton();
    void StartCollectAnim(int amount);

protected:
    void SetUI() override;
};
