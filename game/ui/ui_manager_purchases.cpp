// The popups that end a purchase: the success popup with the rolls bought, the error popup for a
// failed or cancelled purchase (a connection problem when the network is not verified), and the
// store-not-ready popup. The outcome popup is shown before the purchase flag is cleared, so the
// store popup it replaces does not move the session start on.
#include <memory>
#include <string>

#include "engine/net/reachability.h"
#include "game/player/player_manager.h"
#include "game/store/iap_manager.h"
#include "game/store/purchase_success_properties.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"

namespace {

bool NetworkVerified() {
    return engine::ReachabilityChecker::Current()->Status() == engine::NetworkStatus::NetVerified;
}

}  // namespace

void UIManager::OnIapBuyStart() {
    iapPurchaseStarted_ = true;
}

void UIManager::OnIapValidatePurchaseSuccess(int rolls) {
    auto properties = std::make_shared<GenericPopupProperties>();
    properties->title = "Success!";
    properties->message = "Thank you for your purchase.";
    properties->specificProperties = std::make_shared<PurchaseSuccessProperties>(rolls);
    ShowGenericPopup(UIPopupId::PurchaseSuccessfulPopup, std::move(properties), true, false);
    iapPurchaseStarted_ = false;
}

void UIManager::OnIapBuyError(const std::string& productId) {
    StartCoroutine(CheckInternet([this, productId] {
        if (!productId.empty() && !NetworkVerified()) {
            ErrorPopup::ShowError(ErrorType::InternetConnection);
            if (auto* player = PlayerManager::Instance())
                player->RetryActionAfterInternetConnectionLost = [productId] {
                    if (auto* store = IAPManager::Instance()) store->BuyConsumable(productId);
                };
        } else {
            ErrorPopup::ShowError(ErrorType::IapError);
        }
        iapPurchaseStarted_ = false;
    }));
}

void UIManager::OnIapValidatePurchaseFailed() {
    StartCoroutine(CheckInternet([this] {
        ErrorPopup::ShowError(NetworkVerified() ? ErrorType::IapError : ErrorType::InternetConnection);
        iapPurchaseStarted_ = false;
    }));
}

void UIManager::OnIapBuyErrorNotInitialized() {
    ShowPopup(UIPopupId::IapNotInitializedPopup, true);
    iapPurchaseStarted_ = false;
}

void UIManager::OnIapBuyCanceled() {
    ErrorPopup::ShowError(ErrorType::IapCanceled);
    iapPurchaseStarted_ = false;
}

engine::Coroutine UIManager::CheckInternet(std::function<void()> callback) {
    engine::ReachabilityChecker::Current()->VerifyAgain();
    ShowConnectingWidget();
    co_await engine::WaitForSecondsRealtime(2.0);
    HideConnectingWidget();
    if (callback) callback();
}
