#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/minigames/cashout_records.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_popup.h"

// A PayPal payout: its amount, number, date, state, progress and address, and for a failed payout
// the retry button. The prize flows open it right after a cash prize was claimed.
class OrderDetailPaypalPopup : public UIPopup {
public:
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::GameObject> orderNumberLabelText;
    engine::Ref<engine::Text> orderNumberText;
    engine::Ref<engine::GameObject> orderPlacedLabelText;
    engine::Ref<engine::Text> orderPlacedText;
    engine::Ref<engine::GameObject> statusSending;
    engine::Ref<engine::GameObject> statusRedeemed;
    engine::Ref<engine::GameObject> statusClaimed;
    engine::Ref<engine::GameObject> statusFailed;
    engine::Ref<engine::GameObject> statusFlagged;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> descriptionHolder;
    engine::Ref<engine::GameObject> descriptionSending;
    engine::Ref<engine::GameObject> descriptionRedeemed;
    engine::Ref<engine::GameObject> descriptionClaimed;
    engine::Ref<engine::GameObject> descriptionFlagged;
    engine::Ref<engine::Text> emailToText;
    engine::Ref<engine::GameObject> retryButtonHolder;
    std::optional<CashOrderData> orderItemData;

    const std::optional<CashoutRewardData>& CurrentCashoutRewardData() const { return currentCashoutRewardData; }

    void SetItem(const CashOrderData& order);
    // Only for a failed payout: the retry goes once and the popup closes.
    void OnRetryButton();

protected:
    void Awake() override;
    // Opened by a prize flow, it shows the flow's prize; otherwise it keeps the earlier one.
    void OnEnable() override;

private:
    void Clear();
    engine::Coroutine FillAtEndOfFrame(uint64_t generation);
    void Fill(uint64_t generation);

    std::optional<CashoutRewardData> currentCashoutRewardData;
    std::shared_ptr<engine::Sprite> templateSprite_;
    std::string templateName_, templateNumber_, templatePlaced_, templateEmail_;
    uint64_t generation_ = 0;
};
