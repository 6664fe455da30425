#pragma once
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_screen.h"

class RewardsScreen;

// One gift card of the catalogue: its picture, face value and token price. A tap opens its
// redemption when the player holds a valid complete membership card.
class RewardButton : public engine::Component {
public:
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> rewardPriceAmountText;
    engine::Ref<engine::Text> tokenPriceText;
    engine::Ref<engine::Button> button;
    std::optional<RewardData> rewardData;
    // The screen that made the card; none when the card only shows an item (the redeem screen).
    engine::Ref<RewardsScreen> rewardsScreen;

    void SetItem(const std::optional<RewardData>& reward, RewardsScreen* screen);
    void OnButton();
    // The card's animation ended: it keeps its last pose.
    void OnAnimationFinished();
};

// The gift-card store: the catalogue as a grid of cards, or the closed store; the membership
// card's slot and its two messages.
class RewardsScreen : public UIScreen {
public:
    engine::Ref<engine::GameObject> storeClosedBkg;
    engine::Ref<engine::GameObject> storeClosedSign;
    engine::Ref<engine::GameObject> storeOpenBkg;
    engine::Ref<engine::GameObject> storeOpenObjectsHolder;
    engine::Ref<engine::GameObject> itemsParent;
    engine::ObjectTemplate rewardButtonTemplate;
    engine::Ref<engine::GameObject> membershipCardSlot;
    engine::Ref<engine::GameObject> membershipCardSlotFull;
    engine::Ref<engine::GameObject> membershipCardNeededMessage;
    engine::Ref<engine::GameObject> membershipCardCompletedMessage;
    engine::Ref<engine::GameObject> GetRollsFloatingButtonHolder;

    // A catalogue reply was stored: the open or closed store, its cards.
    void UpdateUI();
    void UpdateMembershipCardUI();
    void OnMembershipCardButton();
    void OnLockedButton();
    void ShowMembershipCardNeeded();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DestroyCards();
    bool subscribed_ = false;
};
