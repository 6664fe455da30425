/*
 * Checks how amounts in cents become dollar texts, and how the board, attack and screen widgets
 * turn player state into visible objects, scales and texts. The widget tests build a game object
 * by hand, attach the widget and assign the references they need, then call a method or raise the
 * event that makes it redraw. Player state is written straight into the fixture's player and has
 * to be there before that redraw. Frames are run only where the result depends on time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "game/homepage/varnel_attack_widget.h"
#include "game/homepage/varnel_board_widget.h"
#include "game/homepage/varnel_widget.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using homepagetest::HomepageFixture;

TEST(VarnelCash, CentsReadAsDollars) {
    struct Row {
        int64_t cents;
        const char* text;
    };
    // Trailing zeros are dropped, so 150 cents read as 1.5, while 5 cents keep their leading zero
    // as 0.05. From 1000 dollars on, the cents are cut off and not rounded: 99999 still reads
    // 999.99, but 123456 reads 1234.
    for (Row row : {Row{0, "0"}, Row{5, "0.05"}, Row{150, "1.5"}, Row{101, "1.01"}, Row{99999, "999.99"},
                    Row{100000, "1000"}, Row{100099, "1000"}, Row{123456, "1234"}})
        EXPECT_EQ(VarnelWidget::CashToString(row.cents), row.text) << row.cents;
    EXPECT_EQ(VarnelWidget::CashText(150), "$1.5");
    EXPECT_EQ(VarnelWidget::CashText(-150), "-$1.5") << "one sign, in front of the dollar";
    // The argument is the amount lost, so a positive 1500 gets a minus sign and a negative one a
    // plus sign.
    EXPECT_EQ(VarnelAttackWidget::CashDiffText(1500), "-$15");
    EXPECT_EQ(VarnelAttackWidget::CashDiffText(-1500), "+$15") << "a change the other way, not \"-$-15\"";
}

class VarnelWidgetsTest : public HomepageFixture {
protected:
    // Each text sits on its own child object, so a widget can hide one without the others.
    engine::Text* NewText(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }
    // Fitting depends only on a sprite's size, so the first argument stays null.
    static std::shared_ptr<engine::Sprite> SpriteOf(float width, float height) {
        return engine::Sprite::Create(nullptr, {0, 0, width, height}, {0.5f, 0.5f});
    }
};

TEST_F(VarnelWidgetsTest, TheBoardWidgetIsAvailableFromTheThirdGuidedRollOn) {
    auto* go = engine::GameObject::Create("Varnel");
    auto* available = engine::GameObject::Create("Available", go);
    auto* notAvailable = engine::GameObject::Create("NotAvailable", go);
    auto* widget = go->AddComponent<VarnelBoardWidget>();
    widget->availableHolder = available;
    widget->notAvailableHolder = notAvailable;
    struct Row {
        std::optional<std::string> step;  // none: no app status
        bool available;
    };
    // Only the first two guided rolls make the varnel unavailable. A step name that is not known
    // counts as available, but a missing status does not.
    for (const Row& row : {Row{"ROLL_1_STEP", false}, Row{"ROLL_2_STEP", false}, Row{"ROLL_3_STEP", true},
                           Row{"NORMAL_FLOW", true}, Row{"NO_SUCH_STEP", true}, Row{std::nullopt, false}}) {
        if (row.step) {
            UserAppStatus status;
            status.onBoardingStep = *row.step;
            player->userAppStatus = status;
        } else {
            player->userAppStatus.reset();
        }
        widget->UpdateUI();
        EXPECT_EQ(available->activeSelf(), row.available) << row.step.value_or("no status");
        // Exactly one of the two holders may be active in each row.
        EXPECT_NE(notAvailable->activeSelf(), available->activeSelf());
    }
}

TEST_F(VarnelWidgetsTest, ADownloadedPictureFitsThePlaceholdersBox) {
    auto* go = engine::GameObject::Create("Varnel");
    auto* widget = go->AddComponent<VarnelBoardWidget>();
    auto* picture = engine::GameObject::Create("Picture", go)->AddComponent<engine::SpriteRenderer>();
    auto* placeholder = engine::GameObject::Create("Generic", go)->AddComponent<engine::SpriteRenderer>();
    widget->playerIconSR = picture;
    widget->playerIconGenericSR = placeholder;
    placeholder->sprite = SpriteOf(100, 100);
    placeholder->transform()->SetLocalScale({2, 2, 1});
    struct Row {
        float width, height, scale;
    };
    // The placeholder's box is 100 times its scale of 2, so 200 on each side. The scale is the
    // smaller of 200/width and 200/height, used on both axes to keep the proportions: 400x200
    // gives min(0.5, 1) = 0.5, 100x400 gives min(2, 0.5) = 0.5, and 50x50 is enlarged to 4.
    for (Row row : {Row{400, 200, 0.5f}, Row{100, 400, 0.5f}, Row{50, 50, 4.0f}}) {
        picture->sprite = SpriteOf(row.width, row.height);
        widget->OnTextureSet(picture);
        EXPECT_FLOAT_EQ(picture->transform()->localScale().x, row.scale) << row.width << "x" << row.height;
        EXPECT_FLOAT_EQ(picture->transform()->localScale().y, row.scale);
    }
    // A size of zero would mean a division by zero, so the 4 from the last row has to remain.
    picture->sprite = SpriteOf(0, 0);
    widget->OnTextureSet(picture);
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 4.0f) << "a picture without area keeps its scale";
    widget->OnTextureSet(placeholder);
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 4.0f) << "only the picture's renderer is fitted";
}

TEST_F(VarnelWidgetsTest, TheAttackWidgetShowsTheChangeForOneSecond) {
    auto* go = engine::GameObject::Create("Attack");
    auto* widget = go->AddComponent<VarnelAttackWidget>();
    widget->playerCashText = NewText(go, "Cash");
    widget->playerPrevCashText = NewText(go, "Prev");
    widget->playerCashDiffText = NewText(go, "Diff");
    ATMAttackMinigameSessionUpdateData session;
    session.state = ATMAttackMinigameStateData{};
    // The session holds the new amount and the argument of ShowCashUpdate the old one: 5000 - 3500
    // = 1500 cents, shown as "-$15".
    session.state->currentCashToSteal = 3500;
    player->atmAttackMinigameSessionUpdateData = session;

    widget->ShowCashUpdate(5000);
    auto shown = [](const engine::Ref<engine::Text>& t) { return t->gameObject()->activeSelf(); };
    EXPECT_EQ(widget->playerCashText->text(), "$35");
    EXPECT_EQ(widget->playerPrevCashText->text(), "$50");
    EXPECT_EQ(widget->playerCashDiffText->text(), "-$15");
    // All three texts are filled at once, but the new amount stays hidden while the old one and
    // the difference show. After 30 frames half a second has passed; after 70 in all the second is
    // over and they swap.
    EXPECT_FALSE(shown(widget->playerCashText));
    EXPECT_TRUE(shown(widget->playerPrevCashText));
    EXPECT_TRUE(shown(widget->playerCashDiffText));
    app.RunFrames(30);
    EXPECT_TRUE(shown(widget->playerPrevCashText)) << "still within the second";
    app.RunFrames(40);
    EXPECT_TRUE(shown(widget->playerCashText));
    EXPECT_FALSE(shown(widget->playerPrevCashText));
    EXPECT_FALSE(shown(widget->playerCashDiffText));

    // Without a session there is no new amount to subtract, and a zero difference takes the minus
    // form.
    player->atmAttackMinigameSessionUpdateData.reset();
    widget->ShowCashUpdate(5000);
    EXPECT_EQ(widget->playerCashDiffText->text(), "-$0") << "no session: no change";
}

TEST_F(VarnelWidgetsTest, TheScreenWidgetShowsTheVarnelAndRedrawsOnTheAnswer) {
    auto* go = engine::GameObject::Create("Varnel");
    // The object is off while the widget is wired, so that enabling it, which draws and
    // subscribes, finds the texts already assigned.
    go->SetActive(false);
    auto* widget = go->AddComponent<VarnelWidget>();
    widget->playerNameText = NewText(go, "Name");
    widget->playerCashText = NewText(go, "Cash");
    widget->playerNameText->SetText("Nobody");
    go->SetActive(true);
    EXPECT_EQ(widget->playerNameText->text(), "Nobody") << "an empty record keeps the name";
    EXPECT_EQ(widget->playerCashText->text(), "$0");
    VarnelData varnel;
    varnel.name = "Mara";
    varnel.cash = 123456;
    player->varnelData = varnel;
    player->OnRetrieveVarnelComplete.Raise();
    EXPECT_EQ(widget->playerNameText->text(), "Mara");
    EXPECT_EQ(widget->playerCashText->text(), "$1234");
    go->SetActive(false);
    // A widget that was still subscribed would now read "$1.5".
    player->varnelData->cash = 150;
    player->OnRetrieveVarnelComplete.Raise();
    EXPECT_EQ(widget->playerCashText->text(), "$1234") << "a hidden widget is not subscribed";
}

}  // namespace
