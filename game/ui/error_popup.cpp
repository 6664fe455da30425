#include "game/ui/error_popup.h"

#include "engine/core/localization.h"
#include "engine/net/reachability.h"
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {
const char* ViewSource(ErrorType type) {
    switch (type) {
        case ErrorType::InternetConnection:
            return "No Connection";
        case ErrorType::ServerError:
            return "Oops Error";
        case ErrorType::NoAdAvailableMoreRolls:
        case ErrorType::NoAdAvailableContinue:
            return "No Ad";
        case ErrorType::AccountLocked:
            return "Account Blocked";
        case ErrorType::IapError:
            return "IAP Error";
        case ErrorType::IapCanceled:
            return "IAP Canceled";
        case ErrorType::UpdateForced:
        case ErrorType::UpdateFlexible:
            return "Update Error";
    }
    return "";
}

std::string Term(const std::string& key) {
    auto text = engine::Localization::GetTerm(key).value_or(key);
    // The blocked-account message names the help centre.
    const std::string placeholder = "{ZENDESK}";
    if (!text.empty())
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
            text.replace(at, placeholder.size(), engine::Localization::GetTerm("TXT_ZENDESK").value_or(""));
    return text;
}
}  // namespace

std::vector<ErrorConfig> ErrorPopup::DefaultConfigs() {
    std::vector<ErrorConfig> configs;
    const std::pair<ErrorType, const char*> kinds[] = {
        {ErrorType::InternetConnection, "INTERNET_CONNECTION"},
        {ErrorType::ServerError, "SERVER_ERROR"},
        {ErrorType::NoAdAvailableMoreRolls, "NO_AD_MORE_ROLLS"},
        {ErrorType::NoAdAvailableContinue, "NO_AD_CONTINUE"},
        {ErrorType::AccountLocked, "ACCOUNT_LOCKED"},
        {ErrorType::IapError, "IAP_ERROR"},
        {ErrorType::IapCanceled, "IAP_CANCELED"},
        {ErrorType::UpdateForced, "UPDATE_FORCED"},
        {ErrorType::UpdateFlexible, "UPDATE_FLEXIBLE"},
    };
    for (auto& [type, key] : kinds) {
        std::string k = key;
        configs.push_back({type, "TXT_ERROR_" + k + "_TITLE", "TXT_ERROR_" + k + "_MESSAGE",
                           "TXT_ERROR_" + k + "_ACTION", "ui/errors/" + k + ".png"});
    }
    return configs;
}

void ErrorPopup::ShowError(ErrorType type, std::optional<std::string> customMessage) {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto specific = std::make_shared<ErrorPopupSpecificProperties>(type, std::move(customMessage));
    auto properties = std::make_shared<GenericPopupProperties>();
    properties->specificProperties = specific;
    ui->ShowGenericPopup(GlobalEnums::UIPopupId::ErrorPopup, properties, true, false);
}

void ErrorPopup::OnEnable() {
    shownTitle.clear();
    shownMessage.clear();
}

void ErrorPopup::SetUI() {
    GenericPopup::SetUI();
    if (!popupProperties) return;
    auto specific =
        std::dynamic_pointer_cast<const ErrorPopupSpecificProperties>(popupProperties->specificProperties);
    if (!specific) return;
    for (auto& item : items) {
        if (item.type != specific->activeType) continue;
        activeType = item.type;
        shownTitle = Term(item.titleTerm);
        shownMessage = specific->customErrorMessage && !specific->customErrorMessage->empty()
                           ? *specific->customErrorMessage
                           : Term(item.messageTerm);
        if (closeButton) closeButton->gameObject()->SetActive(false);
    }
    DebugLogs::Log("Error popup shown: " + std::string(ViewSource(activeType)));
    if (auto* player = PlayerManager::Instance()) {
        PropertyTable properties;
        properties.Add("Source", std::string(ViewSource(activeType)));
        player->TrackEvent("Viewed Pop Up", properties);
    }
}

void ErrorPopup::OnActionButton() {
    switch (activeType) {
        case ErrorType::InternetConnection: {
            auto checker = engine::ReachabilityChecker::Current();
            auto status = checker->Status();
            if (status != engine::NetworkStatus::NetVerified &&
                status != engine::NetworkStatus::PendingVerification)
                checker->VerifyAgain();
            StartCoroutine(PendingVerification());
            return;
        }
        case ErrorType::ServerError: {
            OnCloseButton();
            // The requests that failed, not whichever call was started last.
            auto* player = PlayerManager::Instance();
            if (player && player->HasRequestsAwaitingPlayer()) {
                player->ResendHeldRequests();
            } else if (auto* network = GameNetworkManager::Instance()) {
                network->RetryLastRequest();
            }
            return;
        }
        case ErrorType::NoAdAvailableMoreRolls:
            OnCloseButton();
            if (auto* ui = UIManager::Instance())
                ui->ShowPopup(GlobalEnums::UIPopupId::GetMoreRollsPopup, true);
            return;
        case ErrorType::AccountLocked:
            OnCloseButton();
            if (auto* player = PlayerManager::Instance()) player->GoToLandingScreen();
            return;
        case ErrorType::UpdateForced:
        case ErrorType::UpdateFlexible:
            // The in-app updates manager answers these; without it the popup stays open.
            return;
        case ErrorType::NoAdAvailableContinue:
        case ErrorType::IapError:
        case ErrorType::IapCanceled:
            OnCloseButton();
            return;
    }
}

engine::Coroutine ErrorPopup::PendingVerification() {
    if (auto* ui = UIManager::Instance()) ui->ShowConnectingWidget();
    co_await engine::WaitForSecondsRealtime(2.0);
    if (auto* ui = UIManager::Instance()) ui->HideConnectingWidget();
    if (engine::ReachabilityChecker::Current()->Status() != engine::NetworkStatus::NetVerified) co_return;
    OnCloseButton();
    if (auto* player = PlayerManager::Instance()) {
        auto retry = std::move(player->RetryActionAfterInternetConnectionLost);
        player->RetryActionAfterInternetConnectionLost = nullptr;
        if (retry) retry();
        player->ResendHeldRequests();
    }
}
