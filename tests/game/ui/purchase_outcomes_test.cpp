/*
 * Raises the store's purchase events by hand and checks what the UI makes of each: which popup
 * takes over, which error it carries, and whether a retry is kept for later. A parameterized test
 * runs a table of outcomes through the same steps, starting from an open starter pack popup; the
 * plain tests then look at the success popup's payload and at what the error popup's action button
 * leads to. The connection result is scripted through `reach` before the event or click that uses
 * it, and the waits pass by running frames, so the order of status, event and frames matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/store/iap_manager.h"
#include "game/store/purchase_success_properties.h"
#include "game/ui/error_popup.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using namespace uitest;
using engine::NetworkStatus;

class PurchaseOutcomesTest : public UIFixture {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests use `store` without
    // checking it again.
    void SetUp() override {
        UIFixture::SetUp();
        store = IAPManager::Instance();
        ASSERT_NE(store, nullptr);
    }
    // Borrowed from the singleton accessor; the fixture does not delete it.
    IAPManager* store = nullptr;
};

enum class Outcome { Success, BuyError, BuyErrorNoId, ValidationFailed, NotInitialized, Canceled };

struct OutcomeCase {
    const char* name;
    Outcome outcome;
    // Handed to `reach` before the purchase starts; it decides the result in the rows that check
    // the connection.
    NetworkStatus networkAfterCheck;
    UIPopupId popup;
    // Empty for the rows that end in a popup other than the error popup; the type check is then
    // skipped.
    std::optional<ErrorType> error;
    bool checksConnection;  // two seconds with the spinner before the popup
    // Whether the player object still holds a retry action at the end. In the table this is true
    // for one row, a buy error with a product id while offline.
    bool retryParked;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is added in a subclass so that the plain tests below can use the fixture
// without a parameter.
class PurchaseOutcomes : public PurchaseOutcomesTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(PurchaseOutcomes, ShowTheirPopupBeforeThePurchaseFlagIsCleared) {
    const auto& c = GetParam();
    reach->SetNextStatus(c.networkAfterCheck);
    // The store popup the purchase was made from: the outcome replaces it.
    ui->ShowPopup(UIPopupId::StarterPackIapPopup, true);
    // Starts empty, so the comparison with true at the end fails both when the flag was already
    // cleared and when the starter pack was not closed at all.
    std::optional<bool> flagWhenReplaced;
    // The flag has to be read inside the close handler: once the outcome has been handled it is
    // false again, and the order of replacing and clearing could no longer be seen.
    ui->OnClosePopup.Add([&](UIPopupId id, bool) {
        if (id == UIPopupId::StarterPackIapPopup) flagWhenReplaced = ui->iapPurchaseStarted();
    });
    // Raises the flag first. Without this the later check that the flag is cleared would pass even
    // if no outcome cleared it.
    store->OnIapBuyStart.Raise();
    ASSERT_TRUE(ui->iapPurchaseStarted());
    switch (c.outcome) {
        case Outcome::Success:
            store->OnIapValidatePurchaseSuccess.Raise(250);
            break;
        case Outcome::BuyError:
            store->OnIapBuyError.Raise("pack.small");
            break;
        case Outcome::BuyErrorNoId:
            store->OnIapBuyError.Raise("");
            break;
        case Outcome::ValidationFailed:
            store->OnIapValidatePurchaseFailed.Raise();
            break;
        case Outcome::NotInitialized:
            store->OnIapBuyErrorNotInitialized.Raise();
            break;
        case Outcome::Canceled:
            store->OnIapBuyCanceled.Raise();
            break;
    }
    if (c.checksConnection) {
        EXPECT_EQ(reach->VerifyCount(), 1) << "the connection is checked anew";
        EXPECT_TRUE(ui->IsConnectingWidgetShown());
        EXPECT_TRUE(ui->iapPurchaseStarted()) << "still in progress while the connection is checked";
        // The two runs bracket the two-second wait. At 60 frames a second, 110 frames are about
        // 1.83 s, so the starter pack must still show; 20 more make 130, about 2.17 s, and the
        // spinner must be gone.
        app.RunFrames(110);
        EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::StarterPackIapPopup) << "nothing before two seconds";
        app.RunFrames(20);
        EXPECT_FALSE(ui->IsConnectingWidgetShown());
    }
    EXPECT_FALSE(ui->iapPurchaseStarted());
    EXPECT_EQ(flagWhenReplaced, std::optional<bool>(true)) << "replaced while the purchase was in progress";
    EXPECT_EQ(ui->CurrentPopupId(), c.popup);
    if (c.error) {
        ASSERT_NE(ShownErrorPopup(), nullptr);
        EXPECT_EQ(ShownErrorPopup()->activeType, *c.error);
    }
    // Converting to bool asks whether an action is held without running it.
    EXPECT_EQ(static_cast<bool>(player->RetryActionAfterInternetConnectionLost), c.retryParked);
}

// The two offline buy errors differ in the product id alone: with "pack.small" the player gets the
// connection error and a parked retry, without an id the general purchase error and nothing
// parked. A failed validation offline also shows the connection error but parks nothing, since
// `retryParked` is false there.
INSTANTIATE_TEST_SUITE_P(
    Six, PurchaseOutcomes,
    ::testing::Values(
        OutcomeCase{"validated", Outcome::Success, NetworkStatus::NetVerified,
                    UIPopupId::PurchaseSuccessfulPopup, std::nullopt, false, false},
        OutcomeCase{"buyErrorOnline", Outcome::BuyError, NetworkStatus::NetVerified, UIPopupId::ErrorPopup,
                    ErrorType::IapError, true, false},
        OutcomeCase{"buyErrorOffline", Outcome::BuyError, NetworkStatus::Offline, UIPopupId::ErrorPopup,
                    ErrorType::InternetConnection, true, true},
        OutcomeCase{"buyErrorWithoutProductOffline", Outcome::BuyErrorNoId, NetworkStatus::Offline,
                    UIPopupId::ErrorPopup, ErrorType::IapError, true, false},
        OutcomeCase{"validationFailedOnline", Outcome::ValidationFailed, NetworkStatus::NetVerified,
                    UIPopupId::ErrorPopup, ErrorType::IapError, true, false},
        OutcomeCase{"validationFailedOffline", Outcome::ValidationFailed, NetworkStatus::Offline,
                    UIPopupId::ErrorPopup, ErrorType::InternetConnection, true, false},
        OutcomeCase{"storeNotReady", Outcome::NotInitialized, NetworkStatus::NetVerified,
                    UIPopupId::IapNotInitializedPopup, std::nullopt, false, false},
        OutcomeCase{"canceled", Outcome::Canceled, NetworkStatus::NetVerified, UIPopupId::ErrorPopup,
                    ErrorType::IapCanceled, false, false}));

// Follows the amount from the event to the popup: 250 is raised and must come out as
// `purchasedRollsAmount`. Both casts yield null for another type, and the asserts stop the test
// before such a pointer is used.
TEST_F(PurchaseOutcomesTest, TheSuccessPopupCarriesTheRollsBought) {
    store->OnIapValidatePurchaseSuccess.Raise(250);
    auto* popup = dynamic_cast<GenericPopup*>(ui->GetPopup(UIPopupId::PurchaseSuccessfulPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleText->text(), "Success!");
    EXPECT_EQ(popup->messageText->text(), "Thank you for your purchase.");
    auto* bought =
        dynamic_cast<const PurchaseSuccessProperties*>(popup->popupProperties->specificProperties.get());
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->purchasedRollsAmount, 250);
}

// Offline, the product is bought again once the player's check finds the network back.
TEST_F(PurchaseOutcomesTest, APurchaseLostToTheConnectionIsBoughtAgainOnceItIsBack) {
    reach->SetNextStatus(NetworkStatus::Offline);
    store->OnIapBuyError.Raise("pack.small");
    // Long enough to pass the two-second connection check, after which the error popup is up.
    app.RunFrames(130);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    ASSERT_EQ(ShownErrorPopup()->activeType, ErrorType::InternetConnection);
    int starts = 0;
    // Subscribed after the first failure, so the count covers the retry alone.
    store->OnIapBuyStart.Add([&] { ++starts; });
    // Must be set before the button is pressed, because the press starts a new check that takes
    // this status.
    reach->SetNextStatus(NetworkStatus::NetVerified);
    ShownErrorPopup()->OnActionButton();
    app.RunFrames(130);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(store->purchase_product_id, "pack.small");
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::IapNotInitializedPopup) << "this client's store is not ready";
}

// The counterpart of the test above: the popup shows the same way, but with no action parked a
// successful check closes it, starts no purchase and leaves no popup behind.
TEST_F(PurchaseOutcomesTest, AFailedValidationOfflineParksNothingSoVerifyingOnlyCloses) {
    reach->SetNextStatus(NetworkStatus::Offline);
    store->OnIapValidatePurchaseFailed.Raise();
    app.RunFrames(130);
    ASSERT_NE(ShownErrorPopup(), nullptr);
    int starts = 0;
    store->OnIapBuyStart.Add([&] { ++starts; });
    reach->SetNextStatus(NetworkStatus::NetVerified);
    ShownErrorPopup()->OnActionButton();
    app.RunFrames(130);
    EXPECT_EQ(ShownErrorPopup(), nullptr);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
}

}  // namespace
