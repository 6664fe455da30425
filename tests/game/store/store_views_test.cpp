// The store's views: the product button's offer looks, the store screen, the keep-playing and
// single-offer popups and the floating buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/math/color_utility.h"
#include "game/scenes/store_templates.h"
#include "game/store/instant_rolls_screen.h"
#include "game/store/keep_playing_iap_popup.h"
#include "game/store/offer_floating_buttons.h"
#include "game/store/out_of_rolls_iap_popup.h"
#include "tests/game/store/store_fixture.h"

namespace {

using namespace storetest;

// The path starts at the source directory, so the working directory does not matter. A file that
// cannot be opened gives an empty string, which SetUp passes to the loader under an ASSERT.
std::string EnglishTable() {
    std::ifstream in(std::filesystem::path(VARNELS_SOURCE_DIR) / "data" / "localization" / "en.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks at the object's own switch and ignores its parents, unlike a check of what is visible on
// screen. A null component also counts as inactive.
bool Active(const engine::Component* component) {
    return component && component->gameObject()->activeSelf();
}

class StoreViewsTest : public StoreFixture {
protected:
    void SetUp() override {
        // The texts go in before the base fixture builds the UI. If loading fails, the ASSERT
        // returns at once and the base setup does not run.
        ASSERT_TRUE(engine::Localization::LoadJson(EnglishTable()));
        StoreFixture::SetUp();
    }
    void TearDown() override {
        engine::Localization::Clear();
        StoreFixture::TearDown();
    }
    // Offer ends and refill times in these tests are absolute server seconds, built by adding to
    // this value.
    int64_t Now() const { return ServerTime::Current(); }
    void AdvanceClock(int64_t seconds) {
        // The clock is set to an absolute time, so the steps are summed here: advancing by 3599
        // and then by 1 ends exactly 3600 seconds after the start.
        clockMs_ += seconds * 1000;
        engine::DeviceClock::Set(clockMs_);
    }
    template <class T>
    T* Popup(UIPopupId id) {
        return dynamic_cast<T*>(ui->GetPopup(id));
    }

    // AdvanceClock builds on this copy and does not read the clock back, so it has to start at the
    // time the clock already shows.
    int64_t clockMs_ = kNowMs;
};

// ---------------------------------------------------------------- the product button

struct LookCase {
    const char* name;
    // Kept as server JSON, so the test also covers reading it into a product record.
    json product;
    bool offerFrame;
    GlobalEnums::StoreOfferType badge;
    std::string price;
    std::optional<std::string> oldPrice;  // none: hidden
    // Compared just when the shown badge has a promotion text.
    std::string promotionLabel;
    bool sticker;
    // Six hex digits for red, green and blue, without a leading #.
    const char* colour;
};
// This suite gives its cases no names of their own, so they are numbered, and this text is what
// tells which product failed.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class OfferLooks : public StoreViewsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(OfferLooks, FollowThePromotionListPriceAndId) {
    const auto& c = GetParam();
    auto* object = engine::Instantiate(StoreTemplates::InstantRollsButtonTemplate(false), ui->uiCanvas());
    auto* button = object->GetComponent<InstantRollsButton>();
    ASSERT_NE(button, nullptr);
    // Set before the product is applied, to see whether it survives: a rewardAmount of 0 must
    // leave it alone, while 150 replaces it.
    button->contentText->SetText("as configured");
    button->SetConfig(engine::ReadRecord<IapProductData>(c.product.dump()).value());
    // The framed and the plain background exclude each other, so both are checked against the same
    // flag.
    EXPECT_EQ(Active(button->offerFrameImage.Get()), c.offerFrame);
    EXPECT_EQ(Active(button->offerNoFrameImage.Get()), !c.offerFrame);
    EXPECT_EQ(Active(button->promoImage.Get()), c.sticker);
    const BadgeElement* shown = nullptr;
    // Finds the active badge and goes on to the end, so a second active one is caught by the check
    // inside.
    for (const auto& badge : button->badgeElements)
        if (badge.badgeHolder->activeSelf()) {
            EXPECT_EQ(shown, nullptr) << "one badge at a time";
            shown = &badge;
        }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->type, c.badge);
    EXPECT_EQ(shown->priceText->text(), c.price);
    // Badges differ in which texts they have, so a text the badge lacks is skipped here and not
    // treated as a failure.
    if (shown->oldPriceText) {
        // Visibility is checked in both directions, but the wording just when an old price is
        // expected; a hidden text may hold anything.
        EXPECT_EQ(Active(shown->oldPriceText.Get()), c.oldPrice.has_value());
        if (c.oldPrice) {
            EXPECT_EQ(shown->oldPriceText->text(), *c.oldPrice);
        }
    }
    if (shown->promoText) {
        EXPECT_EQ(shown->promoText->text(), c.promotionLabel);
    }
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(shown->backgroundColor->color()), std::string(c.colour));
    const int amount = c.product.value("rewardAmount", 0);
    EXPECT_EQ(button->contentText->text(), amount ? std::to_string(amount) : "as configured");
}

// The rows keep three decisions apart. A promotion of NONE still shows the sticker but earns no
// frame, and a list price alone earns the frame without a sticker. The colour comes from the id:
// storelargeegg and storemegaegg have their own, while keepplayinglarge stays with the default, so
// the word large is not enough.
INSTANTIATE_TEST_SUITE_P(
    Products, OfferLooks,
    ::testing::Values(
        LookCase{"plainWithNone",
                 Product("pellory.varnels.prod.storesmallball", "MAIN_STORE", 1,
                         {{"promotion", "NONE"}, {"finalPrice", 4.99}}),
                 false, GlobalEnums::StoreOfferType::Price, "$4.99", std::nullopt, "", true, "339FD9"},
        LookCase{"bestOfferWithoutListPrice",
                 Product("pellory.varnels.prod.storemediumegg", "MAIN_STORE", 1,
                         {{"promotion", "BEST_OFFER"}, {"finalPrice", 10}}),
                 true, GlobalEnums::StoreOfferType::SpecialDeal, "$10", std::nullopt, "Best Offer", true, "339FD9"},
        LookCase{"listPriceOnly",
                 Product("pellory.varnels.prod.storelargeegg", "MAIN_STORE", 1,
                         {{"listPrice", 59.99}, {"finalPrice", 49.99}, {"rewardAmount", 0}}),
                 true, GlobalEnums::StoreOfferType::SpecialDeal, "$49.99", "<s>$59.99</s>", "", false, "BE49A7"},
        LookCase{"mega", Product("pellory.varnels.prod.storemegaegg", "MAIN_STORE", 1, {{"promotion", "MEGA_OFFER"}}),
                 true, GlobalEnums::StoreOfferType::SpecialDeal, "$2.99", std::nullopt, "Mega Offer", true, "8249DF"},
        LookCase{"keepPlayingLargeStaysBlue",
                 Product("pellory.varnels.prod.keepplayinglarge", "KEEP_PLAYING", 1, {{"promotion", "POPULAR"}}),
                 true, GlobalEnums::StoreOfferType::SpecialDeal, "$2.99", std::nullopt, "Popular", true, "339FD9"}));

TEST_F(StoreViewsTest, ATapBuysAndTracksTheProductAndItsSource) {
    StartStore();
    auto* object = engine::Instantiate(StoreTemplates::InstantRollsButtonTemplate(false), ui->uiCanvas());
    auto* button = object->GetComponent<InstantRollsButton>();
    button->SetConfig(store->GetProductsForGameView("KEEP_PLAYING").at(0));
    // Scripted before the tap, so that this purchase ends by itself during Settle and unlocks the
    // button again.
    store->Kit().Script(StorePurchaseOutcome::Cancelled);
    button->button->Click();
    EXPECT_EQ(store->purchase_product_id, kPack);
    EXPECT_FALSE(button->button->Click()) << "locked until the purchase ends";
    Settle();
    // The same button now gets a product whose id has no display name. Its Product property must
    // be empty, while its Source still follows from the game view.
    button->SetConfig(engine::ReadRecord<IapProductData>(Product("pellory.varnels.prod.other", "OUT_OF_ROLLS", 1).dump()).value());
    button->button->Click();
    auto clicks = EventsNamed("Clicked IAP Product");
    // The button was clicked three times, but the click refused while it was locked is not
    // tracked.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(servicestest::TextOf(clicks[0].properties, "Product"), "Medium");
    EXPECT_EQ(servicestest::TextOf(clicks[0].properties, "Source"), "Keep Playing Horizontal");
    EXPECT_EQ(servicestest::TextOf(clicks[1].properties, "Product"), "");
    EXPECT_EQ(servicestest::TextOf(clicks[1].properties, "Source"), "Out Of Rolls Popup");
}

// ---------------------------------------------------------------- the store screen

TEST_F(StoreViewsTest, TheStoreScreenFillsItsSlotsByWeightOnceTheStoreHasStarted) {
    catalogue = json::array();
    // The weights are shuffled so that catalogue order and slot order differ; the buttons must end
    // up as 1 to 7.
    for (int weight : {7, 3, 1, 6, 2, 5, 4})
        catalogue.push_back(Product("pellory.varnels.prod.pack" + std::to_string(weight), "MAIN_STORE", weight));
    // Belongs to another view and must not take a slot, although its weight of 1 would put it near
    // the front.
    catalogue.push_back(Product(kPack, "KEEP_PLAYING", 1));
    ui->ShowScreen(UIScreenId::InstantRolls, true, false);
    auto* screen = dynamic_cast<InstantRollsScreen*>(ui->GetScreen(UIScreenId::InstantRolls));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Buttons().empty());
    // Gives the notice six frames to appear, as it is not expected in the same frame as the
    // screen.
    RunSeconds(0.6);
    EXPECT_TRUE(Shown(UIPopupId::IapNotInitializedPopup)) << "the store is not ready yet";
    Close(UIPopupId::IapNotInitializedPopup);

    // The screen stays open while the store starts, so it has to fill itself without being shown
    // again.
    StartStore();
    Settle(2);
    // Stops the test on a wrong count, because the loop below relies on one button for each slot.
    ASSERT_EQ(screen->Buttons().size(), screen->buttonsHoldersList.size()) << "filled once the store started";
    for (size_t i = 0; i < screen->Buttons().size(); ++i)
        EXPECT_EQ(screen->Buttons()[i]->configData->weight, static_cast<int>(i) + 1);

    // A catalogue without two of them leaves their slots empty.
    catalogue.erase(catalogue.begin(), catalogue.begin() + 2);
    store->GetProductsAPI();
    Settle();
    // Erasing the first two entries took out weights 7 and 3, which leaves five products. The open
    // screen follows the new catalogue, and the lowest weight still comes first.
    EXPECT_EQ(screen->Buttons().size(), 5u);
    EXPECT_EQ(screen->Buttons()[0]->configData->weight, 1);
}

TEST_F(StoreViewsTest, APurchaseLocksEveryShownProductButtonUntilItEnds) {
    catalogue = json::array({Product("pellory.varnels.prod.a", "MAIN_STORE", 1),
                             Product("pellory.varnels.prod.b", "MAIN_STORE", 2)});
    StartStore();
    // The store has already started here, so the buttons exist as soon as the screen is shown and
    // no frame has to run first.
    ui->ShowScreen(UIScreenId::InstantRolls, true, false);
    auto* screen = dynamic_cast<InstantRollsScreen*>(ui->GetScreen(UIScreenId::InstantRolls));
    ASSERT_EQ(screen->Buttons().size(), 2u);
    // No outcome is scripted for this purchase, so the payment sheet stays open and the locked
    // state can be observed.
    screen->Buttons()[0]->button->Click();
    Settle();
    EXPECT_TRUE(store->Kit().SheetShown());
    // The lock covers the product that was not tapped as well, so a second purchase cannot be
    // started beside the first.
    for (const auto& button : screen->Buttons()) EXPECT_FALSE(button->button->interactable);
    store->Kit().CancelSheet();
    Settle();
    for (const auto& button : screen->Buttons()) EXPECT_TRUE(button->button->interactable);
}

// ---------------------------------------------------------------- single-offer popups

TEST_F(StoreViewsTest, TheOutOfRollsOfferCountsDownAndClosesItselfAtItsEnd) {
    // The duration field holds the end of the offer and not its length: Now() + 3600 is what the
    // popup reads as 01:00:00 left.
    catalogue = json::array({Product("pellory.varnels.prod.special", "OUT_OF_ROLLS", 1,
                                     {{"duration", Now() + 3600}, {"listPrice", 5.99}, {"rewardAmount", 300}})});
    StartStore();
    ui->ShowPopup(UIPopupId::OutOfRollsIapPopup, true);
    auto* popup = Popup<OutOfRollsIapPopup>(UIPopupId::OutOfRollsIapPopup);
    ASSERT_NE(popup, nullptr);
    Settle(1);
    EXPECT_EQ(popup->priceText->text(), "$2.99");
    EXPECT_EQ(popup->oldPriceText->text(), "<s>$5.99</s>");
    EXPECT_EQ(popup->amountText->translation(), "300 rolls");
    EXPECT_EQ(popup->timeLeftText->translation(), "Offer ends in 01:00:00");
    EXPECT_TRUE(popup->button->interactable);
    // One second remains, so the popup must still be there; the next step reaches the end exactly,
    // and zero seconds left already closes it.
    AdvanceClock(3599);
    Settle(1);
    EXPECT_TRUE(Shown(UIPopupId::OutOfRollsIapPopup));
    AdvanceClock(1);
    Settle(2);
    EXPECT_FALSE(Shown(UIPopupId::OutOfRollsIapPopup));
    ASSERT_EQ(ClosesOf(UIPopupId::OutOfRollsIapPopup), 1u);
    EXPECT_EQ(closes.back(), std::make_pair(UIPopupId::OutOfRollsIapPopup, false)) << "as a close by the player";
}

TEST_F(StoreViewsTest, AnOfferWithoutListPriceStrikesNothingAndNoOfferShowsNothing) {
    // No product at all: nothing to read, nothing to buy.
    ui->ShowPopup(UIPopupId::StarterPackIapPopup, true);
    // This pointer is used again after the popup has been closed and reopened, so the test relies
    // on the same popup object being shown twice.
    auto* popup = Popup<StarterPackIapPopup>(UIPopupId::StarterPackIapPopup);
    ASSERT_NE(popup, nullptr);
    // The store has not been started, so there is no offer to find. The popup opens all the same,
    // with its texts hidden and its button locked.
    EXPECT_FALSE(popup->iapProduct.has_value());
    EXPECT_FALSE(Active(popup->priceText.Get()));
    EXPECT_FALSE(Active(popup->oldPriceText.Get()));
    EXPECT_FALSE(Active(popup->timeLeftText.Get()));
    EXPECT_FALSE(popup->button->interactable);
    Close(UIPopupId::StarterPackIapPopup);

    // No list price is given, so it keeps the 0 from Product, which must be taken as no old price.
    catalogue = json::array({Product("pellory.varnels.prod.starterpack", "STARTER_PACK", 1,
                                     {{"duration", Now() + 600}, {"finalPrice", 1.99}})});
    StartStore();
    ui->ShowPopup(UIPopupId::StarterPackIapPopup, true);
    ASSERT_TRUE(popup->iapProduct.has_value());
    EXPECT_EQ(popup->priceText->text(), "$1.99");
    EXPECT_FALSE(Active(popup->oldPriceText.Get())) << "no struck $0";
    EXPECT_TRUE(popup->button->interactable);
    // The popup has been shown twice by now, so the last event is the one that belongs to this
    // offer.
    auto viewed = EventsNamed("Viewed Pop Up");
    ASSERT_FALSE(viewed.empty());
    EXPECT_EQ(servicestest::TextOf(viewed.back().properties, "Source"), "Starter Pack Package");
}

TEST_F(StoreViewsTest, AValidatedStarterPackClosesItsPopupAndAsksForAFreshCatalogue) {
    catalogue = json::array({Product("pellory.varnels.prod.starterpack", "STARTER_PACK", 1, {{"duration", Now() + 600}})});
    StartStore();
    // The answer has to be set before the tap; without it the validation would stay open and no
    // success popup would come.
    validate = [](const json&) { return Validated({Entry("pellory.varnels.prod.starterpack", "PROCESSED", 500)}); };
    ui->ShowPopup(UIPopupId::StarterPackIapPopup, true);
    auto* popup = Popup<StarterPackIapPopup>(UIPopupId::StarterPackIapPopup);
    // Counted after StartStore, which asks for the catalogue itself; the validated purchase must
    // add exactly one more request.
    const size_t cataloguesBefore = fake->CountRequests("/iap/products");
    store->Kit().Script(StorePurchaseOutcome::Paid);
    popup->button->Click();
    // Checked before any frame runs, so the lock has to be set by the tap itself.
    EXPECT_FALSE(popup->button->interactable) << "locked while the purchase runs";
    Settle();
    EXPECT_TRUE(Shown(UIPopupId::PurchaseSuccessfulPopup));
    EXPECT_FALSE(Shown(UIPopupId::StarterPackIapPopup));
    EXPECT_EQ(fake->CountRequests("/iap/products"), cataloguesBefore + 1);
    EXPECT_EQ(ClosesOf(UIPopupId::StarterPackIapPopup), 1u) << "closed once, by the success popup";
}

// ---------------------------------------------------------------- keep playing

TEST_F(StoreViewsTest, TheKeepPlayingPopupFillsItsButtonsOnceTheStoreStartsAndHidesAPassedRefill) {
    player->freeRollsAmount = 5;
    // One second in the past, so the free rolls are already due and there is nothing left to wait
    // for.
    player->playerData.balance.refillTime = Now() - 1;
    ui->ShowPopup(UIPopupId::KeepPlayingIapPopup, true);
    auto* popup = Popup<KeepPlayingIapPopup>(UIPopupId::KeepPlayingIapPopup);
    ASSERT_NE(popup, nullptr);
    // The layout is chosen even without products. It is an index into the list of layouts, so it
    // must be set before the lines below use it.
    ASSERT_TRUE(popup->currentLayout.has_value());
    EXPECT_EQ(popup->layouts[*popup->currentLayout].layoutType, GlobalEnums::LayoutType::Horizontal);
    EXPECT_TRUE(popup->Buttons().empty());
    Settle(1);
    // Kept for the second showing too, where the same text must come back.
    auto* refill = popup->layouts[*popup->currentLayout].freeRollsTexts.at(0).Get();
    EXPECT_FALSE(refill->gameObject()->activeSelf()) << "the refill has come";
    StartStore();
    Settle(1);
    // The popup was open before the products arrived and has to add its button by itself.
    ASSERT_EQ(popup->Buttons().size(), 1u) << "filled once the store started";
    EXPECT_EQ(popup->Buttons()[0]->configData->id, kPack);

    Close(UIPopupId::KeepPlayingIapPopup);
    player->playerData.balance.refillTime = Now() + 600;
    ui->ShowPopup(UIPopupId::KeepPlayingIapPopup, true);
    Settle(1);
    EXPECT_TRUE(refill->gameObject()->activeSelf());
    // The 5 comes from freeRollsAmount and the time from the refill being 600 seconds ahead.
    EXPECT_EQ(refill->translation(), "Or wait: 5 free rolls in 00:10:00");
    auto viewed = EventsNamed("Viewed IAP Pop Up");
    // Each showing is tracked once. The first one counts although the popup had no buttons at that
    // time.
    ASSERT_EQ(viewed.size(), 2u);
    EXPECT_EQ(servicestest::TextOf(viewed[0].properties, "Keep Playing Horizontal"), "Out of Rolls");
    EXPECT_EQ(servicestest::TextOf(viewed[0].properties, "Source"), "Homepage");
}

// ---------------------------------------------------------------- floating buttons

TEST_F(StoreViewsTest, TheOutOfRollsFloatingButtonLeavesWhenRollsComeAndOpensTheOffer) {
    // The offer ends 90 seconds from now, which the button shows as 00:01:30.
    catalogue = json::array({Product("pellory.varnels.prod.special", "OUT_OF_ROLLS", 1, {{"duration", Now() + 90}})});
    StartStore();
    auto* holder = engine::GameObject::Create("Holder", ui->uiCanvas());
    // The holder stays off while the button is built, so the button first becomes active with the
    // roll balance already at 0.
    holder->SetActive(false);
    StoreTemplates::BuildOutOfRollsFloatingButton(holder);
    // The argument includes inactive objects; without it the button under the switched-off holder
    // would not be found.
    auto* button = holder->GetComponentInChildren<OutOfRollsFloatingButton>(true);
    ASSERT_NE(button, nullptr);
    player->playerData.balance.rolls = 0;
    holder->SetActive(true);
    Settle(1);
    EXPECT_EQ(button->timeLeftText->text(), "00:01:30");
    // Raised by hand so that the tap has something to clear.
    ui->showOutOfRollsIapPopupFromSequence = true;
    button->OnOutOfRollsButton();
    EXPECT_FALSE(ui->showOutOfRollsIapPopupFromSequence) << "opened by the player, not the sequence";
    EXPECT_TRUE(Shown(UIPopupId::OutOfRollsIapPopup));
    Balance balance;
    balance.rolls = 0;
    // An inventory update alone must not hide the button; the new balance decides. With 0 rolls it
    // stays, and with 150 the whole holder goes.
    player->UpdatePlayerInventoryData(balance);
    EXPECT_TRUE(holder->activeSelf()) << "still out of rolls";
    balance.rolls = 150;
    player->UpdatePlayerInventoryData(balance);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(StoreViewsTest, TheStarterPackFloatingButtonWithoutAnOfferHidesInItsFirstFrame) {
    // The store is not started in this test, so the button finds no starter pack product.
    auto* button = StoreTemplates::BuildStarterPackFloatingButton(ui->uiCanvas(), {0, 0});
    ASSERT_NE(button, nullptr);
    // The button sits inside a holder, and it is the holder that must be switched off, taking the
    // button with it.
    auto* holder = button->transform()->parent()->gameObject();
    holder->SetActive(true);
    Settle(1);
    EXPECT_FALSE(holder->activeSelf());
}

}  // namespace
