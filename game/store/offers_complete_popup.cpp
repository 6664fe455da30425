/*
 * Lists the offer-wall rewards that paid rolls, shows their sum, and turns a claim into a flight
 * of roll icons. Enabling subscribes to the player manager's claim event and builds the rows.
 * Collect asks the player manager to claim and locks itself, and the completion event then runs
 * StartCollectAnim, which closes the popup once the flight is over. Disabling takes back both the
 * subscription and the rows.
 */
#include "game/store/offers_complete_popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/player/player_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {
constexpr const char* kDice = "<sprite name=Dice>";
}

void OffersCompletePopup::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (player) {
        player->OnClaimOfferWallRewardsComplete.Add(this, &OffersCompletePopup::StartCollectAnim);
        // Remembered so that OnDisable removes the handler from this same object, whatever
        // Instance() returns by then.
        subscribedPlayer_ = player;
    }
    totalRollsSum = 0;
    size_t entries = 0;
    if (player && player->offerWallRewards) {
        entries = player->offerWallRewards->size();
        for (const auto& reward : *player->offerWallRewards) {
            if (!reward.title || reward.title->empty() || !reward.currencyId || *reward.currencyId != "ROLLS")
                continue;
            auto* content = scrollViewContent.Get();
            auto* row = content && offerWallItem ? engine::Instantiate(offerWallItem, content) : nullptr;
            if (auto* item = row ? row->GetComponent<OfferWallItem>() : nullptr) {
                // The title is the offer wall's text: it shows as written, never as markup.
                if (auto* title = item->title.Get()) title->SetText(TextPlaceholders::EscapeRichText(*reward.title));
                if (auto* amount = item->amount.Get()) amount->SetText(kDice + std::to_string(reward.amount));
            }
            // Added outside the row check, so the total is complete even when the row could not be
            // made.
            totalRollsSum += reward.amount;
        }
    }
    if (auto* total = totalRolls.Get()) total->SetText(kDice + std::to_string(totalRollsSum));
    if (auto* scroll = scrollRect.Get()) {
        auto* viewport = scroll->viewport.Get();
        if (!viewport && scroll->transform()->childCount() > 0)
            viewport = engine::RectTransform::Of(scroll->transform()->GetChild(0));
        const float height = viewport ? viewport->rect().height : 0;
        // With rows 100 high, a viewport of 450 stays still for 4 entries (400) and scrolls for 5
        // (500). Without a viewport the height is 0 and scrolling is on.
        scroll->vertical = height <= offerWallItemHeight * static_cast<float>(entries);
    }
    if (auto* collect = collectButton.Get()) collect->interactable = true;
}

void OffersCompletePopup::OnDisable() {
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get()))
        player->OnClaimOfferWallRewardsComplete.Remove(this, &OffersCompletePopup::StartCollectAnim);
    subscribedPlayer_ = nullptr;
    if (auto* content = scrollViewContent.Get()) {
        // The children are gathered first, because destroying them inside the index loop would
        // shift the ones not yet visited.
        std::vector<engine::GameObject*> rows;
        for (int i = 0; i < content->transform()->childCount(); ++i)
            rows.push_back(content->transform()->GetChild(i)->gameObject());
        // At once: a popup shown again within the frame lists only the rows it makes.
        for (auto* row : rows) engine::DestroyImmediate(row);
    }
}

void OffersCompletePopup::OnClaimRewards() {
    if (auto* player = PlayerManager::Instance()) player->ClaimOfferWallRewards();
    // Locked so that a second tap does not ask for the claim again; the next OnEnable unlocks it.
    if (auto* collect = collectButton.Get()) collect->interactable = false;
}

void OffersCompletePopup::StartCollectAnim() {
    auto* player = PlayerManager::Instance();
    // The listed sum is only the fallback: a list of 30 rolls with a claimed reward of 25 flies
    // and counts 25.
    int amount = totalRollsSum;
    if (player && player->offerWallClaimedReward)
        amount = PlayerManager::GetRewardAmount(player->offerWallClaimedReward, GlobalEnums::CurrencyType::ROLLS);
    auto* ui = UIManager::Instance();
    // Nothing to fly: the popup closes at once, its Collect ready for the next time.
    if (amount <= 0 || !ui) {
        if (auto* collect = collectButton.Get()) collect->interactable = true;
        OnCloseButton();
        return;
    }
    // The balance already holds the claimed rolls: the flight counts up to it.
    if (auto* bar = ui->GetCurrentCurrenciesHud()) bar->ShowAmountBeforeReward(GlobalEnums::CurrencyType::ROLLS, amount);
    // The flight ends later, when the popup may be gone, so the callback goes through a checked
    // Ref and not through this.
    engine::Ref<OffersCompletePopup> self(this);
    const engine::Vector3 from = scrollRect ? scrollRect->transform()->position() : transform()->position();
    // One icon per roll up to the limit: with a limit of 5, 3 rolls fly 3 icons and 500 fly 5.
    ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::Rolls, std::min(rollsCountCollectAnim, amount), from,
                        [self] {
                            if (auto* popup = self.Get()) popup->OnCloseButton();
                        },
                        nullptr, 0);
}
