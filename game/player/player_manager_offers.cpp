// Small services of the start-up chain and the main menu: the welcome rolls, the offer-wall
// rewards the server holds, the rate-us rules and popup, the breakables hint and the user
// attribute of the breakables left.
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/store_requests.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/braze_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/ui/ui_manager.h"

// ------------------------------------------------------------------ welcome bonus and offer wall

void PlayerManager::ClaimWelcomeBonus() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    // The answer arrives later in the callback, so the method returns before
    // welcomeBonusRewardRolls or the balance has changed. Callers wait for
    // OnClaimWelcomeBonusComplete instead of reading the fields right after the call.
    network->ClaimWelcomeRolls(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<ClaimWelcomeBonusRequest*>(request.get());
            if (!call) return;
            auto reply = call->ReadResponse<ClaimWelcomeBonusRequest::ResponseHelper>();
            if (!reply) return FailEmptyAnswer(request);
            // A reply without a reward leaves welcomeBonusRewardRolls at its earlier value, while
            // the balance is still applied and the event still raised.
            if (reply->reward)
                welcomeBonusRewardRolls = GetRewardAmount(reply->reward, GlobalEnums::CurrencyType::ROLLS);
            UpdatePlayerInventoryData(reply->balance);
            OnClaimWelcomeBonusComplete.Raise();
        },
        nullptr);
}

// Refreshes the local copy of the unclaimed offers. When the answer can't be read the old list
// stays and the completion event is not raised.
void PlayerManager::OfferWallGetUnclaimed() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetUnclaimedOffers(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<UnclaimedOffersRequest*>(request.get());
            if (!call) return;
            auto reply = call->ReadResponse<UnclaimedOffersRequest::ResponseHelper>();
            if (!reply) return FailEmptyAnswer(request);
            // A reply without offers is stored as an empty list, so listeners find the result of
            // this fetch and not the offers of an earlier one.
            offerWallRewards = reply->offers.value_or(std::vector<OfferWallResultData>{});
            OnUnclaimedOffersRetrievedComplete.Raise();
        },
        nullptr);
}

// Unlike the fetch above, the completion event follows a failed answer too, so a listener tells
// the outcomes apart by offerWallClaimedReward, which is reset to a default value on failure.
void PlayerManager::ClaimOfferWallRewards() {
    TrackEvent("Clicked Claim", PropertyTable{{"Source", std::string("Offer Wall")}});
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->ClaimOfferWallRewards(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<ClaimOfferWallRewardsRequest*>(request.get());
            // A request of another type and an unreadable answer both end as nullopt and share the
            // failure branch below.
            auto reply =
                call ? call->ReadResponse<ClaimOfferWallRewardsRequest::ResponseHelper>() : std::nullopt;
            if (reply) {
                UpdatePlayerInventoryData(reply->balance);
                offerWallClaimedReward = reply->rollsReward;
                // The claim covers the whole wall, so the local list is emptied once the reply is
                // in and before listeners run. Otherwise they would still find the claimed offers.
                offerWallRewards = std::vector<OfferWallResultData>{};
            } else {
                // Nothing was confirmed: nothing is shown as won and the offers stay to be claimed.
                offerWallClaimedReward = RewardResultData{};
            }
            OnClaimOfferWallRewardsComplete.Raise();
        },
        nullptr);
}

// ------------------------------------------------------------------ rate-us

void PlayerManager::ShowRateUsPopup(std::function<void()> onClose) {
    if (auto* ui = UIManager::Instance()) {
        auto properties = std::make_shared<GenericPopupProperties>();
        properties->closeProperties = std::make_shared<GenericButtonProperties>();
        // onClose is moved into the close button's properties, so it runs from the popup and not
        // from this method. Without a UI manager it is dropped uncalled.
        properties->closeProperties->callback = std::move(onClose);
        ui->ShowGenericPopup(GlobalEnums::UIPopupId::RateUsPopup, std::move(properties), true, false);
    }
    didShowRateUsThisSession = true;
}

void PlayerManager::RateUs() {
    playerLocalData.ratedGame = true;
    SavePlayerLocalData();
}

// The counter must reach the minimum and the saved flag must be unset. With a minimum of 3, a
// freeDailyRollsValue of 2 is refused and 3 passes.
bool PlayerManager::ShouldShowRateUsAfterFreeDailyRoll() const {
    return CanShowRateUs() && !playerLocalData.rateUsAfterFreeDailyRollShown &&
           freeDailyRollsValue >= rateUsAfterFreeDailyRollsMinimum;
}

// The counter and the saved flag change before the popup opens, so the check above already answers
// false while it is on screen, and the flag is stored even if the player quits without closing it.
void PlayerManager::ShowRateUsAfterFreeDailyRoll(std::function<void()> onClose) {
    freeDailyRollsValue = 0;
    playerLocalData.rateUsAfterFreeDailyRollShown = true;
    SavePlayerLocalData();
    ShowRateUsPopup(std::move(onClose));
}

bool PlayerManager::ShouldShowRateUsOncePerSession() const {
    // The comparison is strict: a saved session count of 2 is refused and 3 passes. The player
    // must also have entered the board game.
    return CanShowRateUs() && !rateUsPopupPerSessionShown && enteredBoardGame && playerLocalData.sessions > 2;
}

void PlayerManager::ShowRateUsOncePerSession(std::function<void()> onClose) {
    // Set in memory with no save here, unlike the flag of the free-daily-roll popup, because the
    // limit is per session.
    rateUsPopupPerSessionShown = true;
    ShowRateUsPopup(std::move(onClose));
}

// ------------------------------------------------------------------ hints and services

bool PlayerManager::ShouldShowBreakablesHint() const {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding || !onboarding->IsOnboardingDone()) return false;
    // Measured on server time, in the same unit as the interval. With an interval of 100 and a
    // last show at 1000, the hint is refused at 1099 and allowed at 1100.
    const int64_t elapsed = ServerTime::Current() - playerLocalData.breakablesToolTipLastShowTime;
    return elapsed >= breakablesHintIntervalSeconds && enteredBoardGame && !breakablesHintPerSessionShown;
}

void PlayerManager::ShowMainMenuHint() {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding || !onboarding->IsOnboardingDone()) return;
    // The session flag is set when the onboarding manager reports that a hint was shown. A false
    // result leaves it unset, so ShouldShowBreakablesHint can still pass later in the session.
    if (onboarding->CheckShowHint(GlobalEnums::OnboardingEventType::MainMenuPopups))
        breakablesHintPerSessionShown = true;
}

void PlayerManager::SetUserBreakablesRemaining(int32_t breakablesRemaining) {
    auto* plugins = PluginsManager::Instance();
    // The attribute is dropped silently when either the plugins manager or the Braze plugin is
    // absent.
    if (auto* braze =
            plugins ? plugins->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze) : nullptr)
        braze->SetUserWorldBreakablesProperties(breakablesRemaining);
}
