/*
 * Shows one error at a time from a list of per-type configs and carries out the answer to it.
 * ShowError packs the type and an optional message into popup properties for the UI manager; SetUI
 * unpacks them, reveals the matching config and stores its type in activeType. That field then
 * decides what the action button does and what the Shown getters read. A connection error is the
 * special case: its popup stays open until a delayed check finds the connection working.
 */
#include "game/ui/error_popup.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/localization.h"
#include "engine/net/reachability.h"
#include "game/core/debug_logs.h"
#include "game/net/request_recovery.h"
#include "game/player/player_manager.h"
#include "game/services/in_app_updates_manager.h"
#include "game/ui/ui_manager.h"

namespace {

// A missing element is skipped, so a config may leave out any of its parts.
void SetShown(const engine::Component* element, bool shown) {
    if (element) element->gameObject()->SetActive(shown);
}

// Looks at the whole hierarchy, so an element under an inactive parent counts as hidden.
bool IsShown(const engine::Component* element) {
    return element && element->gameObject()->activeInHierarchy();
}

}  // namespace

// Used for both the log line and the tracking event. Types may share a label, as the two ad errors
// and the two update errors do, so a label can't be mapped back to one type.
const char* ErrorPopup::ViewSource(ErrorType type) {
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

const char* ErrorPopup::TermStem(ErrorType type) {
    switch (type) {
        case ErrorType::InternetConnection:
            return "INTERNET_CONNECTION";
        case ErrorType::ServerError:
            return "SERVER_ERROR";
        case ErrorType::NoAdAvailableMoreRolls:
            return "NO_AD_MORE_ROLLS";
        case ErrorType::NoAdAvailableContinue:
            return "NO_AD_CONTINUE";
        case ErrorType::AccountLocked:
            return "ACCOUNT_LOCKED";
        case ErrorType::IapError:
            return "IAP_ERROR";
        case ErrorType::IapCanceled:
            return "IAP_CANCELED";
        case ErrorType::UpdateForced:
            return "UPDATE_FORCED";
        case ErrorType::UpdateFlexible:
            return "UPDATE_FLEXIBLE";
    }
    return "";
}

// ServerError with "TITLE" gives "TXT_ERROR_SERVER_ERROR_TITLE".
std::string ErrorPopup::TermKey(ErrorType type, std::string_view part) {
    return "TXT_ERROR_" + std::string(TermStem(type)) + "_" + std::string(part);
}

// Without a UI manager the error is dropped silently.
void ErrorPopup::ShowError(ErrorType type, std::optional<std::string> customMessage) {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    auto properties = std::make_shared<GenericPopupProperties>();
    properties->specificProperties =
        std::make_shared<ErrorPopupSpecificProperties>(type, std::move(customMessage));
    ui->ShowGenericPopup(GlobalEnums::UIPopupId::ErrorPopup, properties, true, false);
}

// Every activation begins with all configs hidden; SetUI is what reveals one.
void ErrorPopup::OnEnable() {
    HideAllConfigs();
}

void ErrorPopup::HideAllConfigs() {
    for (auto& item : items) {
        SetShown(item.title.Get(), false);
        SetShown(item.message.Get(), false);
        SetShown(item.visual.Get(), false);
        SetShown(item.action.Get(), false);
    }
}

void ErrorPopup::SetUI() {
    GenericPopup::SetUI();
    if (!popupProperties) return;
    // The cast gives null for properties of another popup kind, and the popup then keeps its
    // current state.
    auto specific =
        std::dynamic_pointer_cast<const ErrorPopupSpecificProperties>(popupProperties->specificProperties);
    if (!specific) return;
    // Shown again while open, the popup shows the new error only.
    HideAllConfigs();
    for (auto& item : items) {
        // The loop doesn't stop at a match, so two items with the same type would both be shown.
        if (item.type != specific->activeType) continue;
        activeType = item.type;
        SetShown(item.title.Get(), true);
        SetShown(item.message.Get(), true);
        // A missing or empty custom message leaves the label's existing text in place.
        if (auto* message = item.message.Get();
            message && specific->customErrorMessage && !specific->customErrorMessage->empty())
            message->SetText(*specific->customErrorMessage);
        SetShown(item.visual.Get(), true);
        SetShown(item.action.Get(), true);
        // Hidden only once a config matched; a type without a config has no action to offer, so
        // the close button is left as it was.
        SetShown(closeButton.Get(), false);
    }
    DebugLogs::Log("Error popup shown: " + std::string(ViewSource(activeType)));
    if (auto* player = PlayerManager::Instance()) {
        PropertyTable properties;
        properties.Add("Source", std::string(ViewSource(activeType)));
        player->TrackEvent("Viewed Pop Up", properties);
    }
}

// Replaces every placeholder in the text. The search resumes behind the inserted text, so a
// replacement that contained the placeholder itself couldn't loop forever: after a match at 10 and
// an insert of 4 characters it goes on at 14. If the help centre term is missing, the placeholder
// is simply removed.
void ErrorPopup::OnUpdateAccountBlockedText(std::string& translation) {
    if (translation.empty()) return;
    const std::string placeholder = "{ZENDESK}";
    const std::string helpCentre = engine::Localization::GetTerm("TXT_ZENDESK").value_or("");
    for (size_t at = translation.find(placeholder); at != std::string::npos;
         at = translation.find(placeholder, at + helpCentre.size()))
        translation.replace(at, placeholder.size(), helpCentre);
}

// A returned config has a message element, because IsShown rejects null; ShownMessage relies on
// that and reads it unchecked. The title carries no such promise, so ShownTitle tests it. The
// pointer refers into items and holds only while that list is unchanged.
const ErrorConfig* ErrorPopup::ShownConfig() const {
    if (!gameObject()->activeInHierarchy()) return nullptr;
    for (auto& item : items)
        if (item.type == activeType && IsShown(item.message.Get())) return &item;
    return nullptr;
}

std::string ErrorPopup::ShownTitle() const {
    auto* config = ShownConfig();
    return config && config->title ? config->title->text() : std::string();
}

std::string ErrorPopup::ShownMessage() const {
    auto* config = ShownConfig();
    return config ? config->message->text() : std::string();
}

// Apart from the connection case, each branch closes the popup before its follow-up, so whatever
// the follow-up opens comes after the close.
void ErrorPopup::OnActionButton() {
    switch (activeType) {
        case ErrorType::InternetConnection: {
            // Every press checks the connection for real; a check already running is waited for.
            if (auto* recovery = RecoveryPrompts::Current()) {
                recovery->CheckConnection();
            } else if (auto checker = engine::ReachabilityChecker::Current();
                       checker->Status() != engine::NetworkStatus::PendingVerification) {
                checker->VerifyAgain();
            }
            // The popup stays open here; the coroutine closes it if the check succeeds.
            StartCoroutine(PendingVerification());
            return;
        }
        case ErrorType::ServerError:
            OnCloseButton();
            if (auto* recovery = RecoveryPrompts::Current()) recovery->ServerErrorAnswered();
            return;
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
            // Without the updates manager nothing else answers the error: the button only closes.
            OnCloseButton();
            if (auto* updates = InAppUpdatesManager::Instance()) updates->ErrorConfirm();
            return;
        case ErrorType::NoAdAvailableContinue:
        case ErrorType::IapError:
        case ErrorType::IapCanceled:
            OnCloseButton();
            return;
    }
}

// Gives the check a fixed two seconds of real time behind the connecting widget, then reads the
// result once. A check that needs three seconds counts as failed here, and the popup stays open
// for another press. The managers are looked up again after the wait, since they may have changed
// or gone during it.
engine::Coroutine ErrorPopup::PendingVerification() {
    if (auto* ui = UIManager::Instance()) ui->ShowConnectingWidget();
    co_await engine::WaitForSecondsRealtime(2.0);
    if (auto* ui = UIManager::Instance()) ui->HideConnectingWidget();
    auto* recovery = RecoveryPrompts::Current();
    // The recovery object's answer decides when there is one; otherwise the checker must report a
    // verified network, so a check still pending isn't enough.
    if (recovery ? !recovery->IsConnected()
                 : engine::ReachabilityChecker::Current()->Status() != engine::NetworkStatus::NetVerified)
        co_return;
    OnCloseButton();
    // Recovery hears about the connection after the popup has closed, so an error it raises in
    // response isn't closed along with this one.
    if (recovery) recovery->ConnectionIsBack();
}
