#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/email_address.h"
#include "game/store/reward_order_records.h"
#include "game/ui/ui_popup.h"

// The address a gift card goes to, typed twice and checked; Continue stores it and opens the
// confirmation.
class OrderDetailRedeemPopup : public UIPopup {
public:
    static constexpr std::string_view MatchEmailPattern = EmailAddress::MatchEmailPattern;
    static constexpr const char* kValidText = "All ok!";
    static constexpr const char* kInvalidText = "Email mismatch or invalid!";

    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Text> validateText;
    engine::Ref<engine::Text> emailText;
    engine::Ref<engine::Text> confirmEmailText;
    engine::Ref<engine::InputField> emailInput;
    engine::Ref<engine::InputField> confirmEmailInput;
    engine::Ref<engine::Button> continueButton;
    std::optional<RewardData> rewardData;

    static bool validateEmail(std::string_view email) { return EmailAddress::validateEmail(email); }

    void OnEmailValueChange(const std::string& text);
    void OnConfirmEmailValueChange(const std::string& text);
    void OnContinueButton();
    void SetItem(const RewardData& item);

protected:
    void OnEnable() override;

private:
    engine::Coroutine FillAtEndOfFrame();
    // Valid: the first field is an acceptable address and the second the same text.
    bool EntryValid() const;
    void CheckEntry();
};
