/*
 * Drives the rewards screen through scripted catalogue replies and checks its store signs, its
 * cards and the messages around the membership card. Each test opens the screen with Open, which
 * sets the reply before the screen is shown and then lets it arrive. Several tests hide the screen
 * and open it again, since some state must be rebuilt while other state, such as the message
 * already shown, must be remembered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/store/rewards_screen.h"
#include "tests/game/store/rewards_fixture.h"

namespace {

using nlohmann::json;

class RewardsScreenTest : public rewardstest::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // A bare main menu is shown first, so that Rewards opens over another screen as it would
        // in the game.
        AddBareScreen(UIScreenId::MainMenu);
        ui->ShowScreen(UIScreenId::MainMenu, false, false);
    }
    RewardsScreen* Open(const json& catalog) {
        // The reply has to be in place before the screen is shown, because the test gets no other
        // chance to answer the catalogue request before settling.
        Answer("/reward/available", catalog);
        ui->ShowScreen(UIScreenId::Rewards, true, false);
        Settle();
        return Screen<RewardsScreen>(UIScreenId::Rewards);
    }
    std::vector<RewardButton*> Cards(RewardsScreen* screen) {
        std::vector<RewardButton*> cards;
        // Destroyed children can stay in the list for a while, so those already on their way out
        // are skipped; otherwise old cards would be counted beside the new ones.
        for (auto& child : screen->itemsParent->children())
            if (auto* card = child->GetComponent<RewardButton>(); card && !child->IsDestroying()) cards.push_back(card);
        return cards;
    }
};

TEST_F(RewardsScreenTest, AClosedStoreShowsItsSignAndNoCardsEvenWhenTheReplyListsItems) {
    // The reply carries an item on purpose: the closed flag has to win over a catalogue that is
    // not empty.
    auto* screen = Open(Catalog(json::array({Item("a", 100)}), false));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->storeClosedSign));
    EXPECT_FALSE(Shown(screen->storeOpenObjectsHolder));
    EXPECT_TRUE(Cards(screen).empty());
    EXPECT_FALSE(Shown(screen->membershipCardSlot));
}

TEST_F(RewardsScreenTest, AnOpenEmptyStoreShowsComingSoonAndTheCardSlot) {
    auto* screen = Open(Catalog(json::array()));
    EXPECT_TRUE(Shown(screen->storeOpenObjectsHolder));
    EXPECT_TRUE(Cards(screen).empty());
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::RewardsComingSoon);
    EXPECT_TRUE(Shown(screen->membershipCardSlot));
    EXPECT_FALSE(Shown(screen->membershipCardSlotFull));
}

TEST_F(RewardsScreenTest, CardsComeInTokenPriceOrderWithFaceValueAndPrice) {
    // The items arrive as 500, 100, 300 tokens and must be shown as 100, 300, 500.
    auto* screen = Open(Catalog(json::array({Item("c", 500, 25), Item("a", 100, 5), Item("b", 300, 9.99)})));
    std::vector<std::string> shown;
    for (auto* card : Cards(screen))
        shown.push_back(card->rewardPriceAmountText->text() + " " + card->tokenPriceText->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"$5 100", "$9.99 300", "$25 500"}));
    // Showing again after leaving starts from no cards: the rebuild made three, not six.
    ui->HideScreen(UIScreenId::Rewards);
    Settle(1);
    screen = Open(Catalog(json::array({Item("a", 100)})));
    // The second catalogue has one item, so a single leftover from the first three would raise the
    // count above 1.
    EXPECT_EQ(Cards(screen).size(), 1u);
}

TEST_F(RewardsScreenTest, ACardNeedsAValidCompleteCardToOpenItsRedemption) {
    AddBareScreen(UIScreenId::RewardRedeem);
    auto* screen = Open(Catalog(json::array({Item("a", 100, 5, "Coffee")})));
    auto* card = Cards(screen).at(0);
    // All six pieces are there and the card is revealed, so the passed expiry date is the one
    // thing that can stop the tap.
    SetValidCard(kNow - 1);  // expired a second ago
    card->OnButton();
    EXPECT_TRUE(Shown(screen->membershipCardNeededMessage));
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Rewards);
    // A refused tap must not be tracked as a click.
    EXPECT_TRUE(Tracked("Clicked Instant Rewards").empty());
    Settle(1);
    EXPECT_FALSE(Shown(screen->membershipCardSlotFull)) << "an expired card is no valid card";

    // The same button is tapped again without reopening the screen, so the membership card has to
    // be judged at the tap and not when the button was built.
    SetValidCard();
    card->OnButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::RewardRedeem);
    // Stops the test here if nothing was selected, since the next line reads through it.
    ASSERT_TRUE(player->selectedRewardData);
    EXPECT_EQ(player->selectedRewardData->rewardId, "a");
    EXPECT_EQ(Tracked("Clicked Instant Rewards"), (std::vector<PropertyTable>{{{"Reward Name", std::string("Coffee")}}}));
    ui->HideScreen(UIScreenId::RewardRedeem);
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Rewards) << "kept on the way back";
}

TEST_F(RewardsScreenTest, TheCompletedMessageOpensByItselfOncePerCard) {
    SetValidCard(kNow + 500);
    auto* screen = Open(Catalog(json::array({Item("a", 100)})));
    EXPECT_TRUE(Shown(screen->membershipCardSlotFull));
    EXPECT_TRUE(Shown(screen->membershipCardCompletedMessage));
    // The expiry time serves as the card's identity. With kNow + 500 stored, a card with that
    // expiry stays quiet on the next visit, while one ending at kNow + 900 differs and opens the
    // message again.
    EXPECT_EQ(player->playerLocalData.rewardsToolTipForMCExpireTime, kNow + 500);
    // Reads the file and not the player object, to prove that the mark has reached the disk while
    // the screen is still open.
    auto saved = engine::ReadTextFile(dataDir / "pld.dat");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find(std::to_string(kNow + 500)), std::string::npos) << "saved at once";

    ui->HideScreen(UIScreenId::Rewards);
    screen = Open(Catalog(json::array({Item("a", 100)})));
    EXPECT_FALSE(Shown(screen->membershipCardCompletedMessage)) << "not again for the same card";
    // The slot works as a toggle: this tap opens the message and the next one closes it, whatever
    // has been remembered.
    screen->OnMembershipCardButton();
    EXPECT_TRUE(Shown(screen->membershipCardCompletedMessage)) << "the slot's tap still shows it";
    screen->OnMembershipCardButton();
    EXPECT_FALSE(Shown(screen->membershipCardCompletedMessage));

    ui->HideScreen(UIScreenId::Rewards);
    SetValidCard(kNow + 900);  // a new card
    screen = Open(Catalog(json::array({Item("a", 100)})));
    EXPECT_TRUE(Shown(screen->membershipCardCompletedMessage));
}

}  // namespace
