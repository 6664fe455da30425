/*
 * Turns one configuration entry into a working option: looks, texts, badge and the action behind
 * the tap. SetConfig stores the entry and CreateButton applies it, after which the localisation
 * hooks read the stored entry whenever a text is translated. The video action has the longest
 * path: the ad's callback starts a claim on the player, the player's completion event comes back
 * here, and the roll icons fly before the popup closes. Callbacks that may arrive late hold a Ref
 * to the option and check it before use.
 */
#include "game/store/more_rolls_button.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "game/core/game_settings_data.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/services/fyber_offer_wall_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config.h"
#include "game/store/ads_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_popup.h"

namespace {

using ButtonId = GlobalEnums::MoreRollsButtonId;
using BadgeType = GlobalEnums::MoreRollsBadgeType;

FyberOfferWallPlugin* OfferWall() {
    auto* plugins = PluginsManager::Instance();
    return plugins ? plugins->GetPluginAs<FyberOfferWallPlugin>(PluginsManager::PluginType::Fyber) : nullptr;
}

}  // namespace

std::string MoreRollsButton::Source() {
    auto* player = PlayerManager::Instance();
    // The popup sets this flag while it is enabled and clears it when disabled, so the same option
    // code can serve both views.
    return player && player->IsFromMoreRollsPopup ? kPopupSource : kPageSource;
}

void MoreRollsButton::OnEnable() {
    // A claim started before the option was last hidden is forgotten here, so its late answer
    // plays no animation.
    calledClaimAdWatchRolls = false;
    if (auto* player = PlayerManager::Instance()) {
        player->OnClaimAdWatchRollsComplete.Add(this, &MoreRollsButton::OnClaimAdWatchRollsComplete);
        // The player subscribed to is remembered, so that OnDisable removes the handler from that
        // same object and not from whatever Instance returns by then.
        subscribedPlayer_ = player;
    }
}

void MoreRollsButton::OnDisable() {
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get()))
        player->OnClaimAdWatchRollsComplete.Remove(this, &MoreRollsButton::OnClaimAdWatchRollsComplete);
    subscribedPlayer_ = nullptr;
}

void MoreRollsButton::SetConfig(const MoreRollsButtonConfigData& newConfigData, UIPopup* newParentPopup) {
    configData = newConfigData;
    parentPopup = newParentPopup;
    CreateButton();
}

void MoreRollsButton::CreateButton() {
    // Without a stored entry there is nothing to build from, so a call made before SetConfig does
    // nothing.
    if (!configData) return;
    const auto& config = *configData;
    if (auto* background = backgroundImage.Get()) background->SetColor(config.backgroundColor);
    if (iconImage && !config.icon.empty()) StartCoroutine(Utils::LoadSpriteOnImage(iconImage, config.icon));
    // Hooked before the terms are set: setting a term localises at once.
    if (!hooked_) {
        hooked_ = true;
        if (auto* description = descriptionText.Get())
            description->onLocalize.Add(this, &MoreRollsButton::OnUpdateDescriptionText);
        for (auto& badge : badgeElements)
            if (auto* text = badge.badgeText.Get()) text->onLocalize.Add(this, &MoreRollsButton::OnUpdateBadgeText);
    }
    if (auto* title = titleText.Get()) title->SetTerm(config.titleTextId);
    if (auto* description = descriptionText.Get()) description->SetTerm(config.descriptionTextId);
    // All badges are hidden first, so that at most the first one matching the entry's type ends up
    // visible.
    for (auto& badge : badgeElements)
        if (auto* holder = badge.badgeHolder.Get()) holder->SetActive(false);
    for (auto& badge : badgeElements) {
        if (badge.type != config.badgeType) continue;
        if (auto* text = badge.badgeText.Get()) text->SetTerm(config.badgeTextId);
        // The offer wall's badge also depends on a remote switch, while the other options show
        // theirs whenever the type matches.
        const bool shown = config.buttonId != ButtonId::SpecialOffers || RemoteConfig::GetBool("free_rolls_2x");
        if (auto* holder = badge.badgeHolder.Get()) holder->SetActive(shown);
        break;
    }
    auto* target = button.Get();
    if (!target) return;
    // A tap looks the option up through this Ref instead of a captured bare pointer, and does
    // nothing if the option is gone.
    engine::Ref<MoreRollsButton> self(this);
    auto bind = [&](void (MoreRollsButton::*action)()) {
        target->AddListener([self, action] {
            if (auto* option = self.Get()) (option->*action)();
        });
    };
    switch (config.buttonId) {
        case ButtonId::BuyRolls:
            bind(&MoreRollsButton::OnBuyRolls);
            break;
        case ButtonId::SpecialOffers:
            bind(&MoreRollsButton::OnSpecialOffers);
            break;
        case ButtonId::WatchAVideo:
            bind(&MoreRollsButton::OnWatchAVideo);
            break;
        case ButtonId::ConnectYourAccount:
            bind(&MoreRollsButton::OnConnectYourAccount);
            break;
        case ButtonId::TakeASurvey:
        case ButtonId::None:
            break;
    }
}

void MoreRollsButton::OnUpdateDescriptionText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    // The hook is attached for every kind of option, so it has to ignore all but the video's text.
    if (!configData || configData->buttonId != ButtonId::WatchAVideo || !player) return;
    TextPlaceholders::Fill(translation, "{RollsPerRV}", std::to_string(player->rollsPerRewardedVideo));
}

void MoreRollsButton::OnUpdateBadgeText(std::string& translation) {
    if (!configData || configData->badgeType != BadgeType::Ribbon) return;
    auto* data = StaticDataManager::Instance();
    // If the settings are not there, the bonus is written as 0 and the placeholder does not stay
    // in the text.
    const int32_t bonus = data && data->gameSettingsData ? data->gameSettingsData->ConnectBonusRolls : 0;
    TextPlaceholders::Fill(translation, "{ConnectBonusRolls}", std::to_string(bonus));
}

// ------------------------------------------------------------------ actions

void MoreRollsButton::OnBuyRolls() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::InstantRolls, true, false);
}

void MoreRollsButton::OnSpecialOffers() {
    // Read once, so that the wall request and the report below name the same place.
    const std::string source = Source();
    if (auto* wall = OfferWall())
        wall->RequestOfferWallWithId(source == kPopupSource ? "More_Rolls_Popup" : "More_Rolls_Page");
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked More Rolls Option",
                           PropertyTable{{"Type", std::string("Offer Wall")}, {"Source", source}});
}

void MoreRollsButton::OnWatchAVideo() {
    auto* player = PlayerManager::Instance();
    // The limit is checked before an ad is requested. Over the limit the player gets an error and
    // the popup closes; on the full screen there is no parent, so only the error appears.
    if (player && !player->UserRequestedAdsCountInLimits()) {
        ErrorPopup::ShowError(ErrorType::NoAdAvailableContinue);
        CloseParent();
        return;
    }
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    engine::Ref<MoreRollsButton> self(this);
    // The first callback counts the ad and starts the claim, while the second only closes the
    // parent popup.
    ads->ShowRewardedVideo(
        Source(),
        [self] {
            if (auto* option = self.Get()) option->OnAdPlacementShown();
        },
        [self] {
            if (auto* option = self.Get()) option->CloseParent();
        });
}

void MoreRollsButton::OnAdPlacementShown() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    player->UserRequestedAdsCountIncrease();
    // Set before the claim is sent, so that an answer arriving during the call itself is still
    // recognised as this option's.
    calledClaimAdWatchRolls = true;
    player->ClaimAdWatchRolls();
}

void MoreRollsButton::OnConnectYourAccount() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Taken before the linking starts, so nothing the sign-in does to the popup flag can change
    // what is reported.
    const std::string source = Source();
    player->LinkSocialAccount();
    player->TrackEvent("Clicked More Rolls Option",
                       PropertyTable{{"Type", std::string("Connect Account")}, {"Source", source}});
}

void MoreRollsButton::OnClaimAdWatchRollsComplete() {
    // The event also answers claims other views started.
    if (!calledClaimAdWatchRolls) return;
    // Cleared before the checks below, so one claim leads to at most one flight even when the
    // method leaves early.
    calledClaimAdWatchRolls = false;
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (!player || !ui) return;
    // The amount comes from the reward in the answer, not from the configured rolls per video, so
    // the animation matches what was granted.
    const int amount = PlayerManager::GetRewardAmount(player->claimAdWatchRollsReward, GlobalEnums::CurrencyType::ROLLS);
    // The balance already holds the claimed rolls: the flight counts up to it.
    if (auto* bar = ui->GetCurrentCurrenciesHud()) bar->ShowAmountBeforeReward(GlobalEnums::CurrencyType::ROLLS, amount);
    engine::Ref<MoreRollsButton> self(this);
    // The icon count is capped, not the reward: with the default cap of 10, a claim of 25 rolls
    // flies 10 icons and a claim of 3 flies 3.
    ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::Rolls, std::min(rollsCountCollectAnim, amount),
                        transform()->position(),
                        [self] {
                            auto* option = self.Get();
                            auto* owner = PlayerManager::Instance();
                            // By the time the flight ends the option may be gone or the popup
                            // already closed. On the full screen the flag is false, and there is
                            // nothing to close.
                            if (!option || !owner || !owner->IsFromMoreRollsPopup) return;
                            // An option that knows its popup closes it through the popup's own
                            // close path; otherwise the UI manager hides it by id.
                            if (option->parentPopup)
                                option->CloseParent();
                            else if (auto* manager = UIManager::Instance())
                                manager->HidePopup(GlobalEnums::UIPopupId::GetMoreRollsPopup, false);
                        },
                        nullptr, 0);
}

void MoreRollsButton::CloseParent() {
    if (auto* popup = parentPopup.Get()) popup->OnCloseButton();
}
