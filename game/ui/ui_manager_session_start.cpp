// The session-start popup sequence: at most one popup per stage, in a fixed order, each stage
// moving on when its popup closes; and the close handler that chains the homepage's popups.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/localization.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/currencies_hud.h"
#include "game/ui/error_popup.h"
#include "game/ui/generic_two_button_popup.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

std::string Translation(const char* key) {
    return engine::Localization::GetTerm(key).value_or("");
}

// The ATM alert is shown once per app run, when attacks are listed and revenge is possible.
bool ShouldShowAtmAlert(const PlayerManager& player) {
    return !player.securityPopupPerSessionShown && player.atmAttackReportData &&
           !player.atmAttackReportData->attacks.empty() && player.IsRevengeAvailable();
}

}  // namespace

void UIManager::BeginSessionStartSequence(std::function<void()> callback) {
    sessionStartBegun_ = true;
    OnStartSessionDoneCallback = std::move(callback);
    if (!CheckSessionStartPopups()) EndSessionStartSequence(false);
}

void UIManager::EndSessionStartSequence(bool ignoreCallback) {
    DebugLogs::Log("EndSessionStartSequence()");
    sessionStartState = SessionStartStage::Done;
    // Dropped before it runs: it runs once, also when it begins the sequence anew.
    auto callback = std::exchange(OnStartSessionDoneCallback, nullptr);
    if (!ignoreCallback && callback) callback();
}

bool UIManager::CheckSessionStartPopups() {
    for (;;) {
        // Nothing shows while the tutorial runs.
        if (auto* onboarding = OnboardingManager::Instance(); onboarding && !onboarding->IsOnboardingDone())
            return false;
        DebugLogs::Log(std::string("CheckSessionStartPopups() : prev sessionStartState = ") +
                       StageName(sessionStartState));
        if (sessionStartState == SessionStartStage::Done) return false;
        sessionStartState = static_cast<SessionStartStage>(static_cast<int>(sessionStartState) + 1);
        if (!PlayerManager::Instance()) return false;
        if (RunSessionStartStage()) return true;
    }
}

bool UIManager::RunSessionStartStage() {
    auto& player = *PlayerManager::Instance();
    switch (sessionStartState) {
        case SessionStartStage::TourneyRefund: {
            auto refundable = player.GetRefundableTourneys();
            if (!refundable.empty()) {
                ShowTourneyRefundPopup(refundable.front());
                return true;
            }
            auto& lastEntered = player.playerLocalData.lastEnteredTourneyInstanceId;
            if (lastEntered.empty()) return false;
            player.selectedTourneyHistoryData.reset();
            if (player.tourneyHistory) {
                auto entry =
                    std::find_if(player.tourneyHistory->begin(), player.tourneyHistory->end(),
                                 [&](const TourneyHistoryData& h) { return h.eventId == lastEntered; });
                if (entry != player.tourneyHistory->end()) player.selectedTourneyHistoryData = *entry;
            }
            if (!player.selectedTourneyHistoryData) return false;
            ShowPopup(UIPopupId::TourneyLeaderboardPopup, true);
            lastEntered.clear();
            player.SavePlayerLocalData();
            return true;
        }
        case SessionStartStage::TournamentResetUIFlow:
            if (!CheckStartTournamentResetUIFlow()) return false;
            StartTournamentResetUIFlow();
            return true;
        case SessionStartStage::StarterPackIAP: {
            auto* store = IAPManager::Instance();
            if (!store || !store->IsTimedProductAvailable(GlobalEnums::IapGameViewType::STARTER_PACK))
                return false;
            ShowPopup(UIPopupId::StarterPackIapPopup, true);
            return true;
        }
        case SessionStartStage::FDR:
            // Available from the second named on, as the server counts it: a new player's rolls
            // are named at the second of the sign-up, which must not hang on how soon the world opens.
            if (!player.freeDailyRolls || player.freeDailyRolls->nextAvailable > ServerTime::Current())
                return false;
            ShowPopup(UIPopupId::DailyRewardWatchAdPopup, true);
            return true;
        case SessionStartStage::ATMAlerts:
            if (!ShouldShowAtmAlert(player)) return false;
            ShowPopup(UIPopupId::ATMSecurityPopup, true);
            player.securityPopupPerSessionShown = true;
            return true;
        case SessionStartStage::OfferWall:
            if (!player.ShouldShowOfferWallClaim()) return false;
            ShowPopup(UIPopupId::OfferWallRewardClaimPopup, true);
            return true;
        case SessionStartStage::Finish:
            EndSessionStartSequence(false);
            return false;
        case SessionStartStage::Start:
        case SessionStartStage::Done:
            return false;
    }
    return false;
}

// ------------------------------------------------------------------ tourney refund

void UIManager::ShowTourneyRefundPopup(const TourneyHistoryData& tourneyHistoryData) {
    auto* player = PlayerManager::Instance();
    if (player) player->selectedRefundableTourneyHistoryData = tourneyHistoryData;
    std::string message = Translation("TXT_TOURNEY_REFUND_DESC");
    TextPlaceholders::Fill(message, "{RL}", std::to_string(tourneyHistoryData.entryFee));
    // The tourney's name is the server's text.
    TextPlaceholders::Fill(message, "{NAME}", tourneyHistoryData.tourneyName.value_or(""));
    auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
    properties->title = Translation("TXT_TOURNEY_REFUND_TITLE");
    properties->message = std::move(message);
    properties->hasCloseButton = false;
    properties->button1Properties.text = Translation("TXT_ACCOUNT_FOUND_ACCOUNT_FOUND_CONTINUE");
    properties->button1Properties.callback = [this] { OnTourneyRefundConfirmed(); };
    properties->button2Properties = GenericButtonProperties{};
    properties->button2Properties->enabled = false;
    ShowGenericPopup(UIPopupId::TourneyGenericPopup, std::move(properties), true, false);
}

void UIManager::OnTourneyRefundConfirmed() {
    if (auto* player = PlayerManager::Instance()) player->RefundPlayerTourneyEntryFee();
    // The sequence moves on with the close, without waiting for the refund's answer.
    HidePopup(UIPopupId::TourneyGenericPopup, false);
}

void UIManager::OnRefundPlayerTourneyEntryFeeComplete() {
    UpdateActiveCurrencyBars(0.5f);
}

void UIManager::UpdateActiveCurrencyBars(float maxDuration) {
    for (auto* screen : GetActiveScreens()) {
        auto* hud = screen->hud.Get();
        if (auto* bar = hud ? hud->currenciesHud.Get() : nullptr)
            bar->UpdateCurrencyWithCollected(maxDuration);
    }
}

// ------------------------------------------------------------------ close handler

void UIManager::ContinueSessionStartAfterTournamentReset() {
    using EventType = GlobalEnums::OnboardingEventType;
    auto* onboarding = OnboardingManager::Instance();
    auto* session = GameplayManager::Instance();
    if (!sessionStartBegun_ || !onboarding || !onboarding->IsOnboardingDone() || !session ||
        session->state() != GameplayState::SessionStartPopups)
        return ContinueSessionStart();
    // The world offers the reset's end to the hints after this; their answer, at once or when the
    // accepting hint ends, moves the sequence on.
    engine::Ref<UIManager> self = this;
    auto token = std::make_shared<engine::Event<EventType>::Token>(0);
    *token = onboarding->OnOnboardingHintDone.Add([self, token](EventType type) {
        if (type != EventType::TournamentResetComplete) return;
        if (auto* manager = OnboardingManager::Instance()) manager->OnOnboardingHintDone.Remove(*token);
        if (auto* ui = self.Get()) ui->ContinueSessionStart();
    });
}

void UIManager::ContinueSessionStart() {
    // Popups closed before the world was entered (an error on the loading screen) leave the
    // stages for the world: shown there, their popups would go with the scene change unanswered.
    if (sessionStartBegun_) CheckSessionStartPopups();
}

void UIManager::OnClosePopupCheck(UIPopupId popupId, bool forced) {
    DebugLogs::Log("OnClosePopupCheck(): popupId = " + std::string(engine::EnumToName(popupId)));
    RouteClosedPopup(popupId, forced);
    // A running flow whose popups are all gone now may wait on nothing.
    WatchFlows();
}

void UIManager::RouteClosedPopup(UIPopupId popupId, bool forced) {
    switch (popupId) {
        case UIPopupId::RateUsPopup:
            if (currentScreenId == UIScreenId::MainMenu) CheckMainMenuPopups();
            return;
        case UIPopupId::OfferWallRewardClaimPopup:
        case UIPopupId::PurchaseSuccessfulPopup:
        case UIPopupId::IapNotInitializedPopup:
        case UIPopupId::ATMSecurityPopup:
        case UIPopupId::TourneyGenericPopup:
            ContinueSessionStart();
            return;
        case UIPopupId::DailyRewardWatchAdPopup: {
            // Going to the daily-reward game, the player leaves the sequence. A popup closed after
            // its video was accepted, with no way to the game under way, goes on as a declined
            // one does: waiting for a scene change that never comes would leave the world stuck.
            bool leaving = std::find(nextScreenIds.begin(), nextScreenIds.end(), UIScreenId::DailyReward) !=
                           nextScreenIds.end();
            if (leaving) return;
            ContinueSessionStart();
            return;
        }
        case UIPopupId::ErrorPopup: {
            // A flow whose claim failed ends with the error's answer, and its end moves the sequence on.
            if (EndFlowsWithFailedClaims()) return;
            auto* popup = dynamic_cast<ErrorPopup*>(GetPopup(popupId));
            if (!popup) return;
            auto type = popup->activeType;
            if (type == ErrorType::InternetConnection || type == ErrorType::IapError ||
                type == ErrorType::IapCanceled)
                ContinueSessionStart();
            return;
        }
        case UIPopupId::OutOfRollsIapPopup: {
            const bool wasShown = showOutOfRollsFloatingButton;
            auto* player = PlayerManager::Instance();
            if (player && player->playerData.balance.rolls <= 0) {
                showOutOfRollsFloatingButton = true;
                OnShowOutOfRollsFloatingButtonAction.Raise();
            } else {
                showOutOfRollsFloatingButton = false;
            }
            if (!wasShown) ContinueSessionStart();
            return;
        }
        case UIPopupId::ATMCashoutRedeemPopup:
        case UIPopupId::TournamentResultsPopup:
        case UIPopupId::TournamentRewardsPopup:
        case UIPopupId::OrderDetailPaypalPopup:
        case UIPopupId::TournamentConsolationPopup:
            if (tournamentResetUIFlowStarted_)
                OnClosePopupTournamentResetUIFlowCheck(popupId, forced);
            else if (tourneyClaimRewardUIFlowStarted_)
                OnClosePopupTourneyClaimRewardUIFlowCheck(popupId, forced);
            return;
        case UIPopupId::StarterPackIapPopup:
            if (!iapPurchaseStarted_) ContinueSessionStart();
            return;
        case UIPopupId::TourneyLeaderboardPopup:
            if (!tourneyClaimRewardUIFlowStarted_) ContinueSessionStart();
            return;
        default:
            return;
    }
}

// ------------------------------------------------------------------ homepage chain

bool UIManager::CheckMainMenuPopups() {
    auto* player = PlayerManager::Instance();
    if (!player || checkingMainMenuPopups_) return false;
    checkingMainMenuPopups_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{checkingMainMenuPopups_};
    if (player->ShouldShowRateUsOncePerSession()) {
        ShowScreen(UIScreenId::MainMenu, false, false);
        player->ShowRateUsOncePerSession(nullptr);
        return true;
    }
    if (player->ShouldShowRateUsAfterFreeDailyRoll()) {
        ShowScreen(UIScreenId::MainMenu, false, false);
        player->ShowRateUsAfterFreeDailyRoll(nullptr);
        return true;
    }
    if (ShouldShowAtmAlert(*player)) {
        ShowScreen(UIScreenId::MainMenu, false, false);
        ShowPopup(UIPopupId::ATMSecurityPopup, true);
        player->securityPopupPerSessionShown = true;
        return true;
    }
    if (player->ShouldShowBreakablesHint()) {
        ShowScreen(UIScreenId::MainMenu, false, false);
        player->ShowMainMenuHint();
        player->playerLocalData.breakablesToolTipLastShowTime = ServerTime::Current();
        player->SavePlayerLocalData();
        return true;
    }
    return false;
}
