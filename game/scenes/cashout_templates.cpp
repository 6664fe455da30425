/*
 * Builds the cash-out scene and its UI in code: the ATM with its colliders and animations, the
 * display that carries its captions, the loading overlay, two screens and two popups. RegisterAll
 * hands the app a scene callback and a die template per world id, while Configure puts the screens
 * and popups into the UIManager's lists, so objects come into being when those callbacks and
 * templates run. Inside the scene, order matters: the display and the manager exist before the
 * ATM, whose builder hangs captions on one and fills fields of the other, and the walls come last
 * because they point back at the ATM. Most 3D pieces that show values are paired with labels on
 * the display, which are separate objects with their own visibility.
 */
#include "game/scenes/cashout_templates.h"

#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/core/money_text.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_cash_currency_widget.h"
#include "game/minigames/atm_cashout_redeem_popups.h"
#include "game/minigames/atm_energy_currency_widget.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/minigames/atm_screen.h"
#include "game/minigames/cashout_animations.h"
#include "game/minigames/cashout_scene_transition.h"
#include "game/minigames/cashout_win_screen.h"
#include "game/player/player_manager.h"
#include "game/scenes/atm_attack_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/scenes/world_scenes.h"
#include "game/ui/hud_base.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/ui_manager.h"

namespace CashoutTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using CurrencyType = GlobalEnums::CurrencyType;
using RewardType = GlobalEnums::CashoutRewardType;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

// Length of the overlay's start and of its end; both use the same value.
constexpr float kOverlaySeconds = 0.5f;
// Shared by the carousel and the six side-element states, so that a side animation started with
// the carousel also ends with it.
constexpr float kCarouselSeconds = 2.0f;
// The particle event of the multiplier step sits at half of this, 0.75 s, so changing the length
// moves the burst too.
constexpr float kMultiplierSeconds = 1.5f;

// A plain white square named after the picture it represents. The buffer is 4 x 4 pixels of 4
// bytes, hence 64 bytes of 255; a change of width or height must change that count as well.
std::shared_ptr<engine::Sprite> StandInSprite(const std::string& name) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = texture->height = 4;
    texture->rgba.assign(64, 255);
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
    sprite->name = name;
    return sprite;
}

// The position is local to the parent, so a whole group such as the ATM can be moved by its root
// alone.
GameObject* Node(const std::string& name, GameObject* parent, Vector3 position) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// Adds a box with a physic material object of its own, so adjusting one surface's material leaves
// the others as they are. The collider is returned because Part needs it to find the object to
// mark.
engine::BoxCollider* Solid(const std::string& name, GameObject* parent, Vector3 position, Vector3 size) {
    auto* box = Node(name, parent, position)->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>());
    return box;
}

// Puts the marker on the same object as the collider, so code that gets a hit on the box can read
// which part it was and which ATM it belongs to. The ATM component has to exist before this is
// called.
void Part(engine::BoxCollider* box, ATMCollider::ATMPart part, ATMObject* atm) {
    auto* collider = box->gameObject()->AddComponent<ATMCollider>();
    collider->part = part;
    collider->parentObject = atm;
}

// A single burst of 0.6 s that stays silent until something plays it: it neither starts on awake
// nor loops.
engine::ParticleSystem* Effect(const std::string& name, GameObject* parent) {
    auto* particles = GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.duration = 0.6f;
    particles->main.startLifetime = 0.6f;
    return particles;
}

// One animator with the named states, each ending in the owner's "OnAnimationDone".
engine::Animator* Animated(GameObject* go, const std::string& name, const std::vector<std::string>& states, float seconds,
                           const std::vector<std::pair<float, std::string>>& extraEvents = {}) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    // Idle has no clip and is the default state, so the animator rests here until another state is
    // asked for by name.
    controller->AddState("Idle");
    for (const auto& state : states) {
        auto clip = std::make_shared<engine::AnimationClip>(state, seconds);
        // The extra events go into the clip of each state passed in, at times counted in seconds
        // from the clip's start.
        for (const auto& [time, event] : extraEvents) clip->AddEvent({time, event, {}, 0, 0});
        // Placed exactly at the clip's length, for example at 2.0 s for the carousel. The name is
        // a plain string, so renaming the receiving method means changing it here too.
        clip->AddEvent({seconds, "OnAnimationDone", {}, 0, 0});
        // The way back to Idle has no condition and an exit time of 1.0, the whole clip, so a
        // state plays through once and then rests.
        controller->AddState(state, clip).transitions.push_back({"Idle", true, 1.0f, {}});
    }
    controller->defaultState = "Idle";
    auto* animator = go->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    return animator;
}

// Makes one entry per amount, in the order given. The picture's name joins the type's name and the
// amount, so 5000 tokens end in "/5000" and no two amounts of a type share a name.
std::vector<CashoutCarouselAnimation::CashoutReward> Pictures(RewardType type, std::vector<int> amounts) {
    std::vector<CashoutCarouselAnimation::CashoutReward> list;
    for (int amount : amounts)
        list.push_back({StandInSprite("cashout/" + std::string(engine::EnumToName(type)) + "/" + std::to_string(amount)),
                        type, amount});
    return list;
}

// What the reveal shows, as captions on the ATM's display.
std::string RevealText() {
    auto* manager = ATMMinigameManger::Instance();
    // The caption stays blank until the manager reaches CollectRewards, which keeps the prize from
    // showing early. A missing manager, player or reward also gives an empty text rather than a
    // null access.
    if (!manager || manager->state() != ATMMinigameManger::ATMState::CollectRewards) return "";
    auto* player = PlayerManager::Instance();
    if (!player || !player->cashoutRewardData) return "";
    const auto& reward = *player->cashoutRewardData;
    return "Revealed: " + ATMMinigameManger::RewardLabel(reward.GetRewardType(), reward.extraInfo) + " " +
           CashoutWinScreen::AmountText(reward);
}

// Builds the carousel in two places: the moving parts under the ATM, and the caption naming the
// prize on the display.
CashoutCarouselAnimation* BuildCarousel(GameObject* atm, GameObject* display) {
    auto* go = Node("Carousel", atm, {0, 1.6f, 1.0f});
    auto* carousel = go->AddComponent<CashoutCarouselAnimation>();
    // The animator starts disabled on top of the object being inactive below, so activating the
    // object alone does not run the animation; the animator has to be enabled as well.
    Animated(go, "CashoutCarousel", {CashoutCarouselAnimation::kAnimationState}, kCarouselSeconds)->SetEnabled(false);
    carousel->particleEffect = Effect("Particles", go);
    auto* win = Effect("WinParticles", go);
    // The three bursts are children of the win effect, so they move with it and are hidden with
    // it.
    for (int i = 0; i < 3; ++i) Effect("Burst" + std::to_string(i), win->gameObject());
    carousel->winParticleEffect = win;
    // The five lists are the amounts that have a picture. The numbers mean different things per
    // list: counts for tokens and rolls, a percentage for the cash share and a factor for the
    // jackpot.
    carousel->tokens = Pictures(RewardType::TOKENS, {5000, 10000, 25000});
    carousel->rolls = Pictures(RewardType::ROLLS, {10, 25, 50});
    carousel->giftCard = Pictures(RewardType::GIFT_CARD, {5, 10, 25});
    carousel->atmCashPercent = Pictures(RewardType::ATM_CASH_PCT, {10, 25, 50, 100});
    carousel->atmCashMultiplier = Pictures(RewardType::ATM_JACKPOT, {1, 2, 3, 5});
    // Slots run left to right in steps of 0.5 from -1.25: slot 0 at -1.25, slot 1 at -0.75. The
    // row is centred on the carousel when there are six, the last one then being at 1.25; another
    // slot count needs another start.
    for (int i = 0; i < CashoutCarouselAnimation::kSlots; ++i)
        carousel->animationSteps.emplace_back(
            Node("Slot" + std::to_string(i), go, {-1.25f + 0.5f * static_cast<float>(i), 0, 0})
                ->AddComponent<engine::SpriteRenderer>());
    go->SetActive(false);
    // This box hangs under the display, not under the carousel, so hiding the carousel does not
    // hide it. What empties it is RevealText returning an empty string.
    auto* caption = Box("Reveal", display, {1000, 80}, {0, -120});
    Bind(*caption, Label(caption, "Text", "", 48, kButton), RevealText);
    return carousel;
}

// Like the carousel, this step has an inactive 3D part under the ATM and labels on the display.
CashoutJackpotMultiplierAnimation* BuildMultiplier(GameObject* atm, GameObject* display) {
    auto* go = Node("MultiplierStep", atm, {0, 2.6f, 1.0f});
    auto* step = go->AddComponent<CashoutJackpotMultiplierAnimation>();
    // Two events fall in the 1.5 s clip: PlayParticleEffects at 0.75 s, then OnAnimationDone at
    // the end.
    Animated(go, "CashoutMultiplier", {CashoutJackpotMultiplierAnimation::kAnimationState}, kMultiplierSeconds,
             {{kMultiplierSeconds / 2, "PlayParticleEffects"}});
    step->ps = Effect("Particles", go);
    step->multiplier = Node("Picture", go, {0, 0, 0})->AddComponent<engine::SpriteRenderer>();
    // The values show on the display while the step plays.
    auto* panel = Box("MultiplierStep", display, {1000, 80}, {0, -200});
    // The two labels sit left and right of the panel's middle, the value before the multiplier and
    // the value paid. They start empty and stay active while the step itself is inactive, so
    // whoever fills them also decides when they are blank again.
    step->cashoutValue = Label(Box("Before", panel, {480, 80}, {-250, 0}), "Text", "", 44);
    step->cashoutMultipliedValue = Label(Box("Paid", panel, {480, 80}, {250, 0}), "Text", "", 44, kButton);
    go->SetActive(false);
    return step;
}

// Creates the canvas for the ATM's captions and returns the panel inside it, not the canvas, so
// the callers' offsets are relative to that 1000 x 600 panel.
GameObject* DisplayCanvas(GameObject* parent) {
    auto* go = GameObject::Create("ATMDisplay", parent);
    auto* canvas = go->AddComponent<engine::Canvas>();
    // A negative order puts these captions behind canvases of order 0 and above, so screens and
    // popups can cover them.
    canvas->sortingOrder = -10;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    // Sizes are written for a 1080 x 1920 portrait screen. A match of 0.5 gives width and height
    // equal weight when the real screen has another shape.
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    return Box("ATMPanel", go, {1000, 600}, {0, 420});
}

// Assembles the ATM and stores the pieces in the manager on the way. The manager's atmObject is
// not among them; the caller sets it from the return value.
ATMCashoutObject* BuildAtm(ATMMinigameManger& manager, GameObject* root, GameObject* display) {
    auto* go = Node("ATM", root, {0, 0, 0});
    auto* atm = go->AddComponent<ATMCashoutObject>();
    // The body is 3.2 high and centred at 1.6, so it stands on y = 0. Its front face is at z = 2.2
    // - 1 = 1.2.
    Part(Solid("Body", go, {0, 1.6f, 2.2f}, {3, 3.2f, 2}), ATMCollider::ATMPart::Body, atm);
    // A thin plate from z = 1.0 to 1.2, flush with the body's front face, so dice thrown from the
    // camera side meet the target before the body. Moving or resizing one of the two boxes can
    // break that contact.
    auto* target = Solid("Target", go, {0, 1.4f, 1.1f}, {2.2f, 2.4f, 0.2f});
    Part(target, ATMCollider::ATMPart::Target, atm);
    manager.atmObjectTarget = target->gameObject();
    auto* header = Node("Header", go, {0, 3.4f, 1.1f});
    manager.atmHeader = Animated(header, "CashoutHeader", {"ATMJackpotHeaderSwitchAnimation"}, 0.5f);
    auto* headerPanel = Box("Header", display, {1000, 100}, {0, 220});
    Label(Box("Caption", headerPanel, {500, 100}, {-220, 0}), "Text", "Your ATM holds", 44);
    // Starts empty; the manager receives the label and with it the job of writing the cash amount.
    manager.headerText = Label(Box("Cash", headerPanel, {400, 100}, {260, 0}), "Text", "", 56, kButton);
    manager.carouselAnimation = BuildCarousel(go, display);
    auto* side = Node("SideElements", go, {0, 1.6f, 1.2f})->AddComponent<CashoutSideElementsAnimation>();
    // The state names are the contract with the code that plays them: a name changed here must
    // change there too.
    Animated(side->gameObject(), "CashoutSides",
             {"ATMSideElementsCashoutAnimation1", "ATMSideElementsCashoutAnimation2", "ATMSideElementsCashoutAnimation3",
              "ATMSideElementsCashoutAnimation4", "ATMSideElementsCashoutAnimation5", "ATMSideElementsCashoutAnimation6"},
             kCarouselSeconds);
    manager.sideEffectsAnimation = side;
    manager.multiplierAnimation = BuildMultiplier(go, display);
    return atm;
}

// Adds the floor and three walls. The walls are marked as Bounds of the ATM, while the ground
// carries no marker, so a die landing on it is not reported as touching an ATM part.
void BuildTerrain(GameObject* holder, ATMObject* atm) {
    // One unit thick and centred at -0.5, so its top is at y = 0, the level the ATM stands on.
    Solid("Ground", holder, {0, -0.5f, 0}, {12, 1, 20});
    Part(Solid("BackWall", holder, {0, 3, 6.5f}, {12, 6, 1}), ATMCollider::ATMPart::Bounds, atm);
    // The side walls are centred at 6.5 and one unit thick, so their inner faces lie at 6 on
    // either side, exactly at the edges of the 12-wide ground. Change the ground's width and these
    // positions must follow.
    Part(Solid("LeftWall", holder, {-6.5f, 3, 0}, {1, 6, 20}), ATMCollider::ATMPart::Bounds, atm);
    Part(Solid("RightWall", holder, {6.5f, 3, 0}, {1, 6, 20}), ATMCollider::ATMPart::Bounds, atm);
}

// Returns the component so the caller can add a handler to onLocalize, which is how the amount
// labels get their numbers.
engine::Localize* Localized(engine::Text* label, const std::string& term) {
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

engine::InputField* AddressField(GameObject* parent, const std::string& name, Vector2 position) {
    auto* go = Box(name, parent, {700, 90}, position);
    go->AddComponent<engine::Image>()->SetColor(kDark);
    auto* field = go->AddComponent<engine::InputField>();
    auto* text = Label(go, "Text", "", 40);
    // What the player types is shown as typed, never read as markup.
    text->SetRichText(false);
    // The field edits the label made just above, a child of the same box.
    field->textComponent = text;
    // Any text: an address with a domain in another script is checked (and mapped) by the check itself.
    field->contentType = engine::InputField::ContentType::Standard;
    return field;
}

// One panel of the redeem popup: the two address fields, then the confirm view.
ATMCashoutRedeemPopups::PopupData RedeemPanel(ATMCashoutRedeemPopups& popup, GameObject* frame, RewardType type,
                                              const std::string& title, const std::string& term) {
    ATMCashoutRedeemPopups::PopupData panel;
    panel.type = type;
    auto* holder = Box(std::string(engine::EnumToName(type)) + "Panel", frame, {900, 760}, {0, -40});
    Label(Box("Title", holder, {860, 90}, {0, 320}), "Text", title, 52, kButton);
    // The label starts empty and gets its text from the term and the popup's handler. All the
    // panels use this one handler, so it has to work out from the popup's own state which amount
    // applies.
    Localized(Label(Box("Amount", holder, {860, 70}, {0, 230}), "Text", "", 44), term)
        ->onLocalize.Add(&popup, &ATMCashoutRedeemPopups::OnUpdateAmountText);
    Label(Box("EmailCaption", holder, {700, 50}, {0, 150}), "Text", "E-mail address", 36);
    panel.email = AddressField(holder, "Email", {0, 85});
    Label(Box("ConfirmCaption", holder, {700, 50}, {0, 10}), "Text", "Type it again", 36);
    panel.confirmEmail = AddressField(holder, "ConfirmEmail", {0, -55});
    // No listener is added here. These buttons travel to the popup in the panel data, unlike the
    // give-up and close buttons, which RedeemPopupTemplate wires itself.
    panel.redeemButton = ButtonWithLabel(holder, "Redeem", "Redeem", {320, 110}, {170, -250});
    panel.cancelButton = ButtonWithLabel(holder, "Cancel", "Cancel", {320, 110}, {-170, -250});
    panel.popupHolder = holder;
    // A sibling of the form with the same size and place, not its child, so the form can be hidden
    // while this view takes its spot.
    auto* confirm = Box(std::string(engine::EnumToName(type)) + "Confirm", frame, {900, 760}, {0, -40});
    Label(Box("Done", confirm, {860, 160}, {0, 120}), "Text", "Your prize is on its way.", 48, kButton);
    panel.redeemConfirmButton = ButtonWithLabel(confirm, "BackToWorld", "Back to the world", {480, 110}, {0, -200});
    panel.popupConfirmHolder = confirm;
    // Both views start hidden, so a freshly built popup shows no panel until one is chosen.
    holder->SetActive(false);
    confirm->SetActive(false);
    return panel;
}

// Adds one hidden layout to the screen's list, keyed by reward type, so the screen can show the
// one that fits the prize.
GameObject* WinLayout(CashoutWinScreen& screen, GameObject* root, RewardType type, const std::string& caption,
                      const std::string& amountTerm) {
    auto* holder = Box(std::string(engine::EnumToName(type)) + "Layout", root, {1000, 500}, {0, 100});
    Label(Box("Caption", holder, {900, 80}, {0, 150}), "Text", caption, 52);
    auto* amount = Localized(Label(Box("Amount", holder, {900, 120}, {0, 40}), "Text", "", 88, kButton), amountTerm);
    amount->onLocalize.Add(&screen, &CashoutWinScreen::OnUpdateAmountText);
    CashoutWinScreen::LayoutObject layout;
    layout.type = type;
    layout.layoutHolder = holder;
    layout.amountText.emplace_back(amount);
    // push_back stores a copy, so the type, holder and amount must be filled in before this line;
    // later changes to the local would be lost.
    screen.layoutObjects.push_back(layout);
    holder->SetActive(false);
    return holder;
}

}  // namespace

engine::ObjectTemplate CashoutTransitionTemplate() {
    return {"CashoutSceneTransition", [](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0.02f, 0.05f, 0.02f, 0.95f});
                auto* overlay = root.AddComponent<CashoutSceneTransition>();
                Label(Box("Title", &root, {900, 120}, {0, 200}), "Text", "Cash-out time!", 80, kButton);
                auto* bar = HudTemplates::BuildCurrencyBar(*Box("Cash", &root, {1000, 150}, {0, 0}), {});
                overlay->cashWidget =
                    HudTemplates::AddCounter<AtmCashCurrencyWidget>(*bar, HudTemplates::LookOf(CurrencyType::ATM_CASH), 0);
                // One timer serves both phases of the overlay. The component lives on the
                // overlay's own root.
                auto* clip = root.AddComponent<TimedAnimation>();
                // The clip's callbacks run later, when the overlay may be gone. They hold a Ref
                // and test what Get returns, so a late callback then does nothing.
                engine::Ref<CashoutSceneTransition> self = overlay;
                // The overlay raises this event, the timer runs for 0.5 s and then reports back
                // through OnStartAnimDone. Without that call the overlay would not learn that its
                // start has finished.
                overlay->onPlayStartAnim.AddListener([clip, self] {
                    clip->Play(kOverlaySeconds, [self] {
                        if (auto* o = self.Get()) o->OnStartAnimDone();
                    });
                });
                // The same round trip for the end, reporting to OnEndAnimDone.
                overlay->onPlayEndAnim.AddListener([clip, self] {
                    clip->Play(kOverlaySeconds, [self] {
                        if (auto* o = self.Get()) o->OnEndAnimDone();
                    });
                });
            }};
}

engine::ObjectTemplate AtmScreenTemplate() {
    return {"ATMScreen", [](GameObject& root) {
                Stretch(root);
                auto* screen = root.AddComponent<ATMScreen>();
                Label(Box("Title", &root, {1000, 100}, {0, 860}), "Text", "Cash out your ATM!", 60, kButton);
                auto* bar = HudTemplates::BuildCurrencyBar(*Box("Cash", &root, {1000, 150}, {0, 720}), {});
                screen->cashWidget =
                    HudTemplates::AddCounter<AtmCashCurrencyWidget>(*bar, HudTemplates::LookOf(CurrencyType::ATM_CASH), 0);
                // The swipe area carries its own faint image, canvas and dice controller on one
                // object, so the controller's sorting canvas affects this area and its label
                // without touching the rest of the screen.
                auto* swipe = Box("SwipeArea", &root, {1000, 500}, {0, -650});
                swipe->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.08f});
                auto* widget = swipe->AddComponent<EmptyDiceControllerWidget>();
                // Tells the shared controller widget that it is used at the ATM; it has to match
                // this screen.
                widget->usageType = EmptyDiceControllerWidget::UsageType::ATM;
                widget->canvasOverrideSorting = swipe->AddComponent<engine::Canvas>();
                Label(swipe, "Text", "Swipe up to throw at the target", 44);
                screen->diceController = widget;
            }};
}

engine::ObjectTemplate CashoutWinScreenTemplate() {
    return {"CashoutWinScreen", [](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
                auto* screen = root.AddComponent<CashoutWinScreen>();
                Label(Box("Title", &root, {1000, 120}, {0, 520}), "Text", "You won!", 72, kButton);
                // One layout per reward type, so a new type needs a line here. The ATM percentage
                // and the jackpot both pay cash and therefore share a term, differing in caption.
                WinLayout(*screen, &root, RewardType::TOKENS, "Tokens", "TXT_CASHOUT_WIN_TOKENS");
                WinLayout(*screen, &root, RewardType::ROLLS, "Rolls", "TXT_CASHOUT_WIN_ROLLS");
                WinLayout(*screen, &root, RewardType::GIFT_CARD, "A gift card", "TXT_CASHOUT_WIN_GIFT_CARD");
                WinLayout(*screen, &root, RewardType::ATM_CASH_PCT, "Cash from your ATM", "TXT_CASHOUT_WIN_CASH");
                WinLayout(*screen, &root, RewardType::ATM_JACKPOT, "The ATM jackpot", "TXT_CASHOUT_WIN_CASH");
                // The raw pointer is fine to capture because the button is a child of the object
                // that owns the screen, so both go away together.
                ButtonWithLabel(&root, "Collect", "Collect", {420, 130}, {0, -500})->AddListener([screen] {
                    screen->OnCollectButton();
                });
            }};
}

engine::ObjectTemplate RedeemPopupTemplate() {
    return {"ATMCashoutRedeemPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<ATMCashoutRedeemPopups>();
                auto* frame = PopupFrame(root, {960, 1000});
                // Sits on the frame rather than in a panel, so one image serves all the panels.
                popup->itemImage = Box("GiftCard", frame, {200, 120}, {0, 420})->AddComponent<engine::Image>();
                // Three reward types get a panel: the two cash prizes and the gift card. Tokens
                // and rolls have none, so this popup has nothing to show for them.
                popup->popups.push_back(
                    RedeemPanel(*popup, frame, RewardType::ATM_CASH_PCT, "Cash out to PayPal", "TXT_REDEEM_CASH_AMOUNT"));
                popup->popups.push_back(
                    RedeemPanel(*popup, frame, RewardType::ATM_JACKPOT, "Jackpot to PayPal", "TXT_REDEEM_CASH_AMOUNT"));
                popup->popups.push_back(
                    RedeemPanel(*popup, frame, RewardType::GIFT_CARD, "Your gift card", "TXT_REDEEM_GIFT_CARD_AMOUNT"));
                // The question shown before a prize is given up. It starts hidden and is handed to
                // the popup as redeemCancelPopup; keeping the prize leads to OnUncancel.
                auto* cancel = Box("GiveUp", frame, {900, 600}, {0, -40});
                Label(Box("Ask", cancel, {860, 160}, {0, 120}), "Text", "Give up your prize?", 52, kButton);
                ButtonWithLabel(cancel, "KeepIt", "Keep it", {320, 110}, {-170, -150})->AddListener([popup] {
                    popup->OnUncancel();
                });
                // Calls the same handler as the corner Close button below, so a change to
                // OnCloseButton affects both.
                ButtonWithLabel(cancel, "GiveUpPrize", "Give it up", {320, 110}, {170, -150})->AddListener([popup] {
                    popup->OnCloseButton();
                });
                cancel->SetActive(false);
                popup->redeemCancelPopup = cancel;
                ButtonWithLabel(frame, "Close", "Close", {200, 90}, {360, 440})->AddListener([popup] {
                    popup->OnCloseButton();
                });
                // Popups are built inactive and appear when activated, unlike the two screens
                // above, which leave their root active.
                root.SetActive(false);
            }};
}

engine::ObjectTemplate AtmPopupTemplate() {
    return {"ATMPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<ATMPopup>();
                auto* frame = PopupFrame(root, {900, 700});
                Label(Box("Title", frame, {800, 110}, {0, 260}), "Text", "Your ATM", 60, kButton);
                Label(Box("Message", frame, {800, 160}, {0, 100}), "Text",
                      "Fill the energy meter to cash out the ATM.", 40);
                // Extra text behind the "More" button. It starts hidden, and OnInfoButton gets at
                // it through infoPanel.
                auto* info = Box("Info", frame, {800, 200}, {0, -60});
                Label(info, "Text", "Alarms you hit turn into energy once your alarms are full.", 36);
                info->SetActive(false);
                popup->infoPanel = info;
                ButtonWithLabel(frame, "Info", "More", {260, 100}, {-200, -260})->AddListener([popup] {
                    popup->OnInfoButton();
                });
                ButtonWithLabel(frame, "Close", "Close", {260, 100}, {200, -260})->AddListener([popup] {
                    popup->OnCloseButton();
                });
                root.SetActive(false);
            }};
}

void BuildCashoutScene() {
    auto* root = GameObject::Create(kSceneName);
    auto* cameraObject = Node("Main Camera", root, {0, 4, -9});
    // The tag is how a main camera is looked up, so it must stay even if the object is renamed.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // Pitched 15 degrees down from height 4. Over the 10.1 units to the target plate the view
    // drops about 2.7, so it is aimed near y = 1.3, close to the plate's centre at 1.4.
    cameraObject->transform()->SetLocalRotation(engine::Quaternion::Euler({15, 0, 0}));

    auto* display = DisplayCanvas(root);
    auto* manager = Node("ATMMinigameManger", root, {0, 0, 0})->AddComponent<ATMMinigameManger>();
    manager->worldSettings = AttackTemplates::AttackWorldSettings();
    ATMCashoutObject* atm = BuildAtm(*manager, root, display);
    manager->atmObject = atm;
    manager->onboardingRenderedObjects.push_back(atm->gameObject());
    // The ground and walls share this holder, so the manager can reach them as a group. The ATM's
    // body and target are not in it; they belong to the ATM.
    auto* colliders = Node("BoardColliders", root, {0, 0, 0});
    BuildTerrain(colliders, atm);
    manager->boardCollidersHolder = colliders;
    // Gets its extent from localBounds, as no mesh is set here. At z = 8 it lies behind the back
    // wall, which ends at z = 7.
    auto* background = Node("Background", root, {0, 5, 8})->AddComponent<engine::MeshRenderer>();
    background->localBounds = engine::Bounds({0, 0, 0}, {14, 10, 0.1f});
    manager->backgroundRenderer = background;
    // Raised 0.01 above the ground's top at y = 0, so the two surfaces do not coincide and
    // flicker.
    auto* floor = Node("FloorPicture", root, {0, 0.01f, 0})->AddComponent<engine::MeshRenderer>();
    floor->localBounds = engine::Bounds({0, 0, 0}, {12, 0.01f, 20});
    manager->floorRenderer = floor;
    manager->dicesHolder = Node("DicesHolder", root, {0, 0, 0});
    auto* loader = Node("SceneLoader", root, {0, 0, 0})->AddComponent<SceneLoaderWithTransition>();
    loader->scene = GlobalEnums::Scenes::ATM;
    // Stores the recipe, not an object: the overlay is created from it when the loader needs one.
    loader->transitionTemplate = CashoutTransitionTemplate();
    manager->sceneLoaderWithTransition = loader;
}

void RegisterAll(engine::App& app) {
    // Registers a callback, so nothing of the scene is built at this point.
    app.RegisterScene(kSceneName, [] { BuildCashoutScene(); });
    for (const char* worldId : GameScenes::kWorldSceneIds) {
        // A fresh template per pass, because the name is changed below. The worlds get the same
        // die under different addresses.
        auto die = DiceTemplates::DieTemplate();
        // The name doubles as the registration key and must be set before the call below. A world
        // id of "w1" would give "worlds/w1/atm/cashout_dice".
        die.name = std::string("worlds/") + worldId + "/atm/cashout_dice";
        app.RegisterTemplate(die.name, die);
    }
}

// Adds the cash-out screens and popups to the UI's lists. Call it once per UIManager: screens are
// appended without looking for an entry of the same id, while popups replace one.
void Configure(UIManager& ui) {
    ui.screensData.push_back({UIScreenId::ATM, AtmScreenTemplate()});
    ui.screensData.push_back({UIScreenId::CashoutWin, CashoutWinScreenTemplate()});
    // The temporary vector lives until the loop ends, so the references into it stay valid
    // throughout.
    for (auto& [id, popupTemplate] : std::vector<std::pair<UIPopupId, engine::ObjectTemplate>>{
             {UIPopupId::ATMCashoutRedeemPopup, RedeemPopupTemplate()},
             {UIPopupId::ATMPopup, AtmPopupTemplate()}}) {
        bool replaced = false;
        for (auto& entry : ui.popupsData)
            if (entry.id == id) {
                // The search goes on after a match, so if an id is listed more than once, all of
                // its entries get the new template. With no match the popup is appended instead.
                entry.popupTemplate = popupTemplate;
                replaced = true;
            }
        if (!replaced) ui.popupsData.push_back({id, popupTemplate});
    }
}

}  // namespace CashoutTemplates
