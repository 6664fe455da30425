/*
 * Walks a gift card order through its three stages: the redeem screen, the popup that takes an
 * email address twice, and the confirmation that sends the order. The stages share their data
 * through the player: the selected reward, the token balance and the checked address. A reward
 * therefore has to be selected before any stage is shown. The tests check what each stage lets
 * through, what it stores for the next one, and what it reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/store/order_detail_redeem_popup.h"
#include "game/store/reward_redeem_confirm_popup.h"
#include "game/store/reward_redeem_screen.h"
#include "tests/game/store/rewards_fixture.h"

namespace {

using nlohmann::json;

class RedemptionTest : public rewardstest::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // Keep rolling leads back to the main menu, so that screen has to exist and be the one
        // shown first.
        AddBareScreen(UIScreenId::MainMenu);
        ui->ShowScreen(UIScreenId::MainMenu, false, false);
        SetValidCard();
    }
    // Puts the reward where the screen and the popups look for it, and also returns it for tests
    // that need only the item. The token price is the value that varies; the name and the id stay
    // fixed and reappear in the expected events and in the order.
    RewardData Select(int tokens, const std::string& disclaimer = "", const std::string& terms = "") {
        RewardData item;
        item.rewardId = "gc-1";
        item.rewardName = "Book Store $10";
        item.priceAmount = 10;
        item.prizeAmount = tokens;
        item.brandDisclaimer = disclaimer;
        item.termsAndConditions = terms;
        player->selectedRewardData = item;
        return item;
    }
    // The screen is fetched only after a few frames, once showing it has had time to take effect.
    // The two popup helpers below work the same way.
    RewardRedeemScreen* ShowRedeemScreen() {
        ui->ShowScreen(UIScreenId::RewardRedeem, true, false);
        Settle(2);
        return Screen<RewardRedeemScreen>(UIScreenId::RewardRedeem);
    }
    OrderDetailRedeemPopup* ShowEmailPopup() {
        ui->ShowPopup(UIPopupId::RewardRedeemEmailPopup, true);
        Settle(2);
        return Popup<OrderDetailRedeemPopup>(UIPopupId::RewardRedeemEmailPopup);
    }
    RewardRedeemConfirmPopup* ShowConfirmPopup() {
        ui->ShowPopup(UIPopupId::RewardRedeemConfirmPopup, true);
        Settle(2);
        return Popup<RewardRedeemConfirmPopup>(UIPopupId::RewardRedeemConfirmPopup);
    }
    // The first field is filled before the second, so the state checked afterwards is the one
    // after the last change.
    static void Type(OrderDetailRedeemPopup* popup, const std::string& first, const std::string& second) {
        popup->emailInput->SetText(first);
        popup->confirmEmailInput->SetText(second);
    }
};

TEST_F(RedemptionTest, RedeemShowsWithEnoughTokensAndKeepRollingOtherwise) {
    struct Case {
        int tokens;
        bool redeem;
    };
    // 799 and 800 stand on both sides of a price of 800: having exactly the price is enough.
    for (const Case c : {Case{799, false}, Case{800, true}, Case{5000, true}}) {
        player->playerData.balance.tokens = c.tokens;
        Select(800);
        auto* screen = ShowRedeemScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Shown(screen->redeemButton), c.redeem) << c.tokens;
        EXPECT_EQ(Shown(screen->keepRollingButton), !c.redeem) << c.tokens;
        // Here the card only displays the reward, so it must not react to a tap.
        EXPECT_FALSE(screen->rewardCard->button->interactable);
        EXPECT_EQ(screen->rewardCard->tokenPriceText->text(), "800");
        // Hidden so that the next round shows the screen again and reads the new balance.
        ui->HideScreen(UIScreenId::RewardRedeem);
    }
}

TEST_F(RedemptionTest, TheTermsTextHoldsOnlyWhatTheItemHas) {
    struct Case {
        const char* disclaimer;
        const char* terms;
        std::string text;
    };
    // A part without text is left out together with its heading, and with both empty the result is
    // empty. The terms heading starts with its line breaks even when no disclaimer stands before
    // it. Markup inside the disclaimer is passed through unchanged.
    const Case cases[] = {
        {"", "", ""},
        {"", "No cash value.", "<size=120%>\r\n\n<b>Terms & Conditions:</b> \n\n<size=100%>No cash value."},
        {"Brand <i>B</i>", "", "<size=120%><b>Brand Disclaimer:</b> \n\n<size=100%>Brand <i>B</i>"},
        {"D", "T",
         "<size=120%><b>Brand Disclaimer:</b> \n\n<size=100%>D<size=120%>\r\n\n<b>Terms & Conditions:</b> \n\n<size=100%>T"}};
    for (const auto& c : cases) EXPECT_EQ(RewardRedeemScreen::TermsText(Select(1, c.disclaimer, c.terms)), c.text);
}

TEST_F(RedemptionTest, RedeemOpensTheEmailPopupAndKeepRollingLeavesForTheHomepage) {
    player->playerData.balance.tokens = 1000;
    Select(800);
    auto* screen = ShowRedeemScreen();
    screen->OnRedeemButton();
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::RewardRedeemEmailPopup);
    // Comparing the whole list checks that the event was sent once and carries no property besides
    // the reward name.
    EXPECT_EQ(Tracked("Clicked Redeem"), (std::vector<PropertyTable>{{{"Reward Name", std::string("Book Store $10")}}}));
    ui->HidePopup(UIPopupId::RewardRedeemEmailPopup, false);
    screen->OnKeepRollingButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::MainMenu);
}

struct EntryCase {
    const char* name;
    std::string first;
    std::string second;
    bool valid;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as the type.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EmailEntry : public RedemptionTest, public ::testing::WithParamInterface<EntryCase> {};

// The fields are typed into and checked with no frame in between, so the button and the message
// have to follow each text change at once.
TEST_P(EmailEntry, ContinueWaitsForAValidAddressTypedTwiceAlike) {
    const auto& c = GetParam();
    Select(800);
    auto* popup = ShowEmailPopup();
    ASSERT_NE(popup, nullptr);
    Type(popup, c.first, c.second);
    EXPECT_EQ(popup->continueButton->interactable, c.valid);
    EXPECT_EQ(popup->validateText->text(), c.valid ? "All ok!" : "Email mismatch or invalid!");
}

// The UTF-8 bytes of U+200B, which takes up no visible space. As a std::string it can be appended
// to the literals below with a plus sign.
const std::string kZwsp = "\xE2\x80\x8B";

// Typing the same text twice is not enough, as ann@localhost shows, and the comparison heeds
// capitals. The string literals are split after \xBC because a hex escape takes in all hex digits
// that follow, and the "c" of "cher" is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmailEntry,
    ::testing::Values(EntryCase{"same", "ann@example.test", "ann@example.test", true},
                      EntryCase{"capitalsAlike", "Ann@Example.TEST", "Ann@Example.TEST", true},
                      EntryCase{"caseDiffers", "ann@example.test", "Ann@example.test", false},
                      EntryCase{"secondEmpty", "ann@example.test", "", false},
                      EntryCase{"bothInvalid", "ann@localhost", "ann@localhost", false},
                      EntryCase{"unicodeDomain", "ann@b\xC3\xBC" "cher.de", "ann@b\xC3\xBC" "cher.de", true},
                      EntryCase{"trailingZeroWidthSpace", "ann@example.test" + kZwsp, "ann@example.test" + kZwsp, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The second field stays empty so that the player has to type the address again; the button
// therefore starts disabled even when the account's address is valid.
TEST_F(RedemptionTest, OnlyTheFirstFieldIsPrefilledWithTheAccountsAddress) {
    player->playerCredentials.playerEmail = "ann@example.test";
    Select(800);
    auto* popup = ShowEmailPopup();
    EXPECT_EQ(popup->emailInput->text(), "ann@example.test");
    EXPECT_EQ(popup->confirmEmailInput->text(), "");
    EXPECT_FALSE(popup->continueButton->interactable);
    EXPECT_EQ(popup->itemNameText->text(), "Book Store $10");
}

TEST_F(RedemptionTest, ContinueStoresTheCheckedFormAndOpensTheConfirmation) {
    Select(800);
    auto* popup = ShowEmailPopup();
    // Mixes the forms that need converting. The part before the @ keeps its capital, the domain is
    // lowercased and turned into its ASCII form, and the trailing invisible character is dropped:
    // the result is Ann@xn--bcher-kva.de.
    const std::string typed = "Ann@B\xC3\xBC" "cher.DE" + kZwsp;
    Type(popup, typed, typed);
    popup->OnContinueButton();
    EXPECT_EQ(player->playerCredentials.playerRedeemEmail, "Ann@xn--bcher-kva.de");
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::RewardRedeemConfirmPopup);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // A missing file passes, and the short-circuit keeps the second read from being dereferenced
    // in that case.
    EXPECT_FALSE(engine::ReadTextFile(dataDir / "pcd.dat").has_value() &&
                 engine::ReadTextFile(dataDir / "pcd.dat")->find("xn--bcher") != std::string::npos)
        << "the popup does not write the credentials file";

    // A mismatch neither stores nor goes on; both are reported.
    ui->HidePopup(UIPopupId::RewardRedeemConfirmPopup, false);
    popup = ShowEmailPopup();
    // The second address lacks its last letter. The address stored before has to survive, and the
    // email popup has to stay open.
    Type(popup, "bob@example.test", "bob@example.tes");
    popup->OnContinueButton();
    EXPECT_EQ(player->playerCredentials.playerRedeemEmail, "Ann@xn--bcher-kva.de");
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::RewardRedeemEmailPopup);
    EXPECT_EQ(Tracked("Clicked Continue").size(), 2u);
    EXPECT_EQ(Tracked("Clicked Continue")[0], (PropertyTable{{"Source", std::string("Instant Reward Email")},
                                                             {"Reward Name", std::string("Book Store $10")}}));
    // The stored address must not show up in the log either.
    for (const auto& line : logLines) EXPECT_EQ(line.find("xn--bcher"), std::string::npos) << line;
}

TEST_F(RedemptionTest, TheConfirmationShowsPriceAndBalancesAndWaitsForItsToggle) {
    player->playerData.balance.tokens = 1000;
    Select(800);
    auto* popup = ShowConfirmPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentTokensBalance, 1000);
    // 1000 tokens less the price of 800 leaves 200.
    EXPECT_EQ(popup->remainingTokensBalance, 200);
    for (const char* line : {"Price: 800 tokens", "Your tokens: 1000", "This gift card: -800", "Left after the order: 200"})
        EXPECT_TRUE(Sees(line)) << line << "\n" << Seen();
    EXPECT_FALSE(popup->confirmButton->interactable);
    popup->confirmToggle->SetIsOn(true);
    EXPECT_TRUE(popup->confirmButton->interactable);
    popup->confirmToggle->SetIsOn(false);
    EXPECT_FALSE(popup->confirmButton->interactable);

    // The toggle is left on when the popup closes, so that the next showing has something to
    // reset. Otherwise an earlier consent would count for a new order.
    popup->confirmToggle->SetIsOn(true);
    ui->HidePopup(UIPopupId::RewardRedeemConfirmPopup, false);
    player->playerData.balance.tokens = 700;
    popup = ShowConfirmPopup();
    EXPECT_FALSE(popup->confirmToggle->isOn()) << "a second showing starts over";
    EXPECT_FALSE(popup->confirmButton->interactable);
    // 700 less 800 is shown as -100: the popup does not stop at zero.
    EXPECT_TRUE(Sees("Left after the order: -100")) << Seen();
}

TEST_F(RedemptionTest, ConfirmSendsOneOrderAndStaysDisabledWhileItIsOnItsWay) {
    AddBareScreen(UIScreenId::OrderHistory);
    player->playerData.balance.tokens = 1000;
    player->playerCredentials.playerRedeemEmail = "ann@example.test";
    Select(800);
    auto* popup = ShowConfirmPopup();
    popup->confirmToggle->SetIsOn(true);
    // Calling the handler directly passes by the button's own disabled state, so the second call
    // tests the handler's guard against sending twice.
    popup->OnConfirmButton();
    popup->OnConfirmButton();  // a second tap in the same frame
    // The popup closes on the first press, without waiting for the server's answer.
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None);
    EXPECT_EQ(Tracked("Clicked Confirm"), (std::vector<PropertyTable>{{{"Source", std::string("Instant Rewards")},
                                                                       {"Reward Name", std::string("Book Store $10")}}}));
    // Back in the chain before the answer: Confirm stays off whatever the toggle says.
    popup = ShowConfirmPopup();
    popup->confirmToggle->SetIsOn(true);
    Settle(1);
    // The toggle is on, which would normally enable the button; the order still on its way takes
    // precedence.
    EXPECT_FALSE(popup->confirmButton->interactable);
    EXPECT_EQ(fake->CountRequests("/reward/order"), 1u);
    // The order goes to the address stored by the email popup, and the reward id is the one of the
    // selected item.
    EXPECT_EQ(LastBody("/reward/order"), (json{{"uid", "p-1"}, {"email", "ann@example.test"}, {"rewardId", "gc-1"}}));
}

}  // namespace
