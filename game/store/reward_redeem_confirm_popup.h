#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_popup.h"

// The token price and the balance before and after; Confirm sends the order once the player has
// ticked the toggle.
class RewardRedeemConfirmPopup : public UIPopup {
public:
    engine::Ref<engine::Text> itemNameText;
    // Each translation holds "{TK}".
    engine::Ref<engine::Localize> tokenPriceText;
    engine::Ref<engine::Localize> currentBalanceText;
    engine::Ref<engine::Localize> itemPurchasedPriceText;
    engine::Ref<engine::Localize> remainingBalanceText;
    engine::Ref<engine::Toggle> confirmToggle;
    engine::Ref<engine::Button> confirmButton;
    std::optional<RewardData> rewardData;
    int32_t currentTokensBalance = 0;
    int32_t remainingTokensBalance = 0;

    void SetItem(const RewardData& item);
    void ToggleValueChanged(bool on);
    void OnConfirmButton();
    // The localisation hooks of the four labels.
    void OnUpdateTokenPriceText(std::string& translation);
    void OnUpdateCurrentBalanceText(std::string& translation);
    void OnUpdateRemainingBalanceText(std::string& translation);

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Coroutine FillAtEndOfFrame();
    bool ConfirmAllowed() const;
    bool toggleBound_ = false;
};
