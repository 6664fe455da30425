/*
 * Shows the delete-account, connect and account-found popups through the UI manager, then checks
 * the resulting texts, buttons, close events and tracked events. A test gets its popup from Show
 * and keeps that pointer through later shows of the same id, so one instance has to serve them.
 * Close events reach the fixture's list through a handler added in SetUp. Profile pictures come
 * from a fake HTTP transport: the reply is queued first, the show starts the load, and Settle lets
 * it finish before the icon is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/texture_cache_manager.h"
#include "game/ui/account_found_popup.h"
#include "game/ui/delete_account_popup.h"
#include "game/ui/log_in_popup.h"
#include "tests/game/services/services_fixture.h"

using engine::FakeHttpTransport;
using UIPopupId = GlobalEnums::UIPopupId;

namespace {

// A 2 × 3 PNG.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x03\x08\x06"
    "\x00"
    "\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x68\x70\x50\xf8\x0f\xc2\x0c\x18\x0c"
    "\x00"
    "\x93\x93\x0b\x3b\xa6\x99\x4e\x6a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

class AccountPopups : public servicestest::ServicesFixture {
protected:
    template <class T>
    T* Show(UIPopupId id, std::shared_ptr<const GenericPopupProperties> properties) {
        ui->ShowGenericPopup(id, std::move(properties), true, false);
        // The cast gives null both when there is no popup under the id and when it is of another
        // class, so tests assert on the result before using it.
        return dynamic_cast<T*>(ui->GetPopup(id));
    }
    // Closes with the id and whether it was forced, in order.
    std::vector<std::pair<UIPopupId, bool>> closes;
    void SetUp() override {
        ServicesFixture::SetUp();
        // The base SetUp has to run first, because ui is used here. The handler captures the
        // fixture itself, so it may only be called while the fixture is alive.
        ui->OnClosePopup.Add([this](UIPopupId id, bool forced) { closes.emplace_back(id, forced); });
    }
};

// Both actions write through the raw pointer, so the vector must outlive any click on the popup.
// Passing false for secondEnabled leaves the second button's text and action in place but hides
// the button when shown.
std::shared_ptr<GenericTwoButtonPopupProperties> TwoButtons(std::vector<std::string>* ran,
                                                            bool secondEnabled = true) {
    auto properties = std::make_shared<GenericTwoButtonPopupProperties>();
    properties->title = "Title";
    properties->message = "Message";
    properties->button1Properties = {"One", [ran] { ran->push_back("one"); }};
    properties->button2Properties =
        GenericButtonProperties{"Two", [ran] { ran->push_back("two"); }, secondEnabled};
    return properties;
}

// Clicks the second button, so a popup that wired both buttons to the first action would fail too.
// Comparing the whole list of closes catches a second close as well as a missing one; the false in
// the pair says that a close by button does not count as forced.
TEST_F(AccountPopups, AButtonRunsItsActionThenClosesThePopupOnce) {
    std::vector<std::string> ran;
    auto* popup = Show<DeleteAccountPopup>(UIPopupId::DeleteAccountPopup, TwoButtons(&ran));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleText->text(), "Title");
    EXPECT_EQ(popup->button2Text->text(), "Two");
    ASSERT_TRUE(popup->button2->Click());
    EXPECT_EQ(ran, std::vector<std::string>{"two"});
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(closes, (std::vector<std::pair<UIPopupId, bool>>{{UIPopupId::DeleteAccountPopup, false}}));
}

TEST_F(AccountPopups, EachShowReplacesTheActionsAndButtonsOfTheLast) {
    std::vector<std::string> ran;
    auto* popup = Show<DeleteAccountPopup>(UIPopupId::DeleteAccountPopup, TwoButtons(&ran));
    auto second = TwoButtons(&ran, false);
    second->hasCloseButton = false;
    // A text of its own tells this action from the "one" of the first show. If the old listener
    // were still attached, the click would add both and the comparison with a single entry would
    // fail.
    second->button1Properties.callback = [&ran] { ran.push_back("new one"); };
    Show<DeleteAccountPopup>(UIPopupId::DeleteAccountPopup, second);
    EXPECT_FALSE(popup->button2->gameObject()->activeSelf()) << "disabled: only the first button shows";
    EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf());
    ASSERT_TRUE(popup->button1->Click());
    EXPECT_EQ(ran, std::vector<std::string>{"new one"}) << "no action of the earlier show survives";

    // Plain properties fill title and message only; the buttons keep their visibility, emptied.
    auto plain = std::make_shared<GenericPopupProperties>();
    plain->title = "Plain";
    Show<DeleteAccountPopup>(UIPopupId::DeleteAccountPopup, plain);
    EXPECT_EQ(popup->titleText->text(), "Plain");
    EXPECT_EQ(popup->button1Text->text(), "");
    // The "new one" action of the show before must be gone even though these properties bring no
    // replacement for it.
    EXPECT_EQ(popup->button1->ListenerCount(), 0u);
    EXPECT_TRUE(popup->button1->gameObject()->activeSelf());
}

// Shows one popup three times, twice with the third button's properties and once without, to check
// that the button follows the properties of the current show and not those of an earlier one.
TEST_F(AccountPopups, TheConnectPopupsThirdButtonComesOnlyWithItsProperties) {
    std::vector<std::string> ran;
    auto withThird = std::make_shared<AppleButtonPopupProperties>();
    withThird->button1Properties = {"Facebook", nullptr};
    withThird->button3Properties = GenericButtonProperties{"Apple", [&ran] { ran.push_back("apple"); }};
    auto* popup = Show<LogInPopup>(UIPopupId::ConnectPopup, withThird);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->button3->gameObject()->activeSelf());
    EXPECT_EQ(popup->button3Text->text(), "Apple");

    // Shown again with the third button: its action runs once, not once per show.
    Show<LogInPopup>(UIPopupId::ConnectPopup, withThird);
    ASSERT_TRUE(popup->button3->Click());
    EXPECT_EQ(ran, std::vector<std::string>{"apple"});
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    // Leaves button3Properties unset, which has to hide the button that the two shows before made
    // visible.
    auto withoutThird = std::make_shared<AppleButtonPopupProperties>();
    Show<LogInPopup>(UIPopupId::ConnectPopup, withoutThird);
    EXPECT_FALSE(popup->button3->gameObject()->activeSelf());
    auto viewed = EventsNamed("Viewed Pop Up");
    ASSERT_EQ(viewed.size(), 3u) << "tracked at every show under the connect popup's id";
    EXPECT_EQ(servicestest::TextOf(viewed[0].properties, "Source"), "Connect Account");
}

// Builds a new object at each call, so a test can change one field without affecting properties it
// has already shown. Neither button has an action; the tests that use these look at the contents
// only.
std::shared_ptr<AccountFoundPopupProperties> Found() {
    auto properties = std::make_shared<AccountFoundPopupProperties>();
    properties->title = "Account Found";
    properties->button1Properties = {"Continue", nullptr};
    properties->button2Properties = GenericButtonProperties{"Guest", nullptr};
    properties->popupPlayerName = "Olga Owen";
    properties->popupPlayerEmail = "owner@example.test";
    properties->socialType = "GOOGLE";
    properties->rollsCount = "120";
    properties->tokensCount = "900";
    return properties;
}

TEST_F(AccountPopups, TheAccountFoundPopupShowsTheOwnerAndTheProvidersButton) {
    auto* popup = Show<AccountFoundPopup>(UIPopupId::AccountFoundPopup, Found());
    ASSERT_NE(popup, nullptr);
    auto googleButton = std::make_shared<engine::Sprite>();
    popup->googleSignIn = googleButton;
    // The popup must exist before its googleSignIn sprite can be set, and the sprite is chosen
    // during a show, so a second show is needed. The social type "GOOGLE" in the properties
    // selects it for button1.
    Show<AccountFoundPopup>(UIPopupId::AccountFoundPopup, Found());
    EXPECT_EQ(popup->PlayerName->text(), "Olga Owen");
    EXPECT_EQ(popup->PlayerEmail->text(), "owner@example.test");
    EXPECT_EQ(popup->RollsValue->text(), "120");
    EXPECT_EQ(popup->TokensValue->text(), "900");
    EXPECT_EQ(popup->button1->GetComponent<engine::Image>()->sprite, googleButton);

    // Without an e-mail the line hides; without a sign-in kind the counts stay as they were.
    auto noEmail = Found();
    noEmail->popupPlayerEmail.reset();
    noEmail->socialType.reset();
    // Differs from the 120 already on display, so an update of the counts would be noticed:
    // reading 120 afterwards proves that the show did not write them.
    noEmail->rollsCount = "1";
    Show<AccountFoundPopup>(UIPopupId::AccountFoundPopup, noEmail);
    EXPECT_FALSE(popup->PlayerEmail->gameObject()->activeSelf());
    EXPECT_EQ(popup->RollsValue->text(), "120");

    // The flag is read during the show, so it is set beforehand. Found still supplies a second
    // button here, which means the flag overrides the properties.
    popup->androidDevice = true;
    Show<AccountFoundPopup>(UIPopupId::AccountFoundPopup, Found());
    EXPECT_FALSE(popup->button2->gameObject()->activeSelf()) << "not offered on Android";
    auto viewed = EventsNamed("Viewed Pop Up");
    ASSERT_FALSE(viewed.empty());
    EXPECT_EQ(servicestest::TextOf(viewed.back().properties, "Source"), "Account Found");
}

// One picture address with the server's behaviour and the expected outcome. A picture can be
// requested and still not shown, as when the server answers 404, so the two expectations are
// separate.
struct PictureCase {
    const char* name;
    const char* address;
    bool answered;  // the picture server answers with a picture
    bool requested;
    bool shown;
};

class ProfilePicture : public AccountPopups, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ProfilePicture, OnlyHttpsPicturesAreFetchedAndShown) {
    const auto& c = GetParam();
    // Queued even for addresses that must not be fetched: a wrong request would then get its
    // picture and change the icon, not merely fail for want of a reply.
    fake->Enqueue(c.answered ? FakeHttpTransport::Reply(200, kPng) : FakeHttpTransport::Reply(404),
                  "pictures.test");
    auto properties = Found();
    properties->popupPlayerIcon = c.address;
    auto* popup = Show<AccountFoundPopup>(UIPopupId::AccountFoundPopup, properties);
    ASSERT_NE(popup, nullptr);
    auto before = std::make_shared<engine::Sprite>();
    // Placed after the show and before Settle, this marker makes any later write to the icon
    // visible. It relies on the load not finishing within the show call itself.
    popup->PlayerIcon->sprite = before;
    Settle();
    EXPECT_EQ(fake->CountRequests("pictures.test"), c.requested ? 1u : 0u);
    if (c.shown) {
        auto sprite = popup->PlayerIcon->sprite;
        ASSERT_NE(sprite, before);
        ASSERT_TRUE(sprite && sprite->texture);
        // The queued PNG is 2 wide and 3 high, so a width of 2 and a rect height of 3 mean the
        // sprite covers the picture uncropped; the pivot of 0.5 in both directions is its centre.
        EXPECT_EQ(sprite->texture->width, 2);
        EXPECT_EQ(sprite->rect.height, 3.0f) << "the whole picture";
        EXPECT_EQ(sprite->pivot.x, 0.5f);
        EXPECT_EQ(sprite->pivot.y, 0.5f);
    } else {
        EXPECT_EQ(popup->PlayerIcon->sprite, before) << "the icon is left as it is";
    }
    // Expected for successful loads as well as refused ones. The host name is part of all four
    // test addresses, the malformed one included, so searching the log for it covers every case.
    EXPECT_TRUE(LogContains("LoadProfilePicture"));
    EXPECT_FALSE(LogContains("pictures.test")) << "a picture's address is never logged";
}

// The prefix is left out, and the lambda names each test after its case. GoogleTest accepts only
// letters, digits and underscores there, so case names must keep to those and stay unique.
INSTANTIATE_TEST_SUITE_P(
    , ProfilePicture,
    ::testing::Values(PictureCase{"https", "https://pictures.test/olga.png", true, true, true},
                      PictureCase{"httpsFails", "https://pictures.test/olga.png", false, true, false},
                      PictureCase{"http", "http://pictures.test/olga.png", true, false, false},
                      PictureCase{"notAnAddress", "pictures.test olga", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountPopups, APictureStillLoadingIsDroppedWithThePopup) {
    // Holding the answer back for five polls keeps the request open across the single Settle step,
    // so the popup is hidden in the middle of the load.
    fake->Enqueue(
        FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, kPng)).For("pictures.test").AfterPolls(5));
    auto properties = Found();
    properties->popupPlayerIcon = "https://pictures.test/olga.png";
    auto* popup = Show<AccountFoundPopup>(UIPopupId::AccountFoundPopup, properties);
    auto before = std::make_shared<engine::Sprite>();
    popup->PlayerIcon->sprite = before;
    Settle(1);
    ui->HidePopup(UIPopupId::AccountFoundPopup, false);
    // Gives the late answer time to arrive. Without this step the icon would be unchanged simply
    // because nothing had come back yet.
    Settle();
    EXPECT_EQ(popup->PlayerIcon->sprite, before) << "the task ended with the popup's show";
}

}  // namespace
