/*
 * Builds the currency bar, the menus HUD and the collect effects from code. BuildMenusHud lays out
 * a bar and a back button on a screen, and BuildCurrencyBar gives each requested currency a
 * counter whose caption and colour come from LookOf. ConfigureCollectAnims uses the same looks to
 * fill the UI manager with effect templates and currency icons. The templates hold build functions
 * that run later, so they carry copies of their settings. An effect's spawn event plays an
 * animator state, and that state's clip events then drive the rest by function name.
 */
#include "game/scenes/hud_templates.h"

#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/rolls_currency_widget.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/effects/floating_object.h"
#include "game/ui/effects/floating_objects_center_first_effect.h"
#include "game/ui/effects/floating_objects_effect.h"
#include "game/ui/hud/tokens_currency_widget.h"
#include "game/ui/menus_hud.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"

namespace HudTemplates {

namespace {

using CurrencyType = GlobalEnums::CurrencyType;

// Shared by the counter panels and the back button.
const engine::Color kCounterPanel{0.10f, 0.12f, 0.22f, 0.9f};
// Drawn above every screen and popup of the canvas.
constexpr int kEffectsSortingOrder = 100;

// Adds the RectTransform itself, so it is for objects that don't have one yet. To move an object
// made by Child, fetch its existing rect, as BuildMenusHud does for the back button.
engine::RectTransform* Place(engine::GameObject& go, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 size, engine::Vector2 position) {
    auto* rect = go.AddComponent<engine::RectTransform>();
    rect->SetPlacement(anchorMin, anchorMax, size, position);
    return rect;
}

engine::GameObject* Child(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                          engine::Vector2 position) {
    auto* go = engine::GameObject::Create(name, parent);
    Place(*go, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return go;
}

// Raycasts are off so that the text doesn't take the pointer from the button it lies on.
engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                    engine::Vector2 position, const std::string& text, float fontSize,
                    engine::TextAnchor alignment) {
    auto* label = Child(name, parent, size, position)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->raycastTarget = false;
    return label;
}

// The spawn: a burst at once, the amount a moment later, then the icons leave.
std::shared_ptr<engine::AnimatorController> SpawnController(const std::string& clipName, bool centreFirst) {
    // The events must fit inside these 0.4 seconds. The latest one used is at 0.35.
    auto clip = std::make_shared<engine::AnimationClip>(clipName, 0.4f);
    // Functions are named by string, so the compiler won't notice when a method is renamed and its
    // event is not.
    auto event = [&clip](float time, const char* function) {
        engine::AnimationEvent e;
        e.time = time;
        e.functionName = function;
        clip->AddEvent(e);
    };
    event(0.0f, "PlaySpawnParticleEffect");
    event(0.05f, "SetAmountText");
    // The centre-first variant sends SetObjects at 0.3 and StartMovingObjects at 0.35, so the
    // objects are set before they move. The plain one skips that step and moves them at 0.2.
    if (centreFirst) event(0.3f, "SetObjects");
    event(centreFirst ? 0.35f : 0.2f, "StartMovingObjects");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = clipName;
    controller->AddState("Idle");
    // Idle has no clip and sends no events. Spawn leads back to it, so the effect rests there
    // between plays.
    controller->AddState("Spawn", clip).transitions.push_back({"Idle", true, 1, {}});
    return controller;
}

}  // namespace

// Searches the table for the currency and returns its plural name, colour and singular name. The
// names are looked up again on every call, so a caller that stores them keeps the text of that
// moment.
CounterLook LookOf(CurrencyType currency) {
    struct Known {
        CurrencyType currency;
        const char* term;  // the name's term in the English table, and its term for one
        const char* termOne;
        const char* caption;
        const char* one;
        engine::Color iconColor;
    };
    // An empty term means the entry has no name in the English table, and its built-in words are
    // used directly.
    static const Known known[] = {
        {CurrencyType::TOKENS, "TXT_CURRENCY_TOKENS", "TXT_CURRENCY_TOKENS_ONE", "Tokens", "Token", {1.0f, 0.78f, 0.2f, 1}},
        {CurrencyType::ROLLS, "TXT_CURRENCY_ROLLS", "TXT_CURRENCY_ROLLS_ONE", "Rolls", "Roll", {0.95f, 0.95f, 0.95f, 1}},
        {CurrencyType::ATM_CASH, "TXT_CURRENCY_ATM_CASH", "TXT_CURRENCY_ATM_CASH_ONE", "Cash", "Cash", {0.3f, 0.85f, 0.4f, 1}},
        {CurrencyType::ATM_ENERGY, "TXT_CURRENCY_ATM_ENERGY", "TXT_CURRENCY_ATM_ENERGY_ONE", "Energy", "Energy",
         {0.3f, 0.7f, 1.0f, 1}},
        {CurrencyType::ATM_ALARMS, "TXT_CURRENCY_ATM_ALARMS", "TXT_CURRENCY_ATM_ALARMS_ONE", "Alarms", "Alarm",
         engine::Color::Gray()},
        {CurrencyType::CROWNS, "TXT_CURRENCY_CROWNS", "TXT_CURRENCY_CROWNS_ONE", "Crowns", "Crown", {0.95f, 0.6f, 0.1f, 1}},
        {CurrencyType::ATM_ATTACK, "", "", "Attacks", "Attack", engine::Color::Gray()},
        {CurrencyType::PUZZLE_PIECE, "", "", "Card pieces", "Card piece", engine::Color::Gray()},
    };
    // The names the player reads come from the English table when it has them.
    auto named = [](const char* term, const char* builtIn) {
        // A missing term and an empty translation both fall back to the built-in word: without
        // TXT_CURRENCY_ROLLS the caption is "Rolls".
        auto name = *term ? engine::Localization::GetTerm(term) : std::nullopt;
        return name && !name->empty() ? *name : std::string(builtIn);
    };
    for (const Known& k : known)
        if (k.currency == currency) return {currency, named(k.term, k.caption), k.iconColor, named(k.termOne, k.one)};
    // A currency outside the table still gets a usable look and keeps its own type.
    return {currency, "Reward", engine::Color::Gray(), "Reward"};
}

// The object's name follows the caption, so it changes with the English table: "TokensCounter"
// holds only while the caption is "Tokens".
engine::GameObject* NewCounterObject(CurrenciesHud& bar, const CounterLook& look, float x) {
    return Child(look.caption + "Counter", bar.gameObject(), {320, 110}, {x, 0});
}

// Takes a widget that is already attached to its object, adds the visuals there and wires them
// into the widget's fields. It ends by adding the widget to the bar, so the bar's list keeps the
// order in which counters are dressed.
void DressCounter(CurrenciesHud& bar, CurrencyWidget& counter, const CounterLook& look) {
    engine::GameObject* go = counter.gameObject();
    go->AddComponent<engine::Image>()->SetColor(kCounterPanel);
    counter.button = go->AddComponent<engine::Button>();
    counter.currencyType = look.currency;
    // In the 320-wide panel, running from -160 to 160, the icon covers -150 to -70. The labels
    // below cover -60 to 140, so they clear it.
    auto* icon = Child("Icon", go, {80, 80}, {-110, 0});
    auto* picture = icon->AddComponent<engine::Image>();
    picture->SetColor(look.iconColor);
    picture->raycastTarget = false;
    counter.targetTransform = icon->transform();
    Label(go, "Caption", {200, 40}, {40, 28}, look.caption, 28, engine::TextAnchor::MiddleLeft);
    counter.currencyText = Label(go, "Amount", {200, 60}, {40, -16}, "0", 44, engine::TextAnchor::MiddleLeft);
    // The pulse stretches over the icon. It is set up not to loop or play on awake and is left
    // inactive, so it stays hidden until something turns it on.
    auto* pulse = engine::GameObject::Create("Pulse", icon);
    Place(*pulse, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* particles = pulse->AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.duration = 0.3f;
    particles->main.startLifetime = 0.3f;
    pulse->SetActive(false);
    counter.collectEffect = particles;
    // Lets the tutorial raise the counter above its overlays.
    counter.objCanvasOverrideSorting = go->AddComponent<engine::Canvas>();
    bar.currencyWidgets.push_back(&counter);
}

CurrenciesHud* BuildCurrencyBar(engine::GameObject& parent, const std::vector<CurrencyType>& currencies) {
    auto* go = engine::GameObject::Create("CurrencyBar", &parent);
    Place(*go, {0, 1}, {1, 1}, {0, 150}, {0, -90});
    auto* bar = go->AddComponent<CurrenciesHud>();
    float spacing = 350;
    // Centres the row: three currencies start at -350, 0 and 350, and two at -175 and 175. The
    // size becomes a float before the subtraction, so an empty list can't wrap around; it merely
    // builds no counters. Counters are 320 wide, which leaves gaps of 30.
    float x = -spacing * (static_cast<float>(currencies.size()) - 1) / 2;
    for (CurrencyType currency : currencies) {
        CounterLook look = LookOf(currency);
        // Tokens and rolls have their own widget classes, and the others share the base one. A
        // currency listed twice gets two counters.
        switch (currency) {
            case CurrencyType::TOKENS:
                AddCounter<TokensCurrencyWidget>(*bar, look, x);
                break;
            case CurrencyType::ROLLS:
                AddCounter<RollsCurrencyWidget>(*bar, look, x);
                break;
            default:
                AddCounter<CurrencyWidget>(*bar, look, x);
                break;
        }
        x += spacing;
    }
    return bar;
}

// Covers the whole screen object with the HUD and links the two both ways, through parentScreen
// and screen.hud.
MenusHud* BuildMenusHud(UIScreen& screen, const std::vector<CurrencyType>& currencies) {
    auto* go = engine::GameObject::Create("MenusHud", screen.gameObject());
    Place(*go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* hud = go->AddComponent<MenusHud>();
    hud->parentScreen = &screen;
    hud->currenciesHud = BuildCurrencyBar(*go, currencies);
    auto* back = Child("BackButton", go, {140, 110}, {0, 0});
    // Child centred the button, so its existing rect is moved to the top left corner. With centred
    // pivots the bar covers 15 to 165 units below the top edge and the button 185 to 295, so they
    // don't overlap.
    auto* backRect = engine::RectTransform::Of(back->transform());
    backRect->SetPlacement({0, 1}, {0, 1}, {140, 110}, {90, -240});
    back->AddComponent<engine::Image>()->SetColor(kCounterPanel);
    // The button is a child of the HUD's object, so the captured pointer belongs to an object
    // above it in the hierarchy.
    back->AddComponent<engine::Button>()->AddListener([hud] { hud->OnBackButton(); });
    Label(back, "Label", {140, 110}, {0, 0}, "Back", 36, engine::TextAnchor::MiddleCenter);
    screen.hud = hud;
    return hud;
}

// The colour is captured by value because the build function runs after this call has returned.
// The icon is left inactive, so whoever builds one has to activate it.
engine::ObjectTemplate FloatingIconTemplate(engine::Color color) {
    return {"FloatingIcon", [color](engine::GameObject& root) {
                Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {0, 0});
                auto* image = root.AddComponent<engine::Image>();
                image->SetColor(color);
                image->raycastTarget = false;
                auto* icon = root.AddComponent<FloatingObject>();
                icon->icon = image;
                icon->moveSpeed = 1800;
                icon->scaleSpeed = 400;
                root.SetActive(false);
            }};
}

// centreFirst picks both the clip and the effect component, and the two must agree, since only the
// centre-first clip sends SetObjects.
engine::ObjectTemplate CollectEffectTemplate(const std::string& name, const std::string& caption,
                                             engine::Color iconColor, bool centreFirst) {
    return {name, [caption, iconColor, centreFirst](engine::GameObject& root) {
                Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
                root.AddComponent<engine::Caption>()->Set(caption);
                auto* canvas = root.AddComponent<engine::Canvas>();
                canvas->overrideSorting = true;
                canvas->sortingOrder = kEffectsSortingOrder;
                auto* animator = root.AddComponent<engine::Animator>();
                // Unscaled time lets the effect play on while the game's time scale is zero.
                animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
                animator->runtimeAnimatorController =
                    SpawnController(centreFirst ? "CenterFirstCollectSpawn" : "CollectSpawn", centreFirst);
                FloatingObjectsEffect* effect = centreFirst
                                                    ? root.AddComponent<FloatingObjectsCenterFirstEffect>()
                                                    : root.AddComponent<FloatingObjectsEffect>();
                // Only the template is stored here; no icons are built along with the effect.
                effect->floatingObjectTemplate = FloatingIconTemplate(iconColor);
                effect->objectsMoveStartDelay = 0.08f;
                auto* icons = engine::GameObject::Create("Icons", &root);
                Place(*icons, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
                effect->floatingObjectsHolder = icons->transform();
                auto* burst = engine::GameObject::Create("SpawnBurst", &root);
                Place(*burst, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {0, 0});
                auto* particles = burst->AddComponent<engine::ParticleSystem>();
                particles->main.playOnAwake = false;
                particles->main.loop = false;
                particles->main.duration = 0.4f;
                particles->main.startLifetime = 0.4f;
                burst->SetActive(false);
                effect->spawnParticleEffect = particles;
                // Starts empty; the clip sends SetAmountText at 0.05 seconds.
                effect->tokensAmountText =
                    Label(&root, "Amount", {200, 60}, {0, 70}, "", 40, engine::TextAnchor::MiddleCenter);
                // The listener holds a reference it checks on each call, so an event raised after
                // the animator is gone does nothing. Play starts Spawn from time 0, so a repeated
                // spawn sends its events from the beginning again.
                engine::Ref<engine::Animator> spawn = animator;
                effect->spawnEvent.AddListener([spawn] {
                    if (auto* a = spawn.Get()) a->Play("Spawn", -1, 0);
                });
                // Hidden last, once everything is wired; it has to be activated before it can be
                // seen.
                root.SetActive(false);
            }};
}

// Captions are fixed when this runs, so the English table must be loaded first for its names to
// appear in the effects.
void ConfigureCollectAnims(UIManager& ui) {
    const CounterLook rolls = LookOf(CurrencyType::ROLLS), tokens = LookOf(CurrencyType::TOKENS);
    ui.collectRollsTemplate = CollectEffectTemplate("CollectRolls", rolls.caption + " collected", rolls.iconColor);
    ui.collectTokensTemplate = CollectEffectTemplate("CollectTokens", tokens.caption + " collected", tokens.iconColor);
    ui.collectTokensSimpleTemplate =
        CollectEffectTemplate("CollectTokensSimple", tokens.caption + " collected", tokens.iconColor);
    // The one centre-first effect here. It uses the singular name, "Card piece collected", and its
    // own purple instead of the table's gray.
    ui.endGamePuzzlePieceTemplate = CollectEffectTemplate(
        "CollectPuzzlePiece", LookOf(CurrencyType::PUZZLE_PIECE).one + " collected", {0.8f, 0.4f, 1.0f, 1}, true);
    ui.collectGenericTemplate = CollectEffectTemplate("CollectCurrency", "Reward collected", engine::Color::White());
    // Cleared first so that a second call replaces the icons instead of adding duplicates. Attacks
    // and card pieces have looks but get no icon in this list.
    ui.currencyIcons.clear();
    for (CurrencyType currency : {CurrencyType::TOKENS, CurrencyType::ROLLS, CurrencyType::ATM_CASH,
                                  CurrencyType::ATM_ENERGY, CurrencyType::ATM_ALARMS, CurrencyType::CROWNS}) {
        CounterLook look = LookOf(currency);
        ui.currencyIcons.push_back({currency, GameScenes::Views::ColourSprite(look.caption, look.iconColor)});
    }
}

}  // namespace HudTemplates
