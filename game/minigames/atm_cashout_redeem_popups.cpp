/*
 * Runs the redemption of a prize, from typing an address to its confirmation. Enabling copies the
 * player's current reward, picks the panel whose type name matches it, binds that panel's controls
 * and listens for the redemption's answer; disabling undoes this. The reward's tag splits the
 * flow: competition prizes are claimed and the popup closes at once, while any other prize sends a
 * request and waits for the answer. One in-flight flag ties these parts together: it locks the
 * redeem button, and if the popup is hidden meanwhile, it moves the listening to a second handler
 * that brings the popup back.
 */
#include "game/minigames/atm_cashout_redeem_popups.h"

#include "engine/data/enum_names.h"
#include "game/core/debug_logs.h"
#include "game/core/email_address.h"
#include "game/core/money_text.h"
#include "game/core/texture_cache_manager.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

using RewardType = GlobalEnums::CashoutRewardType;

namespace {

// The competitions' tags; an older spelling of the crown gift card's reads as the one in use.
std::string PrizeTag(const std::optional<CashoutRewardData>& reward) {
    // No reward or no extraInfo gives an empty tag, which equals none of the competition tags and
    // so takes the ordinary cash-out path.
    std::string tag = reward && reward->extraInfo ? *reward->extraInfo : std::string();
    if (tag == "TOURNAMENT_GIFTCARD_WINNER") tag = ATMCashoutRedeemPopups::kCrownGiftCardWinner;
    return tag;
}

bool IsCompetitionTag(const std::string& tag) {
    // Expects a tag that went through PrizeTag; the older spelling would not match here.
    return tag == ATMCashoutRedeemPopups::kRoyaleJackpotWinner || tag == ATMCashoutRedeemPopups::kCrownJackpotWinner ||
           tag == ATMCashoutRedeemPopups::kCrownGiftCardWinner || tag == ATMCashoutRedeemPopups::kTourneyCashWinner;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

}  // namespace

bool ATMCashoutRedeemPopups::validateEmail(const std::string& email) { return EmailAddress::validateEmail(email); }

bool ATMCashoutRedeemPopups::IsCashout() const {
    // A missing or unknown type equals neither kind and gives false. OnRedeem uses the answer to
    // choose where the address is kept: paypalInfo for true, playerRedeemEmail for false.
    const auto type = currentCashoutRewardData ? currentCashoutRewardData->GetRewardType() : std::nullopt;
    return type == RewardType::ATM_CASH_PCT || type == RewardType::ATM_JACKPOT;
}

// Null when no panel was matched or the index is out of range, so callers have to check. The
// pointer leads into popups and must not be kept across a change of that vector's size.
ATMCashoutRedeemPopups::PopupData* ATMCashoutRedeemPopups::Current() {
    return currentPopupData && *currentPopupData < popups.size() ? &popups[*currentPopupData] : nullptr;
}

// ---------------------------------------------------------------- showing and hiding

void ATMCashoutRedeemPopups::OnEnable() {
    didRedeem = false;
    redeemInFlight_ = false;
    // Shown again before a hidden redemption's answer came: the usual subscription below takes it.
    if (auto* player = awaitingWhileHidden_.Get())
        player->OnCollectCashoutMinigameRedeemComplete.Remove(this, &ATMCashoutRedeemPopups::OnRedeemAnsweredWhileHidden);
    awaitingWhileHidden_.Reset();
    // The panel is not chosen yet, so both parts of each one are hidden; ShowPopup later turns on
    // the chosen one.
    for (auto& panel : popups) {
        Show(panel.popupHolder, false);
        Show(panel.popupConfirmHolder, false);
    }
    if (auto* player = PlayerManager::Instance()) {
        // Kept by value: a later change of the player's record does not alter the prize in the
        // middle of a redemption.
        currentCashoutRewardData = player->cashoutRewardData;
        player->OnCollectCashoutMinigameRedeemComplete.Add(this, &ATMCashoutRedeemPopups::ShowPopupConfirm);
        subscribedPlayer_ = player;
        if (currentCashoutRewardData && currentCashoutRewardData->type) {
            // The first panel whose enum name equals the reward's type string wins. Without a
            // match currentPopupData stays empty and Current() returns null.
            for (size_t i = 0; i < popups.size(); ++i)
                if (engine::EnumToName(popups[i].type) == *currentCashoutRewardData->type) {
                    currentPopupData = i;
                    break;
                }
            if (auto* panel = Current()) {
                Bind(*panel);
                // The picture of a gift card comes from the rewards catalogue, where extraInfo is
                // the reward's id. For the crown gift card extraInfo holds the competition tag
                // instead, so no catalogue is requested.
                if (currentCashoutRewardData->GetRewardType() == RewardType::GIFT_CARD &&
                    PrizeTag(currentCashoutRewardData) != kCrownGiftCardWinner) {
                    player->OnGetRewardsListComplete.Add(this, &ATMCashoutRedeemPopups::GetImageFromCatalog);
                    // Set before the request, since GetImageFromCatalog clears it; setting it
                    // afterwards would leave it wrong if the answer came inside the call.
                    listensToCatalog_ = true;
                    player->GetRewardsList();
                }
            }
        }
    }
    // Sets the redeem button's first state, before either field has changed.
    CheckEmail();
    ShowPopup();
}

void ATMCashoutRedeemPopups::OnDisable() {
    if (auto* player = subscribedPlayer_.Get()) {
        // Removed whether or not an answer is awaited: a hidden popup must not handle it with
        // ShowPopupConfirm, which only switches panels and does not bring the popup back.
        player->OnCollectCashoutMinigameRedeemComplete.Remove(this, &ATMCashoutRedeemPopups::ShowPopupConfirm);
        // An error popup hides this one while the redemption is re-sent; its answer still has to reach the player.
        if (redeemInFlight_) {
            player->OnCollectCashoutMinigameRedeemComplete.Add(this, &ATMCashoutRedeemPopups::OnRedeemAnsweredWhileHidden);
            awaitingWhileHidden_ = player;
        }
        if (listensToCatalog_) player->OnGetRewardsListComplete.Remove(this, &ATMCashoutRedeemPopups::GetImageFromCatalog);
    }
    listensToCatalog_ = false;
    subscribedPlayer_.Reset();
    if (auto* panel = Current()) {
        Show(panel->popupHolder, false);
        Show(panel->popupConfirmHolder, false);
        Unbind(*panel);
    }
    // Reset last, because Current() above needs the index to find the panel to hide and unbind.
    currentPopupData.reset();
}

void ATMCashoutRedeemPopups::Bind(PopupData& panel) {
    if (auto* button = panel.cancelButton.Get()) button->AddListener([this] { OnCancel(); });
    if (auto* button = panel.redeemButton.Get()) button->AddListener([this] { OnRedeem(); });
    if (auto* button = panel.redeemConfirmButton.Get()) button->AddListener([this] { OnRedeemConfirm(); });
    // Both fields lead to the same check, since a change in either can make the pair match or
    // differ.
    for (auto* field : {panel.email.Get(), panel.confirmEmail.Get()})
        if (field) field->onValueChanged.AddListener([this](const std::string& text) { CheckEmail(text); });
}

void ATMCashoutRedeemPopups::Unbind(PopupData& panel) {
    // OnEnable binds anew at each showing. Without this removal the handlers would pile up, and
    // one tap would run its handler several times.
    for (auto* button : {panel.cancelButton.Get(), panel.redeemButton.Get(), panel.redeemConfirmButton.Get()})
        if (button) button->RemoveAllListeners();
    for (auto* field : {panel.email.Get(), panel.confirmEmail.Get()})
        if (field) field->onValueChanged.RemoveAllListeners();
}

void ATMCashoutRedeemPopups::ShowPopup() {
    if (auto* panel = Current()) {
        Show(panel->popupHolder, true);
        Show(panel->popupConfirmHolder, false);
    }
    Show(redeemCancelPopup, false);
}

// ---------------------------------------------------------------- the address

void ATMCashoutRedeemPopups::CheckEmail(const std::string&) {
    // The argument is not used: both fields are read afresh, so the check gives the same result
    // whichever field changed and can also be called without text.
    auto* panel = Current();
    if (!panel) return;
    auto* button = panel->redeemButton.Get();
    if (!button) return;
    // The two texts are compared exactly as typed, so a difference in letter case alone keeps the
    // button disabled. A panel without one of the fields yields an empty text and can never enable
    // it.
    const std::string first = panel->email ? panel->email->text() : std::string();
    const std::string second = panel->confirmEmail ? panel->confirmEmail->text() : std::string();
    // One redemption at a time: the answer decides what comes next.
    button->interactable = !redeemInFlight_ && !first.empty() && !second.empty() && first == second && validateEmail(first);
}

void ATMCashoutRedeemPopups::OnRedeem() {
    auto* panel = Current();
    auto* player = PlayerManager::Instance();
    // The in-flight test is repeated here so that a second call cannot send another request,
    // whatever the button's state.
    if (!panel || !player || redeemInFlight_) return;
    // What was checked is what is kept and sent.
    const auto address = EmailAddress::Normalised(panel->email ? panel->email->text() : std::string());
    // An address that cannot be normalised ends the attempt before anything is stored or sent.
    if (!address) return;
    const std::string tag = PrizeTag(currentCashoutRewardData);
    // Checked before the credentials are changed, and needed because the claim below dereferences
    // both the record and its eventId.
    if (tag == kTourneyCashWinner && (!player->selectedTourneyHistoryData || !player->selectedTourneyHistoryData->eventId)) {
        DebugLogs::LogError("[redeem] no tourney history record to claim the prize of");
        return;
    }
    didRedeem = true;
    (IsCashout() ? player->playerCredentials.paypalInfo : player->playerCredentials.playerRedeemEmail) = *address;
    // Before any claim: the competitions' claims send the stored address.
    player->SavePlayerCredentialsData();
    if (tag == kRoyaleJackpotWinner) {
        player->ClaimCrownRoyalePrize();
        // The base class's close is called by name, because this class's own OnCloseButton would
        // ask whether to give the prize up.
        UIPopup::OnCloseButton();
    } else if (tag == kCrownJackpotWinner || tag == kCrownGiftCardWinner) {
        player->ClaimCrownTournamentPrize();
        UIPopup::OnCloseButton();
    } else if (tag == kTourneyCashWinner) {
        player->ClaimTourneyPrize(*player->selectedTourneyHistoryData->eventId);
        UIPopup::OnCloseButton();
    } else {
        // Set before the request, so that CheckEmail disables the button, OnDisable knows that an
        // answer is due, and an answer arriving inside the call can still clear it.
        redeemInFlight_ = true;
        CheckEmail();
        player->CollectCashoutMinigameRedeem(*address);
    }
}

void ATMCashoutRedeemPopups::ShowPopupConfirm() {
    // The answer ends the wait. The panel then switches from the address form to the confirmation,
    // whose button leaves for the world.
    redeemInFlight_ = false;
    if (auto* panel = Current()) {
        Show(panel->popupConfirmHolder, true);
        Show(panel->popupHolder, false);
    }
    Show(redeemCancelPopup, false);
}

void ATMCashoutRedeemPopups::OnRedeemAnsweredWhileHidden() {
    // The temporary subscription is dropped before the popup is shown again, because OnEnable
    // makes the usual one and two handlers must not take the same answer.
    if (auto* player = awaitingWhileHidden_.Get())
        player->OnCollectCashoutMinigameRedeemComplete.Remove(this, &ATMCashoutRedeemPopups::OnRedeemAnsweredWhileHidden);
    awaitingWhileHidden_.Reset();
    auto* ui = UIManager::Instance();
    // Showing comes before confirming: OnEnable chooses the panel again and opens its address
    // form, which ShowPopupConfirm then replaces. Done the other way round, the form would cover
    // the confirmation. If the popup cannot be shown, the handler stops here.
    if (!ui || !ui->ShowPopup(popupId, false)) return;
    ShowPopupConfirm();
}

void ATMCashoutRedeemPopups::OnRedeemConfirm() {
    if (auto* manager = ATMMinigameManger::Instance()) manager->GoBackToWorldScene();
}

// ---------------------------------------------------------------- giving up

void ATMCashoutRedeemPopups::OnCancel() {
    auto* panel = Current();
    if (!panel) return;
    // Both parts are hidden, so only the question stays visible; OnUncancel brings the address
    // form back.
    Show(panel->popupConfirmHolder, false);
    Show(panel->popupHolder, false);
    Show(redeemCancelPopup, true);
}

void ATMCashoutRedeemPopups::OnUncancel() {
    if (auto* panel = Current()) Show(panel->popupHolder, true);
    Show(redeemCancelPopup, false);
}

void ATMCashoutRedeemPopups::OnCloseButton() {
    auto* cancel = redeemCancelPopup.Get();
    // The question's own visibility tells the first close from the second. While it is hidden, a
    // close opens it; once it is shown, the next close gives the prize up. Without a question
    // object the prize is also given up at once.
    if (cancel && !cancel->activeSelf() && Current()) {
        OnCancel();
        return;
    }
    // Without a panel there is nothing to ask about: the close gives the prize up at once.
    GiveUp();
}

void ATMCashoutRedeemPopups::GiveUp() {
    // A competition prize only closes the popup and leaves the current scene in place; other
    // prizes lead to the world, or just close the popup when there is no manager.
    if (IsCompetitionTag(PrizeTag(currentCashoutRewardData))) {
        UIPopup::OnCloseButton();
        return;
    }
    // The server is not told: the prize stays unredeemed there.
    if (auto* manager = ATMMinigameManger::Instance())
        manager->GoBackToWorldScene();
    else
        UIPopup::OnCloseButton();
}

// ---------------------------------------------------------------- texts and picture

void ATMCashoutRedeemPopups::OnUpdateAmountText(std::string& translation) {
    if (translation.empty() || !Current() || !currentCashoutRewardData) return;
    std::string amount;
    // Counted prizes are written as whole numbers, so 25 becomes "25", while the two cash kinds
    // hold cents and are formatted as decimals. An unknown type fills the placeholder with an
    // empty text.
    switch (currentCashoutRewardData->GetRewardType().value_or(RewardType::None)) {
        case RewardType::TOKENS:
        case RewardType::ROLLS:
        case RewardType::GIFT_CARD:
            amount = std::to_string(currentCashoutRewardData->amount);
            break;
        case RewardType::ATM_CASH_PCT:
        case RewardType::ATM_JACKPOT:
            amount = MoneyFormat::CentsDecimal(currentCashoutRewardData->amount);
            break;
        case RewardType::None:
            break;
    }
    TextPlaceholders::Fill(translation, "{amount}", amount);
}

void ATMCashoutRedeemPopups::OnUpdateExtraInfoText(std::string& translation) {
    if (translation.empty() || !Current() || !currentCashoutRewardData) return;
    TextPlaceholders::Fill(translation, "{extra}", currentCashoutRewardData->extraInfo.value_or(""));
}

void ATMCashoutRedeemPopups::GetImageFromCatalog() {
    auto* player = PlayerManager::Instance();
    if (player && player->rewardsList && currentCashoutRewardData) {
        // The first entry with the matching id ends the search, even if it has no picture; the
        // image then stays as it was.
        for (const auto& reward : *player->rewardsList) {
            if (reward.rewardId != currentCashoutRewardData->extraInfo) continue;
            auto* cache = TextureCacheManager::Instance();
            if (cache && itemImage && reward.rewardImageUrl && !reward.rewardImageUrl->empty())
                cache->SetTextureForSprite(itemImage.Get(), *reward.rewardImageUrl);
            break;
        }
    }
    // Serves one answer only, whether or not a picture was found. Clearing the flag below tells
    // OnDisable that there is no catalogue handler left to remove.
    if (player) player->OnGetRewardsListComplete.Remove(this, &ATMCashoutRedeemPopups::GetImageFromCatalog);
    listensToCatalog_ = false;
}
