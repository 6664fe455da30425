/*
 * Builds the reward catalogue from the player's stored list and passes a tapped card on to the
 * redeem screen. Enabling the screen subscribes to the list's completion event and then requests
 * the list; the event runs UpdateUI, which switches between the open and closed store and rebuilds
 * the cards. The membership card's state is polled on every Update instead, and it also decides
 * whether a tapped card opens or asks for the membership card. Disabling the screen undoes the
 * subscription and destroys the cards.
 */
#include "game/store/rewards_screen.h"

#include "engine/anim/animator.h"
#include "game/core/texture_cache_manager.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/store/store_view_parts.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

using namespace StoreViewParts;

// ---------------------------------------------------------------- the card

void RewardButton::SetItem(const std::optional<RewardData>& reward, RewardsScreen* screen) {
    rewardData = reward;
    rewardsScreen = screen;
    // An empty reward clears the stored data but leaves the picture and texts as they were.
    if (!reward) return;
    const std::string address = reward->rewardImageUrl.value_or("");
    if (!address.empty())
        if (auto* cache = TextureCacheManager::Instance()) cache->SetTextureForSprite(itemImage.Get(), address);
    if (auto* text = rewardPriceAmountText.Get()) text->SetText(RewardOrders::FaceValueText(reward->priceAmount));
    if (auto* text = tokenPriceText.Get()) text->SetText(std::to_string(reward->prizeAmount));
}

void RewardButton::OnButton() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    if (!player->HasValidMembershipCardComplete()) {
        if (auto* screen = rewardsScreen.Get()) screen->ShowMembershipCardNeeded();
        return;
    }
    // The selection must be stored before the screen is shown, because RewardRedeemScreen reads it
    // in its OnEnable.
    player->selectedRewardData = rewardData;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::RewardRedeem, true, false);
    player->TrackEvent("Clicked Instant Rewards",
                       PropertyTable{{"Reward Name", rewardData ? rewardData->rewardName.value_or("") : ""}});
}

void RewardButton::OnAnimationFinished() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

// ---------------------------------------------------------------- the screen

void RewardsScreen::OnEnable() {
    auto* player = PlayerManager::Instance();
    // Subscribing comes before the request below, so even an immediate reply reaches UpdateUI. The
    // flag keeps a second enable from adding the handler twice.
    if (player && !subscribed_) {
        player->OnGetRewardsListComplete.Add(this, &RewardsScreen::UpdateUI);
        subscribed_ = true;
    }
    SetActive(membershipCardSlot, false);
    SetActive(membershipCardSlotFull, false);
    SetActive(membershipCardNeededMessage, false);
    SetActive(membershipCardCompletedMessage, false);
    SetActive(GetRollsFloatingButtonHolder, RemoteConfig::GetString("offer_wall_button_location") == "Rewards");
    if (player) player->GetRewardsList();
}

void RewardsScreen::OnDisable() {
    if (auto* player = PlayerManager::Instance(); player && subscribed_)
        player->OnGetRewardsListComplete.Remove(this, &RewardsScreen::UpdateUI);
    subscribed_ = false;
    DestroyCards();
}

void RewardsScreen::Update() { UpdateMembershipCardUI(); }

void RewardsScreen::DestroyCards() {
    auto* parent = itemsParent.Get();
    if (!parent) return;
    for (auto& child : parent->children()) engine::Destroy(child.get());
}

void RewardsScreen::UpdateUI() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    const bool open = player->StoreOpen;
    SetActive(storeClosedBkg, !open);
    SetActive(storeClosedSign, !open);
    SetActive(storeOpenBkg, open);
    SetActive(storeOpenObjectsHolder, open);
    // A closed store stops here: the existing cards are not rebuilt and the coming-soon popup
    // stays away.
    if (!open) return;
    DestroyCards();
    // A list that was never stored and a list without entries are treated alike.
    const bool empty = !player->rewardsList || player->rewardsList->empty();
    if (!empty) {
        for (const auto& reward : *player->rewardsList) {
            auto* card = engine::Instantiate(rewardButtonTemplate, itemsParent.Get());
            // The card gets this screen so that its tap can call ShowMembershipCardNeeded here.
            if (auto* button = card ? card->GetComponent<RewardButton>() : nullptr) button->SetItem(reward, this);
        }
    } else if (auto* ui = UIManager::Instance()) {
        ui->ShowPopup(GlobalEnums::UIPopupId::RewardsComingSoon, true);
    }
    UpdateMembershipCardUI();
}

void RewardsScreen::UpdateMembershipCardUI() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Only the slot is hidden for a closed store; the two messages keep their state.
    if (!player->StoreOpen) {
        SetActive(membershipCardSlot, false);
        return;
    }
    SetActive(membershipCardSlot, true);
    if (!player->HasValidMembershipCardComplete()) {
        SetActive(membershipCardSlotFull, false);
        return;
    }
    SetActive(membershipCardSlotFull, true);
    // The validity check above has to come first, since the card data is dereferenced here without
    // a test of its own.
    const int64_t expires = player->membershipCardData->expirationDate;
    // The completed message opens by itself once per card; afterwards only the slot's tap shows it.
    if (player->playerLocalData.rewardsToolTipForMCExpireTime == expires) return;
    SetActive(membershipCardCompletedMessage, true);
    // Remembering the expiry time ends the work for later frames: with 1000 stored, a card
    // expiring at 2000 opens the message and saves once, and the next Update finds 2000 on both
    // sides and returns.
    player->playerLocalData.rewardsToolTipForMCExpireTime = expires;
    player->SavePlayerLocalData();
}

void RewardsScreen::OnMembershipCardButton() {
    auto* player = PlayerManager::Instance();
    auto* message = membershipCardCompletedMessage.Get();
    // The tap toggles the completed message, and does nothing while the card is incomplete or
    // invalid.
    if (!player || !message || !player->HasValidMembershipCardComplete()) return;
    message->SetActive(!message->activeSelf());
}

void RewardsScreen::OnLockedButton() { ShowMembershipCardNeeded(); }

void RewardsScreen::ShowMembershipCardNeeded() { SetActive(membershipCardNeededMessage, true); }
