#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/minigames/cashout_records.h"
#include "game/ui/generic_popup.h"

class PlayerManager;

// Where a prize paid in money or as a gift card is redeemed: the player types an address twice, the
// address is checked and kept with the player's credentials, and the prize is claimed with it. A
// cash-out is redeemed by its own request and confirmed on the panel; a competition prize is
// claimed by its competition's request and the popup closes. Closing asks first; closing again
// gives the prize up.
class ATMCashoutRedeemPopups : public GenericPopup {
public:
    struct PopupData {
        GlobalEnums::CashoutRewardType type = GlobalEnums::CashoutRewardType::None;
        engine::Ref<engine::GameObject> popupHolder;
        engine::Ref<engine::GameObject> popupConfirmHolder;
        engine::Ref<engine::Button> cancelButton;
        engine::Ref<engine::Button> redeemButton;
        engine::Ref<engine::Button> redeemConfirmButton;
        engine::Ref<engine::InputField> email;
        engine::Ref<engine::InputField> confirmEmail;
    };

    // The prize tags of the competitions; any other extraInfo is a cash-out's.
    static constexpr const char* kRoyaleJackpotWinner = "ROYALE_JACKPOT_WINNER";
    static constexpr const char* kCrownJackpotWinner = "CROWN_JACKPOT_WINNER";
    static constexpr const char* kCrownGiftCardWinner = "CROWN_GIFTCARD_WINNER";
    static constexpr const char* kTourneyCashWinner = "TOURNEY_CASH_WINNER";

    std::vector<PopupData> popups;
    engine::Ref<engine::GameObject> redeemCancelPopup;
    engine::Ref<engine::Image> itemImage;
    std::optional<size_t> currentPopupData;
    std::optional<CashoutRewardData> currentCashoutRewardData;
    bool didRedeem = false;

    const std::optional<CashoutRewardData>& CurrentCashoutRewardData() const { return currentCashoutRewardData; }
    bool IsCashout() const;
    // A cash-out's redemption was sent and not answered yet.
    bool RedeemInFlight() const { return redeemInFlight_; }

    void OnRedeem();
    void OnRedeemConfirm();
    void OnCancel();
    void OnUncancel();
    void OnCloseButton() override;
    void CheckEmail(const std::string& newEmail = {});
    void OnUpdateAmountText(std::string& translation);
    void OnUpdateExtraInfoText(std::string& translation);
    void ShowPopupConfirm();
    void GetImageFromCatalog();

    // The check of the address fields; the one the store's order popup uses too.
    static bool validateEmail(const std::string& email);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PopupData* Current();
    void ShowPopup();
    void Bind(PopupData& panel);
    void Unbind(PopupData& panel);
    // Gives the prize up: the competitions' prizes close the popup, a cash-out leaves the scene.
    void GiveUp();
    // A redemption answered after an error popup hid this one: shown again, at its confirmation.
    void OnRedeemAnsweredWhileHidden();

    bool redeemInFlight_ = false;
    bool listensToCatalog_ = false;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<PlayerManager> awaitingWhileHidden_;
};
