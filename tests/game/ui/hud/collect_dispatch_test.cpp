/*
 * Sends won rewards through the UI's collect calls and follows the icons that fly to their target.
 * A call picks an effect by reward kind, starts its icons at From() and runs the caller's callback
 * once they have landed; when no effect can start, it returns null and runs the callback at once.
 * So the tests read two things, the returned effect and the names in done. Game time moves when a
 * test runs frames through app, which is why a flight is still in progress right after the call
 * that started it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/ui/slider.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/store/membership_card_button.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "tests/game/ui/hud/hud_fixture.h"

namespace {

using hud_test::HudFixture;
using CurrencyType = GlobalEnums::CurrencyType;
using CollectAnimRewardType = GlobalEnums::CollectAnimRewardType;

class CollectDispatchTest : public HudFixture {
protected:
    // The name is copied into the lambda, since the lambda outlives the call; each run appends
    // once, so done also shows order and repeats.
    std::function<void()> Done(const std::string& name) {
        return [this, name] { done.push_back(name); };
    }
    // Where a reward was won, in the canvas's space.
    engine::Vector3 From() const { return {540, 700, 0}; }
    // An effect's object is active while its icons are under way and inactive again after landing,
    // so its own flag answers the question; null means it never started.
    bool Flying(const FloatingObjectsEffect* effect) const {
        return effect && effect->gameObject()->activeSelf();
    }

    std::vector<std::string> done;
};

TEST_F(CollectDispatchTest, IconsFlyToTheCounterWhichStepsOnEachArrivalAndSnapsAtTheEnd) {
    auto* bar = ShowMenu();
    auto* rolls = bar->GetCurrencyWidget(CurrencyType::ROLLS);
    // The balance already holds the reward while the counter is set back to 30. Five icons alone
    // would reach 35, so the final 36 can only come from the snap to the balance.
    player->playerData.balance.rolls = 36;
    bar->ForceUpdateCurrencyText(CurrencyType::ROLLS, 30);
    std::vector<std::string> shown;
    auto* effect = ui->ShowCollectAnim(CollectAnimRewardType::Rolls, 5, From(), Done("rolls"), nullptr, 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject()->parent(), ui->floatingObjectsHolder()->gameObject());
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // Samples before testing done, so the text of the frame in which the callback ran is
            // recorded too.
            if (shown.empty() || shown.back() != Shown(rolls)) shown.push_back(Shown(rolls));
            return !done.empty();
        },
        5));
    // One step per icon a frame apart; the last icon's step and the end's snap to the balance come
    // in one frame.
    EXPECT_EQ(shown, (std::vector<std::string>{"30", "31", "32", "33", "34", "36"}));
    EXPECT_EQ(done, (std::vector<std::string>{"rolls"}));
    EXPECT_FALSE(Flying(effect));
    for (auto& icon : effect->floatingObjects) {
        EXPECT_FALSE(icon->gameObject()->activeSelf());
        EXPECT_NEAR(
            engine::Vector3::Distance(icon->transform()->position(), rolls->targetTransform->position()), 0,
            1e-2f);
    }
}

TEST_F(CollectDispatchTest, ABusySingleEffectStartsNothingAndAnswersAtOnceWhileAPoolGrows) {
    ShowMenu();
    auto* first = ui->ShowCollectAnim_Rolls(3, From(), Done("first"));
    ASSERT_TRUE(Flying(first));
    EXPECT_EQ(ui->ShowCollectAnim_Rolls(3, From(), Done("second")), nullptr);
    EXPECT_EQ(done, (std::vector<std::string>{"second"})) << "nobody waits for an effect that never starts";

    auto* simple1 = ui->ShowCollectAnim_TokensSimple(2, From(), Done("simple1"));
    auto* simple2 = ui->ShowCollectAnim_TokensSimple(2, From(), Done("simple2"));
    ASSERT_NE(simple1, nullptr);
    ASSERT_NE(simple2, nullptr);
    EXPECT_NE(simple1, simple2) << "several simple-token flights at once";
    // Four names: "second", already there, then the first rolls flight and both token flights.
    ASSERT_TRUE(app.RunUntil([&] { return done.size() == 4; }, 5));
    EXPECT_FALSE(Flying(first));
    // Once landed, the pool's first effect serves again.
    EXPECT_EQ(ui->ShowCollectAnim_TokensSimple(1, From(), Done("again")), simple1);
}

TEST_F(CollectDispatchTest, NothingToFlyToOrNothingToFlyAnswersAtOnce) {
    struct Case {
        const char* name;
        std::vector<CurrencyType> bar;  // none: a screen without a currency bar
        bool withBar;
        CollectAnimRewardType type;
        int amount;
    };
    // Each row has its own reason for not starting, and the same answer is expected: null and one
    // callback.
    const Case cases[] = {
        {"no bar", {}, false, CollectAnimRewardType::Tokens, 3},
        {"no rolls counter", {CurrencyType::TOKENS}, true, CollectAnimRewardType::Rolls, 3},
        {"nothing won", {CurrencyType::TOKENS}, true, CollectAnimRewardType::Tokens, 0},
        {"a kind with no effect", {CurrencyType::TOKENS}, true, CollectAnimRewardType::Collectible, 3},
        {"no gameplay screen", {CurrencyType::TOKENS}, true, CollectAnimRewardType::EndGamePuzzle, 1},
    };
    auto id = GlobalEnums::UIScreenId::MainMenu;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        done.clear();
        if (c.withBar) {
            ShowMenu(c.bar, id);
        } else {
            ui->ShowScreen(GlobalEnums::UIScreenId::Landing, false, false);
        }
        // The next case gets another screen id, so it does not meet the bar an earlier case put
        // up.
        id = static_cast<GlobalEnums::UIScreenId>(static_cast<int>(id) + 1);
        EXPECT_EQ(ui->ShowCollectAnim(c.type, c.amount, From(), Done("caller"), nullptr, 0), nullptr);
        EXPECT_EQ(done, (std::vector<std::string>{"caller"}));
    }
}

TEST_F(CollectDispatchTest, APuzzlePieceFliesToTheGameplayScreensCardAndRefreshesIt) {
    MembershipCardData card;
    card.cardHolderStatus = GlobalEnums::MembershipCardHolderStatus::REVEALED;
    // Three pieces of the six that fill the card give the 0.5 expected of the slider.
    card.collectedPiecesSet = {1, 2, 3};
    player->membershipCardData = card;
    // Any existing gameplay entry is removed first, so the one built here is the sole match for
    // the id.
    std::erase_if(ui->screensData, [](const auto& d) { return d.id == GlobalEnums::UIScreenId::Gameplay; });
    ui->screensData.push_back(
        {GlobalEnums::UIScreenId::Gameplay,
         {"GameplayScreen", [](engine::GameObject& root) {
              root.AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
              auto* screen = root.AddComponent<GameplayScreen>();
              auto* tracker = engine::GameObject::Create("Tracker", &root);
              tracker->AddComponent<engine::RectTransform>()->SetPlacement({1, 1}, {1, 1}, {200, 200},
                                                                           {-150, -400});
              auto* button = tracker->AddComponent<MembershipCardButton>();
              // The slider's value is never set here; it has to come from the card data when the
              // button is refreshed.
              button->progressSlider = tracker->AddComponent<engine::Slider>();
              screen->membershipCardButton = button;
          }}});
    ui->ShowScreen(GlobalEnums::UIScreenId::Gameplay, false, false);
    app.RunFrame(1.0 / 60);
    auto* button = ui->GetMembershipCardButton();
    ASSERT_NE(button, nullptr);
    auto* effect = ui->ShowCollectAnim_EndGamePuzzle(1, From(), Done("piece"));
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return !done.empty(); }, 5));
    EXPECT_FLOAT_EQ(button->progressSlider->value(), 0.5f) << "three of six pieces";
    EXPECT_NEAR(engine::Vector3::Distance(effect->floatingObjects[0]->transform()->position(),
                                          button->transform()->position()),
                0, 1e-2f);
}

TEST_F(CollectDispatchTest, AfterASceneLoadEachKindMakesItsEffectAnewUnderTheNewHolder) {
    ShowMenu();
    auto* before = ui->ShowCollectAnim_Tokens(1, From(), Done("before"));
    ASSERT_NE(before, nullptr);
    // The raw pointer dangles once the scene is gone; the Ref turns false instead, so it is the
    // one to test.
    engine::Ref<FloatingObjectsEffect> old = before;
    // Kept for its address alone; it must not be dereferenced after the load.
    auto* oldHolder = ui->floatingObjectsHolder();
    app.LoadScene("test");
    app.RunFrames(2);
    EXPECT_FALSE(old) << "it went with its scene";
    ASSERT_NE(ui->floatingObjectsHolder(), nullptr);
    EXPECT_NE(ui->floatingObjectsHolder(), oldHolder);
    EXPECT_EQ(ui->floatingObjectsHolder()->gameObject()->name, "FloatingObjectsHolder");
    ShowMenu();
    auto* after = ui->ShowCollectAnim_Tokens(1, From(), Done("after"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->gameObject()->parent(), ui->floatingObjectsHolder()->gameObject());
}

TEST_F(CollectDispatchTest, AGenericCollectFliesTheCurrencysIcon) {
    auto* bar = ShowMenu({CurrencyType::ATM_CASH});
    ASSERT_NE(bar->GetCurrencyWidget(CurrencyType::ATM_CASH), nullptr);
    auto later = std::make_shared<engine::Sprite>();
    // Appended after any entry already present for this currency, so a lookup that stopped at the
    // first match would miss it.
    ui->currencyIcons.push_back({CurrencyType::ATM_CASH, later});
    EXPECT_EQ(ui->GetCurrencySprite(CurrencyType::ATM_CASH), later) << "the last entry of a currency counts";
    EXPECT_EQ(ui->GetCurrencySprite(CurrencyType::PUZZLE_PIECE), nullptr);
    auto* effect = ui->ShowCollectAnim_GenericCurrency(CurrencyType::ATM_CASH, 2, From(), Done("cash"));
    ASSERT_NE(effect, nullptr);
    // Lets the flight get going before the icon's sprite is read.
    app.RunFrames(20);
    EXPECT_EQ(effect->floatingObjects[0]->icon->sprite, later);

    bool heard = false;
    ui->OnCollectDiceRollTokensAnimEndedAction.Add([&] { heard = true; });
    ui->OnCollectDiceRollTokensAnimEnded();
    EXPECT_TRUE(heard);
}

TEST_F(CollectDispatchTest, TheSpawnBurstTakesTheRollMultipliersColours) {
    // Built by hand, without ui, so the burst can be played with no icons flying.
    auto* go = engine::GameObject::Create("Effect");
    go->AddComponent<engine::RectTransform>();
    auto* effect = go->AddComponent<FloatingObjectsEffect>();
    auto* burstObject = engine::GameObject::Create("Burst", go);
    auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
    std::vector<engine::ParticleSystem*> sparks;
    for (int i = 0; i < 2; ++i)
        sparks.push_back(
            engine::GameObject::Create("Sparks", burstObject)->AddComponent<engine::ParticleSystem>());
    // Switched off beforehand, so the active check below proves that playing the effect turns it
    // on.
    burstObject->SetActive(false);
    effect->spawnParticleEffect = burst;

    effect->PlaySpawnParticleEffect();
    engine::Color dark = player->GetCurrentRollMultiplierDarkColor();
    EXPECT_TRUE(burstObject->activeSelf());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->main.startColor.mode, engine::ParticleSystemGradientMode::Color);
    EXPECT_EQ(burst->main.startColor.color, dark);
    // The child systems get a range from the dark colour to a dimmer one, where the burst itself
    // has a single colour.
    for (auto* s : sparks) {
        EXPECT_EQ(s->main.startColor.mode, engine::ParticleSystemGradientMode::TwoColors);
        EXPECT_EQ(s->main.startColor.colorMin, dark);
        EXPECT_EQ(s->main.startColor.colorMax, FloatingObjectsEffect::ChangeHSVColorValue(dark, 0.3f));
    }
    // The value scaled by 0.7, opaque.
    engine::Color darker = FloatingObjectsEffect::ChangeHSVColorValue({1, 0.5f, 0, 0.2f}, 0.3f);
    // Scaling the value alone scales the channels alike: 1 becomes 0.7, 0.5 becomes 0.35 and 0
    // stays 0.
    EXPECT_NEAR(darker.r, 0.7f, 1e-4f);
    EXPECT_NEAR(darker.g, 0.35f, 1e-4f);
    EXPECT_NEAR(darker.b, 0, 1e-4f);
    // The alpha of 0.2 passed in is not kept.
    EXPECT_EQ(darker.a, 1);
}

}  // namespace
