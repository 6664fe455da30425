#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_screen.h"

// Every order of the player, gift cards and PayPal payouts together, newest first; a row's tap
// takes the action its state allows.
class OrderHistoryScreen : public UIScreen {
public:
    using OrderItemData = ::OrderItemData;

    engine::Ref<engine::GameObject> emptyLayer;
    engine::Ref<engine::GameObject> itemsListLayer;
    engine::Ref<engine::GameObject> itemsParent;
    engine::ObjectTemplate giftCardOrderHistoryButtonTemplate;
    engine::ObjectTemplate cashOrderHistoryButtonTemplate;
    // A PayPal claim was answered; its popup opens with the refreshed history.
    bool didPayPalClaim = false;

    void OnGetOrderHistoryComplete();
    // To the profile, whichever way the screen was reached.
    void OnCloseButton() override;
    void OnKeepRollingButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRewardsListComplete();
    void OnPayPalClaimComplete() { didPayPalClaim = true; }
    void RebuildList();
    void DestroyRows();
    bool subscribed_ = false;
};
