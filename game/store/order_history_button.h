#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/store/reward_order_records.h"

// A row of the order history: the order's picture, its name and the marker of its state.
class OrderHistoryButton : public engine::Component {
public:
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Button> button;

    virtual void OnButton() = 0;

protected:
    void SetPicture(const std::string& address);
};

class GiftCardOrderHistoryButton : public OrderHistoryButton {
public:
    struct StatusLayer {
        GlobalEnums::RewardStatus status = GlobalEnums::RewardStatus::Sending;
        engine::Ref<engine::GameObject> UIObject;
    };
    std::vector<StatusLayer> statusLayerList;
    std::optional<Order> orderItemData;

    void SetItem(const std::optional<Order>& order, const std::optional<RewardData>& reward);
    // By the order's state: the status popup, the claim, the details, or nothing.
    void OnButton() override;

protected:
    // The row's claim goes once: its button waits while the claim is on its way.
    void Update() override;
};

class CashOrderHistoryButton : public OrderHistoryButton {
public:
    struct StatusLayer {
        GlobalEnums::CashOrderStatus status = GlobalEnums::CashOrderStatus::REQUESTED;
        engine::Ref<engine::GameObject> UIObject;
    };
    std::vector<StatusLayer> statusLayerList;
    std::optional<CashOrderData> orderItemData;

    void SetItem(const std::optional<CashOrderData>& order, const std::string& pictureAddress);
    // By the order's status text: the PayPal popup, the PayPal claim, or nothing.
    void OnButton() override;

protected:
    void Update() override;
};
