/*
 * Ties the scene objects of the status popup to the order they show. An order enters through
 * OnEnable or SetItem, waits in the two optional records, and is written out by Fill at the end of
 * the frame. The template fields and the generation counter keep one order's details from showing
 * under another.
 */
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
#include "engine/ui/localize.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_popup.h"

// A gift-card order that is being sent, is flagged, was refunded or has failed: its number, date,
// token price, a progress bar and, for a failed order, the refund button.
class OrderDetailStatusPopup : public UIPopup {
public:
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Text> orderNumberText;
    engine::Ref<engine::Text> orderPlacedText;
    engine::Ref<engine::Localize> tokenPriceText;  // "{TK}"
    // At most one of these four is on, picked by the marker of the order's look.
    engine::Ref<engine::GameObject> statusSending;
    engine::Ref<engine::GameObject> statusFailed;
    engine::Ref<engine::GameObject> statusFlagged;
    engine::Ref<engine::GameObject> statusRefunded;
    engine::Ref<engine::Slider> slider;
    // On whenever the look has a description; the three below carry the texts.
    engine::Ref<engine::GameObject> descriptionHolder;
    engine::Ref<engine::GameObject> descriptionSending;
    engine::Ref<engine::GameObject> descriptionFlagged;
    engine::Ref<engine::GameObject> descriptionRefunded;
    engine::Ref<engine::GameObject> emailToHolder;
    engine::Ref<engine::Localize> emailToText;  // "{Email}"
    engine::Ref<engine::GameObject> refundButtonHolder;
    std::optional<Order> orderItemData;
    // Empty when the order's reward was not found in the catalogue.
    std::optional<RewardData> rewardData;

    void SetItem(const Order& order, const std::optional<RewardData>& item);
    void OnRefundButton();
    // Edits the given translation in place.
    void OnUpdateTokenPriceText(std::string& translation);
    void OnUpdateEmailToText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Clear();
    engine::Coroutine FillAtEndOfFrame(uint64_t generation);
    void Fill(uint64_t generation);
    // Written in Awake and read by Clear.
    std::shared_ptr<engine::Sprite> templateSprite_;
    std::string templateName_, templateNumber_, templatePlaced_;
    // Raised by each SetItem; a Fill carrying an older number does nothing.
    uint64_t generation_ = 0;
};
