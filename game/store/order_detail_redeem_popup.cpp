/*
 * Takes the address for a gift card twice and lets the player continue only when it is acceptable
 * and both entries agree. The fill at the end of the frame writes the reward's name and the
 * account's address; that fill and each edit run CheckEntry, which sets the message and the
 * button. Continue stores the normalised address and opens the confirmation.
 */
#include "game/store/order_detail_redeem_popup.h"

#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

// A missing field reads as empty text, so callers need no null test.
std::string FieldText(const engine::Ref<engine::InputField>& field) {
    auto* input = field.Get();
    return input ? input->text() : std::string();
}

}  // namespace

void OrderDetailRedeemPopup::OnEnable() {
    if (auto* button = continueButton.Get()) button->interactable = false;
    auto* player = PlayerManager::Instance();
    if (player && player->selectedRewardData) {
        rewardData = player->selectedRewardData;
        StartCoroutine(FillAtEndOfFrame());
    }
    // Checked now as well as after the fill, because without a selected reward no fill is started
    // here.
    CheckEntry();
}

void OrderDetailRedeemPopup::SetItem(const RewardData& item) {
    rewardData = item;
    StartCoroutine(FillAtEndOfFrame());
}

engine::Coroutine OrderDetailRedeemPopup::FillAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    if (!rewardData) co_return;
    const std::string name = rewardData->rewardName.value_or("");
    if (!name.empty())
        if (auto* text = itemNameText.Get()) text->SetText(TextPlaceholders::EscapeRichText(name));
    // Only the first field: the player types the address again to confirm it.
    auto* player = PlayerManager::Instance();
    if (player && !player->playerCredentials.playerEmail.empty())
        if (auto* input = emailInput.Get()) input->SetText(player->playerCredentials.playerEmail);
    // The address just written needs a new check: with the second field still empty it counts as a
    // mismatch.
    CheckEntry();
}

bool OrderDetailRedeemPopup::EntryValid() const {
    const std::string email = FieldText(emailInput);
    // Compared exactly as typed, so a difference in case alone is a mismatch.
    return validateEmail(email) && email == FieldText(confirmEmailInput);
}

void OrderDetailRedeemPopup::CheckEntry() {
    const bool valid = EntryValid();
    if (auto* text = validateText.Get()) text->SetText(valid ? kValidText : kInvalidText);
    if (auto* button = continueButton.Get()) button->interactable = valid;
}

void OrderDetailRedeemPopup::OnEmailValueChange(const std::string&) { CheckEntry(); }

void OrderDetailRedeemPopup::OnConfirmEmailValueChange(const std::string&) { CheckEntry(); }

void OrderDetailRedeemPopup::OnContinueButton() {
    auto* player = PlayerManager::Instance();
    const std::string email = FieldText(emailInput);
    if (player && email == FieldText(confirmEmailInput)) {
        // What was checked is what is stored and sent: the mapped, trimmed form.
        if (auto address = EmailAddress::Normalised(email)) {
            // Stored before the confirmation opens, and apart from playerEmail, which keeps the
            // account's own address.
            player->playerCredentials.playerRedeemEmail = *address;
            if (auto* ui = UIManager::Instance())
                ui->ShowPopup(GlobalEnums::UIPopupId::RewardRedeemConfirmPopup, true);
            OnCloseButton();
        }
    }
    // Presses whose address was refused are tracked too.
    if (player)
        player->TrackEvent("Clicked Continue",
                           PropertyTable{{"Source", std::string("Instant Reward Email")},
                                         {"Reward Name", rewardData ? rewardData->rewardName.value_or("") : ""}});
}
