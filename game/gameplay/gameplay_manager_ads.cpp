// The visit's advertising and store moments: the post-roll ad offers a roll earns, the once-a-day
// low-rolls stamps, the interstitials at world entry, between rolls and at world exit, and the
// out-of-rolls sequence of store popups.
#include <charconv>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/device_clock.h"
#include "engine/data/preferences.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/plugins_manager.h"
#include "game/services/remote_config.h"
#include "game/store/ads_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/ui_manager.h"

namespace {

using S = GameplayState;
using PopupId = GlobalEnums::UIPopupId;
using Opportunity = AdsManager::ADOPORTUNITY;

constexpr int64_t kTicksPerSecond = 10'000'000;
// A tick is 100 ns, so a day is 864,000,000,000 ticks; stamps and the current time must share this
// unit to be subtracted.
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01 in ticks since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Without an onboarding manager the tutorial counts as done, so the ad rules for regular play
// apply.
bool NormalPlay() {
    auto* onboarding = OnboardingManager::Instance();
    return !onboarding || onboarding->IsOnboardingDone();
}

bool InOutOfRolls(S state) {
    return state == S::OutOfRollsStart || state == S::OutOfRolls;
}

// A stored stamp; a missing value, or one that does not read as a number, is never.
int64_t ReadStamp(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "123x" stops before the end and gives 0, as do an empty
    // text and a value too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

// ------------------------------------------------------------------ post-roll opportunities

void GameplayManager::WatchAnAdOportunity() {
    const int32_t d1 = wantedRoll.size() > 0 ? wantedRoll[0] : 0;
    const int32_t d2 = wantedRoll.size() > 1 ? wantedRoll[1] : 0;
    // The size test matters because missing dice read as 0, and two zeros would otherwise pass for
    // a pair.
    const bool pair = wantedRoll.size() > 1 && d1 == d2;
    if (pair) {
        DebugLogs::LogWarning("Haptic - HapticTypes.Success");
        if (auto* haptics = HapticManager::Instance()) haptics->PlayPresetVibration(HapticTypes::Success);
    }
    auto* ads = AdsManager::Instance();
    auto* player = PlayerManager::Instance();
    if (ads && NormalPlay()) {
        const int32_t rolls = player ? player->playerData.balance.rolls : 0;
        // The roll range is tested before the stamp because a true answer from
        // IsAdDeliveryAvailable uses up the day's offer. With 20 rolls only the first key is
        // looked at, with 5 rolls only the second, and the other key keeps its stamp.
        if ((rolls >= 11 && rolls <= 29 && IsAdDeliveryAvailable(AdDelivery::RollsBellowThirty)) ||
            (rolls <= 9 && IsAdDeliveryAvailable(AdDelivery::RollsBellowTen)))
            ads->AddAdOportunity(Opportunity::ROLLSDELIVERY);
        if (GetDiceGameRewardsAmount(GlobalEnums::CurrencyType::ATM_CASH) > 0) ads->AddAdOportunity(Opportunity::CASH);
        if (GetDiceGameRewardsAmount(GlobalEnums::CurrencyType::ROLLS) > 0)
            ads->AddAdOportunity(Opportunity::DOUBLEROLLS);
        // A pair is either DOUBLE or SNAKEEYE, but the sum is judged separately: 4 and 4 adds
        // DOUBLE and ZINDLESTRIKE, 1 and 1 adds SNAKEEYE alone.
        if (pair && d1 != 1) ads->AddAdOportunity(Opportunity::DOUBLE);
        if (pair && d1 == 1) ads->AddAdOportunity(Opportunity::SNAKEEYE);
        if (wantedRoll.size() > 1 && d1 + d2 >= MinRollSumToActivateAd) ads->AddAdOportunity(Opportunity::ZINDLESTRIKE);
    } else if (ads && RemoteConfig::GetBool("onboarding_double_cash") &&
               GetDiceGameRewardsAmount(GlobalEnums::CurrencyType::ATM_CASH) > 0) {
        // While the tutorial runs, cash is the one offer a roll can earn, and the remote flag must
        // allow it.
        ads->AddAdOportunity(Opportunity::CASH);
    }
    // This comes last because SetState runs the entry action at once and may pass through further
    // states, so the offers have to be registered before it. It also runs without an ads manager,
    // so the roll still moves on.
    SetState(S::GetRollEnd);
}

// ------------------------------------------------------------------ once-a-day stamps

std::string_view GameplayManager::AdDeliveryKey(AdDelivery adDelivery) {
    // These strings are the stored preference keys; changing one would orphan its stamp and make
    // that offer due again.
    return adDelivery == AdDelivery::RollsBellowThirty ? "RollsBellowThirty" : "RollsBellowTen";
}

int64_t GameplayManager::LocalNowTicks() {
    const int64_t unixMs = engine::DeviceClock::NowUnixMilliseconds();
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    // Seconds east of UTC, daylight saving included; if the conversion fails, the result falls
    // back to UTC.
    const int64_t offset = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    // Milliseconds become ticks at 10,000 each. One hour east of UTC the offset is 3600 s, which
    // adds 3,600,000 ms or 36,000,000,000 ticks.
    return kUnixEpochTicks + (unixMs + offset * 1000) * (kTicksPerSecond / 1000);
}

// Asking is not free of effects: a true answer writes the stamp, so a second call right after it
// returns false. Call it only when the offer will really be made.
bool GameplayManager::IsAdDeliveryAvailable(AdDelivery adDelivery) {
    // A missing stamp reads as 0, which lies many days back, so the first request is granted.
    const int64_t last = ReadStamp(engine::Preferences::GetString(AdDeliveryKey(adDelivery)));
    // Whole days since the stamp, cut toward zero; a stamp ahead of the clock is less than a day.
    if ((LocalNowTicks() - last) / kTicksPerDay < 1) return false;
    SaveAdDeliveryOportunityTimestamp(adDelivery);
    return true;
}

void GameplayManager::SaveAdDeliveryOportunityTimestamp(AdDelivery adDelivery) {
    engine::Preferences::SetString(AdDeliveryKey(adDelivery), std::to_string(LocalNowTicks()));
    // Saved at once, so the used offer does not depend on a later save.
    engine::Preferences::Save();
}

// ------------------------------------------------------------------ interstitials

void GameplayManager::ReadInterstitialSettings() {
    // Without the plugins manager the settings keep the values they had, and an absent record
    // later means no interstitial.
    if (!PluginsManager::Instance()) return;
    interstitial_entry = RemoteConfig::GetString("interstitial_entry");
    remoteConfigInterstialEntry = RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>("interstitial_entry");
    interstitial_break = RemoteConfig::GetString("interstitial_break");
    remoteConfigInterstitialDuringGame =
        RemoteConfig::GetRecord<FirebaseRemoteConfigInterstitialJSon>("interstitial_break");
    interstitial_exit = RemoteConfig::GetString("interstitial_exit");
    remoteConfigInterstialExit = RemoteConfig::GetRecord<FirebaseRemoteConfigJSon>("interstitial_exit");
}

IronSourcePlugin* GameplayManager::AdPlugin() const {
    auto* plugins = PluginsManager::Instance();
    return plugins ? plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource) : nullptr;
}

// Entry, exit and onboarding placements leave the state alone whether or not an ad appears. Other
// placements belong to the break between rolls: they either open an ad whose end moves the state
// on, or go to WatchAnAd right away.
void GameplayManager::ShowInterstitial(const std::string& placement, bool waitForClose) {
    auto* plugin = AdPlugin();
    if (!plugin) return;
    if (placement == "Level Entry" || placement == "Level Exit") {
        const bool entry = placement == "Level Entry";
        const auto& setting = entry ? remoteConfigInterstialEntry : remoteConfigInterstialExit;
        // A reference, so the increment below lands in the plugin's own counter and not in a field
        // of this visit.
        int& shown = entry ? plugin->InterstitialEntryShow : plugin->InterstitialExitShow;
        // The frequency is a cap on shows: with 2, counts 0 and 1 pass and 2 is refused. The
        // record is checked for presence before its fields are read.
        if (!NormalPlay() || !setting || !setting->display || shown >= setting->frequency) return;
        if (!plugin->GetNextInterstitialAd(placement)) return;
        // Subscribed before the ad is shown, so a close raised during the call is not missed, and
        // only once an ad is ready, so no handler is left behind by a refused show.
        plugin->OnInterstitialVideoViewed.Add(this, &GameplayManager::OnViewedInterstitialAdPlacement);
        plugin->ShowInterstitialAd(placement);
        ++shown;
        return;
    }
    if (placement == "Onboarding Interstitial") {
        auto* onboarding = OnboardingManager::Instance();
        if (!onboarding || !onboarding->CanShowInterstitial() || !plugin->GetNextInterstitialAd(placement)) return;
        plugin->OnInterstitialVideoViewed.Add(this, &GameplayManager::OnViewedInterstitialAdPlacement);
        plugin->ShowInterstitialAd(placement);
        return;
    }
    if (!waitForClose || !plugin->GetNextInterstitialAd(placement)) {
        SetState(S::WatchAnAd);
        return;
    }
    // Set before the show call because OnInterstitialShowFailed ignores failures while this flag
    // is clear.
    breakInterstitialOpen_ = true;
    plugin->OnInterstitialVideoViewed.Add(this, &GameplayManager::OnInterstitialBreakViewed);
    // An ad that fails to play after it was ready raises no close: the session goes on as if it had.
    interstitialFailedToken_ = plugin->Kit().OnInterstitialAdShowFailed.Add([self = engine::Ref<GameplayManager>(this)](int code) {
        // The session is looked up again when the failure arrives, since it may be gone by then.
        if (auto* session = self.Get()) session->OnInterstitialShowFailed(code);
    });
    plugin->ShowInterstitialAd(placement);
}

void GameplayManager::EnterWatchIAAd() {
    if (!NormalPlay()) {
        SetState(S::WatchAnAd);
        return;
    }
    // Tutorial rolls returned above, so they do not count toward the break interval.
    ++rollsThisSession;
    const auto& setting = remoteConfigInterstitialDuringGame;
    // With a step of 3 the ad is due on rolls 3, 6 and 9; the zero test keeps the modulo from
    // dividing by zero. The plugin is required here because ShowInterstitial returns without a
    // state change when there is none, which would leave the session waiting in WatchIAAd.
    const bool due = AdPlugin() && setting && setting->step != 0 && rollsThisSession % setting->step == 0 &&
                     setting->display;
    if (!due) {
        SetState(S::WatchAnAd);
        return;
    }
    ShowInterstitial("Dice Roll Break", true);
}

void GameplayManager::OnInterstitialBreakViewed() {
    // The handlers go first, because the next state's entry action runs inside SetState and should
    // not find this ad's subscriptions still in place.
    DropInterstitialHandlers();
    if (state_ == S::WatchIAAd) SetState(S::WatchAnAd);
}

void GameplayManager::OnInterstitialShowFailed(int code) {
    // Once the break has ended by a close or an earlier failure the flag is clear, so the state
    // moves on once per ad.
    if (!breakInterstitialOpen_) return;
    DebugLogs::Log("Dice Roll Break interstitial failed to show, code " + std::to_string(code));
    OnInterstitialBreakViewed();
}

void GameplayManager::OnViewedInterstitialAdPlacement() {
    // The handler removes itself after one close; it changes no state because entry, exit and
    // onboarding ads are not waited on.
    if (auto* plugin = AdPlugin())
        plugin->OnInterstitialVideoViewed.Remove(this, &GameplayManager::OnViewedInterstitialAdPlacement);
}

void GameplayManager::DropInterstitialHandlers() {
    // Cleared before the plugin check, so a late failure is ignored even when the plugin can no
    // longer be reached.
    breakInterstitialOpen_ = false;
    auto* plugin = AdPlugin();
    if (!plugin) return;
    plugin->OnInterstitialVideoViewed.Remove(this, &GameplayManager::OnInterstitialBreakViewed);
    // Token 0 stands for no subscription, which makes repeated calls harmless.
    if (interstitialFailedToken_) plugin->Kit().OnInterstitialAdShowFailed.Remove(interstitialFailedToken_);
    interstitialFailedToken_ = 0;
}

// ------------------------------------------------------------------ out of rolls

void GameplayManager::StartOutOfRollsSequence() {
    // Only the request is made here; the popups follow in OnIapGetProductsComplete, which checks
    // the state again because the player may have moved on meanwhile.
    if (auto* store = IAPManager::Instance()) store->GetProductsAPI(std::nullopt);
}

void GameplayManager::OnIapGetProductsComplete() {
    auto* ui = UIManager::Instance();
    // A catalogue asked for over the cash-tourney screen is its tab's sequence, not this one.
    if (!InOutOfRolls(state_) || !ui || ui->CurrentScreenId() == GlobalEnums::UIScreenId::VarnelsCashTournament)
        return;
    ui->ShowPopup(PopupId::KeepPlayingIapPopup, true, false);
    // A store popup that cannot be shown is passed as if the player had closed it.
    auto* popup = ui->GetPopup(PopupId::KeepPlayingIapPopup);
    if (!popup || !popup->gameObject()->activeInHierarchy()) OnKeepPlayingIapClosed();
}

void GameplayManager::OnKeepPlayingIapClosed() {
    // Rolls may have arrived while the popup was open; then the remaining store popups are
    // skipped. The same test follows the next popup.
    if (CheckRollAllowed()) {
        AfterOutOfRollCheck();
        return;
    }
    auto* player = PlayerManager::Instance();
    int64_t remaining = 0;
    if (auto* store = IAPManager::Instance()) {
        auto products = store->GetProductsForGameView("OUT_OF_ROLLS");
        // The first product's duration is used as an end time in server seconds: 1000 at server
        // time 940 leaves 60, and a past end is cut to 0.
        if (!products.empty()) remaining = std::max<int64_t>(0, products.front().duration - ServerTime::Current());
    }
    auto* ui = UIManager::Instance();
    // This offer is for an empty balance only. A player who has rolls but fewer than the
    // multiplier asks for goes straight to the get-more-rolls popup.
    if (remaining > 0 && player && player->playerData.balance.rolls <= 0 && ui) {
        // Set before the popup opens, because OnOutOfRollsIapClosed reads it to tell this sequence
        // from the same popup opened elsewhere, and it may be called a few lines below.
        ui->showOutOfRollsIapPopupFromSequence = true;
        player->TrackEvent("Viewed IAP Pop Up", PropertyTable{{"Type", std::string("Out of Rolls")},
                                                              {"Source", player->GetWorldFriendlyName(WorldId())}});
        ui->ShowPopup(PopupId::OutOfRollsIapPopup, true, false);
        auto* popup = ui->GetPopup(PopupId::OutOfRollsIapPopup);
        if (!popup || !popup->gameObject()->activeInHierarchy()) OnOutOfRollsIapClosed();
        return;
    }
    AfterOutOfRollsIapClose();
}

void GameplayManager::OnOutOfRollsIapClosed() {
    if (CheckRollAllowed()) {
        AfterOutOfRollCheck();
        return;
    }
    auto* ui = UIManager::Instance();
    if (ui && ui->showOutOfRollsIapPopupFromSequence) AfterOutOfRollsIapClose();
}

// The success popup of a purchase made in the sequence took the store popup's place (a forced close,
// which the store popup's own handling ignores): the bought rolls may allow a throw now.
void GameplayManager::OnOutOfRollsPurchaseClosed() {
    AfterOutOfRollCheck();
}

void GameplayManager::AfterOutOfRollsIapClose() {
    auto* ui = UIManager::Instance();
    if (!ui) {
        AfterOutOfRollCheck();
        return;
    }
    ui->ShowPopup(PopupId::GetMoreRollsPopup, true, false);
    ui->showGetRollsFloatingButton = true;
}

// Ends the sequence by the balance: with no rolls the state stays and the interface is enabled,
// with too few for the multiplier a lower one is forced, and with enough the session leaves the
// out-of-rolls state.
void GameplayManager::AfterOutOfRollCheck() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    const int32_t rolls = player->playerData.balance.rolls;
    if (rolls <= 0) {
        OnShowInteractiveEnabledUI.Raise();
        return;
    }
    // Stays 0 when the list is absent or the index lies outside it, so any positive balance is
    // then enough.
    int32_t requirement = 0;
    if (const auto& list = player->rollMultipliers;
        list && player->currentRollMultiplierIndex >= 0 &&
        player->currentRollMultiplierIndex < static_cast<int32_t>(list->size()))
        requirement = (*list)[static_cast<size_t>(player->currentRollMultiplierIndex)].rollBalanceRequirement;
    // With 20 rolls and a requirement of 50 the player can still throw at a lower multiplier, so
    // the state is kept until the multiplier has come down.
    if (rolls < requirement) {
        OnForceChangeMultiplier.Raise();
        // Without a roll button to step the multiplier down, the session does it; the change
        // event runs this check again.
        if (!OnForceChangeMultiplier.HasSubscribers() && player->currentRollMultiplierIndex > 0)
            player->ChangeRollMultiplier(false);
        return;
    }
    // The two tests are chained because SetState can change state_ before it returns; a separate
    // second test could act on the new state.
    if (state_ == S::OutOfRolls)
        SetState(S::OnboardingBeforeGetRollStart);
    else if (state_ == S::OutOfRollsStart)
        SetState(S::CheckStartRateUs);
    auto* ui = UIManager::Instance();
    if (!ui) return;
    const auto current = ui->CurrentPopupId();
    // Read after the state change, so it is the popup showing now. Only these three are closed;
    // others stay open.
    if (current == PopupId::ConnectPopup || current == PopupId::GetMoreRollsPopup || current == PopupId::ErrorPopup)
        ui->HidePopup(current, false);
}
