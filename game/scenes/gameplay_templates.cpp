/*
 * Builds the world screens in code: each template pairs a name with a function that fills an empty
 * root object with boxes, labels, components and listeners. Configure hands these templates to the
 * UI manager under their ids. Small timed components play the part of animation clips: an event
 * starts a wait, and the end of the wait calls back into the button, tile, screen or popup. The
 * text helpers read the player and session managers when they are called and return an empty text
 * when they have nothing to show. Order matters while a screen is built, since the HUD's counters
 * are looked up again to be linked to buttons made later.
 */
#include "game/scenes/gameplay_templates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/anim/animator.h"
#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/end_game_popup.h"
#include "game/gameplay/gameplay_hud.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_roll_win_screen.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/gameplay/pause_screen.h"
#include "game/gameplay/roll_button.h"
#include "game/gameplay/roll_button_input_handler.h"
#include "game/gameplay/rolls_currency_widget.h"
#include "game/gameplay/rolls_refill_checker.h"
#include "game/jackpot/jackpot_board_panel.h"
#include "game/jackpot/jackpot_popups.h"
#include "game/player/player_manager.h"
#include "game/scenes/competitions_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/rewards_templates.h"
#include "game/scenes/store_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/effects/floating_object.h"
#include "game/ui/hud/crowns_currency_widget.h"

namespace GameplayTemplates {

namespace {

using namespace GameScenes::Views;
using CurrencyType = GlobalEnums::CurrencyType;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

// Shared by the roll button, the reward tiles and the roll-win screen, so a change here shifts all
// three; the collect popup has its own length.
constexpr float kEffectSeconds = 0.3f;  // length of the stand-in animations

// The Localize goes on the label's own object and is returned in place of the label, because the
// widgets' fields hold the Localize. Callers create the label with an empty text and leave the
// wording to the term.
engine::Localize* Localized(engine::Text* label, const std::string& term) {
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

// ---------------------------------------------------------------- stand-in animations

// The roll button's press and input animations: the press starts the effect at once (and lets the
// press drag), the release of a started press plays the input animation, whose end tells the button.
class RollButtonPressEffect : public engine::Component {
public:
    engine::Ref<RollButton> button;

    // Call it once for each component: the listeners are added and not taken off here, so a second
    // call would make both handlers run twice for one touch.
    void Bind(RollButton* b) {
        button = b;
        b->OnTouchStart.AddListener([this] { OnPress(); });
        b->OnTouchEnd.AddListener([this] { OnRelease(); });
    }

private:
    // Both flags are set in the touch event itself, without a wait, so a drag is allowed from the
    // first moment of the press.
    void OnPress() {
        if (auto* b = button.Get()) {
            b->pressStarted = true;
            b->dragAllowed = true;
        }
    }
    void OnRelease() {
        // A release plays nothing unless OnPress has marked the press as started, which keeps a
        // stray touch end from reporting an input.
        if (auto* b = button.Get(); b && b->pressStarted) StartCoroutine(InputAnimation());
    }
    engine::Coroutine InputAnimation() {
        co_await engine::WaitForSeconds(kEffectSeconds);
        // The reference is resolved again after the wait, because the button seen at the release
        // may be gone by now.
        if (auto* b = button.Get()) b->OnInputAnimsDone();
    }
};

// A reward tile's effects: the effects that change the number call back when they end.
class RollRewardTileAnimation : public engine::Component {
public:
    engine::Ref<RollRewardObject> tile;
    // The caption and the amount: a tile without an amount shows neither.
    std::vector<engine::Ref<engine::GameObject>> content;

    // Maps the six tile effects to three behaviours: activate and deactivate switch the content,
    // multiply and update change the number and report an end, and the two fades report an end
    // only. Bind once, for the same reason as the roll button's effect.
    void Bind(RollRewardObject* t, RollRewardObjectEffects* effects) {
        tile = t;
        effects->OnActivateEffect.AddListener([this] { Show(true); });
        effects->OnDeactivateEffect.AddListener([this] { Show(false); });
        effects->OnMultiplyEffect.AddListener([this] { Play(&RollRewardObject::DoMultiply); });
        effects->OnUpdateEffect.AddListener([this] { Play(&RollRewardObject::DoUpdate); });
        // A fade draws nothing, yet it still goes through Play, so the tile gets its OnAnimDone
        // for a fade just as it does for a change of number.
        effects->OnFadeInEffect.AddListener([this] { Play(nullptr); });
        effects->OnFadeOutEffect.AddListener([this] { Play(nullptr); });
    }

private:
    // Switches only the listed children. The tile's own object, which carries this component,
    // stays as it is, and so do its glow and icon.
    void Show(bool shown) {
        for (auto& part : content)
            if (auto* go = part.Get()) go->SetActive(shown);
    }
    // The number changes at the start of the effect and the end is reported 0.3 seconds later. A
    // null atChange skips the change. Each call starts its own wait, so two overlapping effects
    // give two OnAnimDone calls.
    void Play(void (RollRewardObject::*atChange)()) {
        if (auto* t = tile.Get()) {
            if (atChange) (t->*atChange)();
            StartCoroutine(End());
        }
    }
    engine::Coroutine End() {
        co_await engine::WaitForSeconds(kEffectSeconds);
        // Looked up afresh, since the tile can disappear during the wait.
        if (auto* t = tile.Get()) t->OnAnimDone();
    }
};

// The roll-win screen's intro (on every showing) and outro.
class RollWinScreenAnimation : public engine::Component {
public:
    // Assigned after the component has been added, so it can still be empty when OnEnable first
    // runs. That does no harm, because After reads it only once the wait is over.
    engine::Ref<GameplayRollWinScreen> screen;

protected:
    void OnEnable() override { StartCoroutine(After(&GameplayRollWinScreen::OnIntroAnimDone)); }

public:
    // Called through the screen's OnOutroEffect; the listener is added where the screen's template
    // is built.
    void PlayOutro() { StartCoroutine(After(&GameplayRollWinScreen::OnOutroAnimDone)); }

private:
    // Intro and outro differ only in the method called at the end, so that method is passed as a
    // member pointer and the wait is written once.
    engine::Coroutine After(void (GameplayRollWinScreen::*done)()) {
        co_await engine::WaitForSeconds(kEffectSeconds);
        if (auto* s = screen.Get()) (s->*done)();
    }
};

// The collect popup's opening animation.
class CollectPopupOpening : public engine::Component {
public:
    // Like the roll-win screen's reference, this one is filled in after the component is added and
    // is read only after the wait.
    engine::Ref<JackpotCollectPopup> popup;

protected:
    // Runs on each enabling, so a popup that is hidden and shown again reports its opening again.
    void OnEnable() override { StartCoroutine(Open()); }

private:
    engine::Coroutine Open() {
        co_await engine::WaitForSeconds(0.5);
        if (auto* p = popup.Get()) p->OnFinishedAnim();
    }
};

// ---------------------------------------------------------------- texts of the roll

std::string Join(const std::vector<int32_t>& values, const char* separator) {
    std::string text;
    // The separator goes in front of each value but the first, which is recognised by the text
    // still being empty: {3, 5, 5} with "-" gives "3-5-5", and an empty list gives an empty text.
    for (int32_t v : values) text += (text.empty() ? "" : separator) + std::to_string(v);
    return text;
}

// One amount of what a roll won, as "1 roll", "3 tokens" or "$0.05 cash".
std::string WonText(CurrencyType currency, int amount) {
    const auto look = HudTemplates::LookOf(currency);
    // Only an amount of exactly 1 takes the singular name; the other amounts take the plural
    // caption.
    std::string name = amount == 1 ? look.one : look.caption;
    // The character is taken as unsigned char because std::tolower has undefined behaviour for
    // negative values, which a plain char can hold for non-ASCII letters.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Cash goes through the same formatter as its reward tile, so the summary and the tile write
    // an amount alike; the other currencies are plain whole numbers.
    const std::string count =
        currency == CurrencyType::ATM_CASH ? RollRewardObjectAmountTextAtmCash::Format(amount) : std::to_string(amount);
    return count + " " + name;
}

// The dice faces of the last roll, its hits and what it won: what the server awarded, and the
// crowns the results show.
std::string LastRollText() {
    auto* player = PlayerManager::Instance();
    auto* session = GameplayManager::Instance();
    // Without a manager, a thrown roll or the end data there is nothing to tell. The empty text
    // differs from "won nothing", which stands for a finished roll that brought no reward.
    if (!player || !session || session->wantedRoll.empty() || !player->diceGameEndData) return "";
    // Hits add up both kinds of objects: three destroyed and two hit but indestructible ones read
    // "hits 5".
    std::string text = "Dice " + Join(session->wantedRoll, "-") + ", hits " +
                       std::to_string(session->destroyedDestroyableDatas.size() + session->hitUndestroyableDatas.size());
    std::string won;
    // The order of this list is the order in the sentence. A currency that is not listed is left
    // out of the summary even if it was won.
    for (CurrencyType currency : {CurrencyType::TOKENS, CurrencyType::ROLLS, CurrencyType::ATM_CASH,
                                  CurrencyType::ATM_ENERGY, CurrencyType::ATM_ALARMS, CurrencyType::CROWNS}) {
        // Crowns are counted from the session's own rewards, while the other currencies come from
        // the amounts the player manager holds as awarded.
        const int amount = currency == CurrencyType::CROWNS ? session->GetDiceGameRewardsAmount(currency)
                                                            : player->GetDiceGameAwardedRewardsAmount(currency);
        // Zero amounts are skipped, so 3 tokens, 1 roll and no cash become "3 tokens, 1 roll".
        if (amount > 0) won += (won.empty() ? "" : ", ") + WonText(currency, amount);
    }
    return text + ", won " + (won.empty() ? "nothing" : won);
}

// Holds the text of the roll last ended, taken when its answer arrives: the hit lists are emptied
// as soon as the next dice game is fetched, while the text stays until the next roll ends.
class LastRollSummary : public engine::Component {
public:
    // Stays empty until the first roll ends while this component is enabled, and is not cleared
    // when the component is disabled.
    std::string text;

protected:
    void OnEnable() override {
        // If there is no player manager at this moment, nothing is subscribed, and the next chance
        // comes with the next enabling.
        if (auto* player = PlayerManager::Instance()) {
            player->OnDiceRollEndComplete.Add(this, &LastRollSummary::Capture);
            player_ = player;
        }
    }
    void OnDisable() override {
        // Unsubscribes from the manager that was subscribed to, not from whatever Instance()
        // returns now, so Add and Remove stay paired even if the instance has changed.
        if (auto* player = player_.Get()) player->OnDiceRollEndComplete.Remove(this, &LastRollSummary::Capture);
        player_.Reset();
    }

private:
    void Capture() { text = LastRollText(); }
    engine::Ref<PlayerManager> player_;
};

std::string JackpotDoublesText(const JackpotWidget* widget) {
    auto* player = PlayerManager::Instance();
    // Covers a widget that is gone as well as one that has not been given a world yet.
    if (!player || !widget || widget->worldId.empty()) return "";
    auto values = player->GetWorldJackpotProgress(widget->worldId);
    // Works on a copy, so sorting and erasing leave the player's stored progress as it is. No
    // progress for the world counts as an empty list.
    std::vector<int32_t> doubles = values ? *values : std::vector<int32_t>{};
    std::sort(doubles.begin(), doubles.end());
    // std::unique drops only neighbouring duplicates, which is why the sort comes first: {4, 2, 4}
    // becomes {2, 4, 4}, then {2, 4}, and reads "Doubles 2/6: 2 4".
    doubles.erase(std::unique(doubles.begin(), doubles.end()), doubles.end());
    return "Doubles " + std::to_string(doubles.size()) + "/6" + (doubles.empty() ? "" : ": " + Join(doubles, " "));
}

}  // namespace

// ---------------------------------------------------------------- parts

JackpotWidget* BuildJackpotWidget(engine::GameObject* parent, engine::Vector2 position, bool boardPanel) {
    // Builds the whole widget on one box and fills the fields of JackpotWidget. The world id is
    // not set here, so the doubles text stays empty until something gives the widget a world.
    auto* go = Box("Jackpot", parent, {420, 190}, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    // The board variant is kept through its base pointer, so everything below wires both variants
    // in the same way.
    JackpotWidget* widget = boardPanel ? go->AddComponent<JackpotBoardPanel>() : go->AddComponent<JackpotWidget>();
    widget->button = go->AddComponent<engine::Button>();
    // The plain pointer in the listener is fine because the button and the widget sit on the same
    // object and share its lifetime.
    widget->button->AddListener([widget] { widget->OnButton(); });
    widget->jackpotValueTexts.push_back(Localized(Label(Box("Prize", go, {400, 60}, {0, 60}), "Text", "", 40, kButton),
                                                  "TXT_JACKPOT_PRIZE"));
    widget->jackpotEndTimeText = Label(Box("EndsIn", go, {400, 50}, {0, 5}), "Text", "", 32);
    for (int d = 1; d <= 6; ++d) {
        // Six boxes 70 apart, centred on the panel: d = 1 lands at x = -175 and d = 6 at -175 + 70
        // * 5 = 175. At 60 wide they leave gaps of 10.
        auto* item = Box("Double" + std::to_string(d), go, {60, 60}, {-175.0f + 70.0f * static_cast<float>(d - 1), -60});
        auto* dice = item->AddComponent<JackpotDiceItem>();
        auto* image = item->AddComponent<engine::Image>();
        // Lets touches pass through the die to the panel, whose button covers the whole widget.
        image->raycastTarget = false;
        image->SetColor(kDark);
        dice->completedEvent.AddListener([image] { image->SetColor(kButton); });
        dice->nonCompletedEvent.AddListener([image] { image->SetColor(kDark); });
        // No effect is played for a newly completed double; the item is set to completed at once,
        // and its completed event then does the colouring.
        dice->onCompleteEvent.AddListener([dice] { dice->SetCompleted(true); });
        // The list is filled in face order, so index 0 is the double of ones and index 5 the
        // double of sixes.
        widget->dicesList.push_back(dice);
    }
    // The text function holds a Ref instead of the plain pointer, and JackpotDoublesText accepts
    // the null that a vanished widget gives.
    Bind(*go, Label(Box("Doubles", go, {400, 40}, {0, -110}), "Text", "", 30),
         [w = engine::Ref<JackpotWidget>(widget)] { return JackpotDoublesText(w.Get()); });
    return widget;
}

namespace {

// Assembles the button from a handle, two separate touch areas and an aiming arrow, and stores
// each part in the field RollButton expects.
RollButton* BuildRollButton(engine::GameObject* parent) {
    auto* go = Box("RollButton", parent, {300, 300}, {0, -600});
    auto* button = go->AddComponent<RollButton>();
    button->background = engine::RectTransform::Of(go->transform());
    // Lifts the button above a tutorial overlay's dim.
    button->canvasOverrideSorting = go->AddComponent<engine::Canvas>();
    auto* holder = Box("Handle", go, {120, 120}, {0, 0});
    button->handleHolder = engine::RectTransform::Of(holder->transform());
    auto* image = Box("HandleImage", holder, {120, 120}, {0, 0});
    auto* picture = image->AddComponent<engine::Image>();
    picture->SetColor(kButton);
    // The handle lies over the touch areas' space, so its picture must not catch touches meant for
    // the input handlers.
    picture->raycastTarget = false;
    button->handleImage = engine::RectTransform::Of(image->transform());
    auto* mask = Box("HandleMask", go, {30, 0}, {0, 0});
    button->handleMask = engine::RectTransform::Of(mask->transform());

    auto* inputs = engine::GameObject::Create("Inputs", go);
    Stretch(*inputs);
    button->inputHandlersHolder = inputs;
    // Measured from the button's centre, this area covers y from -70 to 150 and the multiplier
    // strip below covers -150 to -70. They meet without overlapping, so a touch belongs to one
    // handler only.
    auto* roll = Box("Roll", inputs, {300, 220}, {0, 40});
    roll->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.15f});
    // The handler sits on the area that receives the touch and passes it on through this link; the
    // multiplier strip is linked in the same way.
    roll->AddComponent<RollButtonInputHandler>()->rollButton = button;
    Label(roll, "Text", "Roll", 52);
    button->rollInputHandler = roll;
    auto* multiplier = Box("Multiplier", inputs, {300, 80}, {0, -110});
    auto* tint = multiplier->AddComponent<engine::Image>();
    tint->SetColor(kPanel);
    button->multiplierColorImages.push_back(tint);
    multiplier->AddComponent<RollButtonMultiplierInputHandler>()->rollButton = button;
    button->multiplierText = Label(multiplier, "Text", "1x", 40);
    button->multiplierInputHandler = multiplier;

    auto* aim = Box("Aim", go, {40, 300}, {0, 0});
    // The holder stays active while the arrow inside it starts hidden, so showing a direction
    // takes only the arrow's own object.
    aim->SetActive(true);
    auto* helper = go->AddComponent<RollButtonRestrictDirectionHelper>();
    helper->restrictDirectionHolder = aim;
    auto* arrow = Box("Arrow", aim, {40, 200}, {0, 150});
    auto* arrowImage = arrow->AddComponent<engine::Image>();
    arrowImage->raycastTarget = false;
    helper->restrictDirectionImages.push_back(arrowImage);
    arrow->SetActive(false);
    button->restrictDirectionHelper = helper;
    button->onboadingPressDragHolder = Box("PressDragHint", go, {60, 60}, {0, 0});

    // Comes before the button is hidden, and after its parts are in place; from here on a touch
    // reaches the timed press and input effects.
    go->AddComponent<RollButtonPressEffect>()->Bind(button);
    go->SetActive(false);  // the screen shows it when a roll can be thrown
    return button;
}

GameplayHud* BuildGameplayHud(UIScreen& screen) {
    auto* go = engine::GameObject::Create("GameplayHud", screen.gameObject());
    Stretch(*go);
    auto* hud = go->AddComponent<GameplayHud>();
    CurrenciesHud* bar = HudTemplates::BuildCurrencyBar(*go, {CurrencyType::ROLLS, CurrencyType::TOKENS});
    // Added before the loop below, which walks the bar's counters and moves each by 175 to the
    // left; a counter added later would keep its unshifted place.
    auto* crowns = HudTemplates::AddCounter<CrownsCurrencyWidget>(*bar, HudTemplates::LookOf(CurrencyType::CROWNS), 350);
    // Crowns land where the counter's icon, or its whole panel once enrolled, stands.
    auto* crownsTarget = engine::GameObject::Create("CrownsTarget", crowns->gameObject());
    crownsTarget->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0});
    // The target is a child of the counter, so it follows the counter when the loop below shifts
    // it.
    crowns->dummyTargetTransform = engine::RectTransform::Of(crownsTarget->transform());
    // Three counters across the bar.
    for (auto& counter : bar->currencyWidgets)
        if (auto* rect = engine::RectTransform::Of(counter->transform()))
            rect->SetAnchoredPosition({rect->anchoredPosition().x - 175, rect->anchoredPosition().y});
    // The screen template finds the crowns and rolls counters again through this field.
    hud->currenciesHud = bar;
    auto* exit = Box("Exit", go, {160, 100}, {-430, 780});
    exit->AddComponent<engine::Image>()->SetColor(kPanel);
    hud->exitButton = exit->AddComponent<engine::Button>();
    hud->exitButton->AddListener([hud] { hud->OnExitButton(); });
    Label(exit, "Text", "Exit", 40);
    screen.hud = hud;
    return hud;
}

// Adds the extra texts that the rolls counter needs on the gameplay screen only. The roll button
// must already exist, since the counter keeps a link to it.
void DressRollsCounter(RollsCurrencyWidget& counter, RollButton* button) {
    counter.rollButton = button;
    engine::GameObject* go = counter.gameObject();
    counter.freeRollMeterText = Localized(Label(Box("Meter", go, {300, 40}, {0, -80}), "Text", "", 28), "TXT_ROLLS_METER");
    // This caption and the two after it occupy the same spot under the meter, so they are readable
    // only while at most one of them shows.
    auto* less = Label(Box("BelowThreshold", go, {400, 40}, {0, -120}), "Text", "", 28);
    counter.balanceLessText = Localized(less, "TXT_ROLLS_BELOW_THRESHOLD");
    counter.balanceEqualText = Localized(Label(Box("AtThreshold", go, {400, 40}, {0, -120}), "Text", "", 28),
                                         "TXT_ROLLS_AT_THRESHOLD");
    counter.balanceMoreText = Localized(Label(Box("AboveThreshold", go, {400, 40}, {0, -120}), "Text", "", 28),
                                        "TXT_ROLLS_ABOVE_THRESHOLD");
    // The counter's own panel image joins the images coloured by the multiplier, next to the strip
    // on the roll button.
    counter.multiplierColorImages.push_back(go->GetComponent<engine::Image>());
}

// Builds one tile under the given holder and adds it to the screen's list. The tiles of both
// holders end up in that single list, in the order of the calls.
RollRewardObject* AddTile(engine::GameObject* parent, GameplayRollWinScreen& screen, CurrencyType currency,
                          engine::Vector2 position, bool hasMultiplier) {
    auto look = HudTemplates::LookOf(currency);
    auto* go = Box(look.caption + "Tile", parent, {300, 200}, position);
    go->AddComponent<engine::Caption>();  // read as one: the name, then the amount
    auto* glow = go->AddComponent<engine::Image>();
    auto* tile = go->AddComponent<RollRewardObject>();
    tile->currencyType = currency;
    tile->glow = glow;
    tile->glowDisabledColor = kDark;
    tile->glowEnabledColor = kPanel;
    tile->hasMultiplier = hasMultiplier;
    auto* iconObject = Box("Icon", go, {80, 80}, {0, 50});
    tile->icon = iconObject->AddComponent<engine::Image>();
    tile->icon->SetColor(look.iconColor);
    auto* caption = Box("Caption", go, {280, 40}, {0, -10});
    Label(caption, "Text", look.caption, 30);
    auto* amountObject = Box("Amount", go, {280, 60}, {0, -60});
    RollRewardObjectAmountText* amount = nullptr;
    // Cash and alarms have their own amount text classes and the rest share the plain one. A
    // currency with special formatting needs its branch here.
    if (currency == CurrencyType::ATM_CASH)
        amount = amountObject->AddComponent<RollRewardObjectAmountTextAtmCash>();
    else if (currency == CurrencyType::ATM_ALARMS)
        amount = amountObject->AddComponent<RollRewardObjectAmountTextAlarms>();
    else
        amount = amountObject->AddComponent<RollRewardObjectAmountText>();
    amount->amountText = Label(amountObject, "Text", "", 44, kButton);
    tile->amountTextObj = amount;
    auto* effects = go->AddComponent<RollRewardObjectEffects>();
    tile->effects = effects;
    auto* animation = go->AddComponent<RollRewardTileAnimation>();
    // The icon is left out on purpose of the switch: a deactivated tile loses its name and number
    // but keeps its picture and glow.
    animation->content = {caption, amountObject};
    // Needs the finished tile and its effects component, so it comes after both.
    animation->Bind(tile, effects);
    screen.rollRewardObjects.push_back(tile);
    return tile;
}

// The crown a super crown's hit or destruction sends to the crowns counter.
engine::ObjectTemplate CrownFlightTemplate() {
    // Each flight is built afresh from this template. The root stays in place as the effect's
    // holder, and the crown picture is a separate child that carries the moving FloatingObject.
    return {"CrownFlight", [](engine::GameObject& root) {
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
                root.AddComponent<engine::Caption>()->Set(HudTemplates::LookOf(CurrencyType::CROWNS).caption + " collected");
                auto* effect = root.AddComponent<CrownFloatingObjectsEffect>();
                auto* crown = Box("Crown", &root, {80, 80}, {0, 0});
                auto* picture = crown->AddComponent<engine::Image>();
                picture->SetColor(HudTemplates::LookOf(CurrencyType::CROWNS).iconColor);
                // The crown crosses the screen during play and must not catch touches on the way.
                picture->raycastTarget = false;
                effect->floatingObject = crown->AddComponent<FloatingObject>();
                effect->floatingObject->moveSpeed = 1500;
                effect->amountText = Label(Box("Amount", &root, {200, 60}, {0, 70}), "Text", "", 40, kButton);
                effect->spawnEvents.resize(2);  // a hit's crown, a destruction's prize
                root.AddComponent<engine::Animator>();
            }};
}

}  // namespace

// ---------------------------------------------------------------- screens

engine::ObjectTemplate GameplayScreenTemplate() {
    return {"GameplayScreen", [](engine::GameObject& root) {
                Stretch(root);
                auto* screen = root.AddComponent<GameplayScreen>();
                auto* world = Label(Box("World", &root, {1000, 100}, {0, 620}), "Text", "", 56, kButton);
                // The name is looked up from the entered world's id whenever the text is asked
                // for, so the template needs no world when it is built.
                Bind(root, world, [] {
                    auto* player = PlayerManager::Instance();
                    return player ? player->GetWorldFriendlyName(player->enteredWorldId) : std::string();
                });
                auto* lastRoll = root.AddComponent<LastRollSummary>();
                // The summary component lives on the same root as the label it feeds, so the
                // captured pointer lasts as long as the binding's owner.
                Bind(root, Label(Box("LastRoll", &root, {1040, 60}, {0, -330}), "Text", "", 34),
                     [lastRoll] { return lastRoll->text; });
                // Built first, because the crowns link and the rolls dressing further down search
                // this HUD's bar for their counters.
                GameplayHud* hud = BuildGameplayHud(*screen);
                screen->jackpotButton = BuildJackpotWidget(&root, {0, 430}, true);
                screen->crownFloatingObjectsEffectTemplate = CrownFlightTemplate();
                screen->crownTournamentButton = CompetitionsTemplates::BuildCrownTournamentButton(&root, {-390, 430});
                // The bar returns its counters by base type, so the cast picks out the crowns
                // widget and the link is skipped if the bar holds none. The tournament button has
                // to be made before this.
                if (auto* bar = hud->currenciesHud.Get())
                    if (auto* crowns = dynamic_cast<CrownsCurrencyWidget*>(bar->GetCurrencyWidget(CurrencyType::CROWNS)))
                        CompetitionsTemplates::LinkCrownsCounter(*crowns, *screen->crownTournamentButton);
                screen->tourneyButton = CompetitionsTemplates::BuildVarnelsCashButton(&root, {300, 100}, {390, 250});
                screen->rollButton = BuildRollButton(&root);
                // Runs after BuildRollButton, because the counter is handed the finished button.
                if (auto* bar = hud->currenciesHud.Get())
                    if (auto* rolls = dynamic_cast<RollsCurrencyWidget*>(bar->GetCurrencyWidget(CurrencyType::ROLLS)))
                        DressRollsCounter(*rolls, screen->rollButton.Get());
                screen->membershipCardButton = RewardsTemplates::BuildMembershipCardTracker(root, {400, 430});
                auto* outOfRolls = Box("OutOfRolls", &root, {400, 110}, {0, -420});
                StoreTemplates::BuildOutOfRollsFloatingButton(outOfRolls);
                // Only the holder is hidden and given to the screen, so the button inside can
                // appear or vanish through one object.
                outOfRolls->SetActive(false);
                screen->OutOfRollsFloatingButtonHolder = outOfRolls;
                screen->iapStoreButtonHolder = StoreTemplates::BuildStoreFloatingButton(&root, {-420, 300});
                screen->starterPackFloatingButton = StoreTemplates::BuildStarterPackFloatingButton(&root, {400, 300});
                auto* attack = Box("AttackItem", &root, {400, 80}, {0, 200});
                Label(attack, "Text", "Attack!", 44, kButton);
                // Starts hidden; the screen receives the object itself and can switch it on.
                attack->SetActive(false);
                screen->attackItemHolder = attack;
                root.AddComponent<RollsRefillChecker>();
            }};
}

engine::ObjectTemplate GameplayRollWinScreenTemplate() {
    return {"GameplayRollWinScreen", [](engine::GameObject& root) {
                Stretch(root);
                // A half-transparent black picture dims the board behind the results.
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
                auto* screen = root.AddComponent<GameplayRollWinScreen>();
                auto* title = Box("Title", &root, {900, 120}, {0, 560});
                Label(title, "Text", "You won", 72, kButton);
                auto* badge = Box("Multiplier", &root, {200, 80}, {0, 450});
                auto* multiplier = badge->AddComponent<RollMultiplierWidget>();
                multiplier->multiplierText = Localized(Label(badge, "Text", "", 44), "TXT_ROLL_MULTIPLIER_BADGE");
                auto* rewards = Box("Rewards", &root, {1000, 500}, {0, 100});
                screen->rewardsHolder = rewards;
                // The first row stands at x = -330, 0 and 330, and tiles 300 wide leave gaps of
                // 30. The last argument marks the tiles that take the roll multiplier: tokens,
                // rolls and cash do, while alarms, energy and crowns do not.
                AddTile(rewards, *screen, CurrencyType::TOKENS, {-330, 120}, true);
                AddTile(rewards, *screen, CurrencyType::ROLLS, {0, 120}, true);
                AddTile(rewards, *screen, CurrencyType::ATM_CASH, {330, 120}, true);
                AddTile(rewards, *screen, CurrencyType::ATM_ALARMS, {-165, -120}, false);
                AddTile(rewards, *screen, CurrencyType::ATM_ENERGY, {165, -120}, false);
                auto* crowns = Box("CrownRewards", &root, {1000, 220}, {0, -300});
                // Crowns have a holder of their own, so they can be shown or hidden apart from the
                // other rewards.
                screen->crownRewardsHolder = crowns;
                AddTile(crowns, *screen, CurrencyType::CROWNS, {0, 0}, false);
                screen->rollMultiplierWidget = multiplier;
                auto* animation = root.AddComponent<RollWinScreenAnimation>();
                animation->screen = screen;
                // Links the screen's request for an outro to the timer, which answers with
                // OnOutroAnimDone after 0.3 seconds.
                screen->OnOutroEffect.AddListener([animation] { animation->PlayOutro(); });
            }};
}

namespace {

engine::ObjectTemplate PauseScreenTemplate() {
    return {"PauseScreen", [](engine::GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
                auto* screen = root.AddComponent<PauseScreen>();
                Label(Box("Title", &root, {900, 120}, {0, 200}), "Text", "Paused", 72);
                // Resuming is simply closing the pause screen, so the button shares the screen's
                // close handler.
                ButtonWithLabel(&root, "Resume", "Resume", {400, 120}, {0, -100})->AddListener([screen] {
                    screen->OnCloseButton();
                });
            }};
}

// The generic parts of the popups whose texts are their asset's own: a title, a message, the close
// button and a second button.
template <class T>
engine::ObjectTemplate AssetTextPopupTemplate(std::string name, std::string title, std::string message,
                                              std::string action) {
    // The texts are captured by value because the function runs later, each time the popup is
    // built, when the arguments are long gone. T must offer closeButton and button1.
    return {name, [title, message, action](engine::GameObject& root) {
                auto* popup = root.AddComponent<T>();
                auto* panel = PopupFrame(root, {900, 800});
                Label(Box("Title", panel, {800, 120}, {0, 280}), "Text", title, 60);
                Label(Box("Message", panel, {800, 240}, {0, 60}), "Text", message, 40);
                // The two buttons get no listeners here; they are only stored in the popup's
                // fields.
                popup->closeButton = ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 340});
                popup->button1 = ButtonWithLabel(panel, "Action", action, {420, 120}, {0, -260});
                // The popup is complete before it is hidden, so it does not stay on screen merely
                // because it was built.
                root.SetActive(false);
            }};
}

engine::ObjectTemplate JackpotPopupTemplate() {
    return {"JackpotPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<JackpotPopup>();
                auto* panel = PopupFrame(root, {900, 900});
                Label(Box("Title", panel, {800, 120}, {0, 340}), "Text", "Jackpot", 64, kButton);
                Label(Box("Rule", panel, {800, 160}, {0, 200}), "Text",
                      "Roll all six doubles before the time runs out to win the prize.", 36);
                // Uses the plain variant of the widget, not the board panel.
                popup->jackpotWidget = BuildJackpotWidget(panel, {0, -20}, false);
                // Here the widget only informs: with its button left on, a tap would run the
                // widget's own button action from inside the popup.
                popup->jackpotWidget->button->interactable = false;
                popup->jackpotImage = Box("Picture", panel, {300, 150}, {0, -250})->AddComponent<engine::Image>();
                ButtonWithLabel(panel, "Close", "Close", {260, 100}, {300, 390})->AddListener([popup] {
                    popup->OnCloseButton();
                });
                root.SetActive(false);
            }};
}

engine::ObjectTemplate JackpotCollectPopupTemplate() {
    return {"JackpotCollectPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<JackpotCollectPopup>();
                auto* panel = PopupFrame(root, {900, 700});
                Label(Box("Title", panel, {800, 120}, {0, 230}), "Text", "Jackpot!", 72, kButton);
                popup->jackpotValueTexts.push_back(
                    Localized(Label(Box("Prize", panel, {800, 100}, {0, 60}), "Text", "", 48), "TXT_JACKPOT_COLLECT_PRIZE"));
                popup->tokensCountCollectAnim = 10;
                // Two start points 200 apart at the same height, for the ten tokens of the collect
                // animation.
                popup->tokensCollectAnimStartTransform = {{440, 960, 0}, {640, 960, 0}};
                ButtonWithLabel(panel, "Collect", "Collect", {420, 120}, {0, -200})->AddListener([popup] {
                    popup->StartCollectAnim();
                });
                // Reports the popup's opening half a second after each showing, apart from the
                // Collect button, which starts the collect animation.
                root.AddComponent<CollectPopupOpening>()->popup = popup;
                root.SetActive(false);
            }};
}

}  // namespace

// Must run before HomepageTemplates::Configure: that one wraps the gameplay entry with further
// widgets, and replacing the entry afterwards would throw the wrapper away.
void Configure(UIManager& ui) {
    auto setScreen = [&ui](UIScreenId id, engine::ObjectTemplate t) {
        for (auto& entry : ui.screensData)
            if (entry.id == id) {
                // Replaces the template in place, so the entry keeps its position and the id does
                // not appear twice. The return also keeps the moved-from template from being
                // appended below.
                entry.screenTemplate = std::move(t);
                return;
            }
        ui.screensData.push_back({id, std::move(t)});
    };
    auto setPopup = [&ui](UIPopupId id, engine::ObjectTemplate t) { SetPopupTemplate(ui, id, std::move(t)); };
    setScreen(UIScreenId::Gameplay, GameplayScreenTemplate());
    setScreen(UIScreenId::GameplayRollWin, GameplayRollWinScreenTemplate());
    setScreen(UIScreenId::Pause, PauseScreenTemplate());
    setPopup(UIPopupId::JackpotPopup, JackpotPopupTemplate());
    setPopup(UIPopupId::JackpotCollectPopup, JackpotCollectPopupTemplate());
    // This popup and the end-game one differ only in type and wording, so both come from the same
    // template function.
    setPopup(UIPopupId::JackpotTimeUpPopup,
             AssetTextPopupTemplate<JackpotTimeUpPopup>("JackpotTimeUpPopup", "Time's up",
                                                        "This jackpot is over. A new one starts now.", "OK"));
    setPopup(UIPopupId::EndGamePopup,
             AssetTextPopupTemplate<EndGamePopup>("EndGamePopup", "Well played", "You reached the end of this world.",
                                                  "Continue"));
}

}  // namespace GameplayTemplates
