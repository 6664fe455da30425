/*
 * Sets up the homepage each time it is enabled: it points the jackpot and breakables widgets at
 * the first world and decides from the roll balance, UI flags and remote config which offers and
 * buttons show. The button handlers open other screens, enter the first world or start a rewarded
 * video. The video's callback marks the claim as this screen's own and asks PlayerManager for the
 * rolls; the completion event then plays the reward and counts the ad against the cap. That last
 * step uses the plugin pointer and config record stored during OnEnable.
 */
#include "game/homepage/homepage_screen.h"

#include "engine/core/app.h"
#include "game/core/global_enums.h"
#include "game/core/property_table.h"
#include "game/homepage/world_breakables_status_widget.h"
#include "game/jackpot/jackpot_widget.h"
#include "game/homepage/world_progress_widget.h"
#include "game/homepage/worlds_selector.h"
#include "game/player/player_manager.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config.h"
#include "game/store/ads_manager.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/vertical_group_layout_base.h"

namespace {

using UIScreenId = GlobalEnums::UIScreenId;

// Accepts null, so the result of Ref::Get() can be passed straight in for objects that may be
// unassigned.
void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void HomepageScreen::OnEnable() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (player) player->OnClaimAdWatchRollsComplete.Add(this, &HomepageScreen::OnClaimAdWatchRollsComplete);
    if (ui)
        ui->OnShowOutOfRollsFloatingButtonAction.Add(this, &HomepageScreen::OnShowOutOfRollsFloatingButton);

    if (auto* selector = worldsSelector.Get()) selector->gameObject()->SetActive(false);
    if (auto* progress = worldProgressWidget.Get()) progress->gameObject()->SetActive(false);
    // Without a player manager the widgets get an empty world id, even though firstWorldId is
    // static and needs no instance.
    UpdateWorldWidgets(player ? PlayerManager::firstWorldId : "");

    RV_homepage = RemoteConfig::GetString("rv_homepage");
    // Has to be read before SetupMrZindle, which tests its display flag and frequency.
    remoteConfigShowRewardedVideoHomepage = RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>("rv_homepage");
    SetupMrZindle();
    CheckShowOutOfRollsFloatingButton();
    // This button needs a balance of exactly 0, while CheckShowOutOfRollsFloatingButton accepts a
    // negative one too.
    SetActive(GetRollsFloatingButtonHolder.Get(),
              ui && ui->showGetRollsFloatingButton && player && player->GetRollsBalance() == 0);
    if (ui) ui->CheckMainMenuPopups();
    // Drops a mark left by a claim whose completion came while the screen was disabled and not
    // listening; otherwise a claim started elsewhere could be taken for this screen's.
    calledClaimAdWatchRolls = false;

    SetActive(rewardsButton.Get(), RemoteConfig::IsRewardsSectionAvailable());
    if (auto* cash = varnelsCashButton.Get())
        if (auto* parent = cash->transform()->parent())
            parent->gameObject()->SetActive(RemoteConfig::GetBool("display_varnels_cash"));
}

void HomepageScreen::OnDisable() {
    if (auto* player = PlayerManager::Instance())
        player->OnClaimAdWatchRollsComplete.Remove(this, &HomepageScreen::OnClaimAdWatchRollsComplete);
    if (auto* ui = UIManager::Instance())
        ui->OnShowOutOfRollsFloatingButtonAction.Remove(this,
                                                        &HomepageScreen::OnShowOutOfRollsFloatingButton);
}

void HomepageScreen::UpdateWorldWidgets(const std::string& worldId) {
    if (auto* jackpot = jackpotWidget.Get()) jackpot->SetData(worldId);
    if (auto* breakables = worldBreakablesStatusWidget.Get()) breakables->SetData(worldId);
    // The layout comes last, so it is computed from widgets already set to the new world.
    if (auto* group = centerBoardElementsGroup.Get()) group->DoLayout();
}

void HomepageScreen::SetupMrZindle() {
    auto* plugins = PluginsManager::Instance();
    // Stored before the early returns below, and null without a plugins manager, which is why
    // OnClaimAdWatchRollsComplete tests it again.
    ironSourcePlugin =
        plugins ? plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource) : nullptr;
    auto* holder = mrZindleWatchAnAdButtonHolder.Get();
    if (!holder) return;
    auto* plugin = ironSourcePlugin;
    auto* player = PlayerManager::Instance();
    if (!plugin || !player) {
        holder->SetActive(false);
        return;
    }
    int rolls = player->GetRollsBalance();
    // The cap is exclusive: with a frequency of 3, a count of 2 still passes and 3 does not. The
    // offer also needs the display flag and a balance from 0 to 5 rolls, so a negative balance
    // hides it.
    bool underCap = plugin->HomepageTimesAdShown < remoteConfigShowRewardedVideoHomepage.frequency;
    holder->SetActive(underCap && rolls >= 0 && rolls <= 5 && remoteConfigShowRewardedVideoHomepage.display);
}

void HomepageScreen::CheckShowOutOfRollsFloatingButton() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    // Either manager missing hides the button, as does a cleared flag or a balance of 1 or more.
    SetActive(OutOfRollsFloatingButtonHolder.Get(),
              player && player->GetRollsBalance() <= 0 && ui && ui->showOutOfRollsFloatingButton);
}

void HomepageScreen::OnShowOutOfRollsFloatingButton() {
    CheckShowOutOfRollsFloatingButton();
}

void HomepageScreen::OnPlayButton() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    const std::string worldId = PlayerManager::firstWorldId;
    player->EnterWorld(worldId);
    player->TrackEvent("Clicked Play", PropertyTable{{"Source", player->GetWorldFriendlyName(worldId)}});
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(UIScreenId::Gameplay);
    // The world is entered and the gameplay screen queued before the load, so both are in place
    // when the new scene starts. The world id doubles as the scene name.
    engine::SceneManager::LoadScene(worldId);
}

void HomepageScreen::OnShopButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(UIScreenId::InstantRolls, true, false);
}

void HomepageScreen::OnRewardsButton() {
    // Tests the condition again at the click, since the config may have changed after OnEnable set
    // the button's visibility.
    if (!RemoteConfig::IsRewardsSectionAvailable()) return;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(UIScreenId::Rewards, true, false);
}

void HomepageScreen::OnMrZindleRewardButton() {
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    // The video can outlast this screen, so the callback holds a Ref instead of a bare this and
    // makes the claim only if the screen still resolves.
    engine::Ref<HomepageScreen> self(this);
    ads->ShowRewardedVideo("Homepage", [self] {
        if (auto* screen = self.Get()) screen->OnAdPlacementFromHomePageShown();
    });
}

void HomepageScreen::OnAdPlacementFromHomePageShown() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Set before the call, so a completion raised from inside ClaimAdWatchRolls is recognized as
    // well.
    calledClaimAdWatchRolls = true;
    player->ClaimAdWatchRolls();
}

void HomepageScreen::OnClaimAdWatchRollsComplete() {
    // The event also answers claims that the gameplay screen started.
    auto* holder = mrZindleWatchAnAdButtonHolder.Get();
    if (!calledClaimAdWatchRolls || !holder) return;
    // Clearing the mark ties one reward to one claim: if the event fires again, the check above
    // returns.
    calledClaimAdWatchRolls = false;
    auto* player = PlayerManager::Instance();
    int amount = player ? PlayerManager::GetRewardAmount(player->claimAdWatchRollsReward,
                                                         GlobalEnums::CurrencyType::ROLLS)
                        : 0;
    if (auto* ui = UIManager::Instance()) {
        // The balance already holds the claimed rolls: the flight counts up to it.
        if (auto* bar = ui->GetCurrentCurrenciesHud())
            bar->ShowAmountBeforeReward(GlobalEnums::CurrencyType::ROLLS, amount);
        // The flight starts at the ad button's holder. With 5 rolls claimed and a balance of 8,
        // the bar goes from 3 to 8.
        ui->ShowCollectAnim(GlobalEnums::CollectAnimRewardType::Rolls, amount,
                            holder->transform()->position(), {}, nullptr, 0);
    }
    if (auto* plugin = ironSourcePlugin) {
        // The ad counts once the rolls have been claimed, not when the video ends. With a
        // frequency of 3, the third claim brings the count to the cap and hides the button at
        // once, without waiting for the next SetupMrZindle.
        plugin->HomepageTimesAdShown += 1;
        if (plugin->HomepageTimesAdShown >= remoteConfigShowRewardedVideoHomepage.frequency)
            holder->SetActive(false);
    }
}
