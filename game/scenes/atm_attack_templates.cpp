/*
 * Builds the ATM attack in code: the 3D scene with its manager, ATM and walls, and the templates
 * for the attack, win, security and transition views. RegisterAll makes the scene and each world's
 * attack die known to the app, while Configure puts the screens and the security popup into the UI
 * manager. Builders create objects, add components and store references between them, so the game
 * logic finds its parts already connected. Captions on a separate canvas report what the 3D parts
 * are doing, fed by events of the ATM's screen and by the session state. Later steps use objects
 * made earlier, so the order inside a builder matters.
 */
#include "game/scenes/atm_attack_templates.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/homepage/varnel_attack_widget.h"
#include "game/minigames/atm_alarms_currency_widget.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_attack_object.h"
#include "game/minigames/atm_attack_screen.h"
#include "game/minigames/atm_attack_win_screen.h"
#include "game/minigames/atm_cash_currency_widget.h"
#include "game/minigames/atm_energy_currency_widget.h"
#include "game/minigames/atm_security_popup.h"
#include "game/minigames/attack_scene_transition.h"
#include "game/core/money_text.h"
#include "game/player/player_manager.h"
#include "game/scenes/dice_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/scenes/world_scenes.h"
#include "game/ui/hud_base.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/ui_manager.h"

namespace AttackTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using CurrencyType = GlobalEnums::CurrencyType;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;

constexpr float kOverlaySeconds = 0.5f;  // each half of the passage's overlay
const engine::Color kShieldBlue{0.3f, 0.6f, 1.0f, 1};
const engine::Color kAlarmRed{0.95f, 0.25f, 0.2f, 1};

// ---------------------------------------------------------------- stand-in animations

// The ATM's screen as a caption: what the screen's animations show.
class AtmScreenCaption : public engine::Component {
public:
    // Checked on every event, so a caption whose label is gone, or was never set, stays silent.
    engine::Ref<engine::Text> caption;

    void Bind(ATMAttackScreenObject& screen) {
        // The caption sits on the display canvas while the events belong to the ATM's screen node,
        // a different branch of the scene. The listeners hold a Ref so that an event raised after
        // the caption is gone does nothing.
        engine::Ref<AtmScreenCaption> self = this;
        // Makes one listener per text. The text is copied into the listener, since it is needed
        // long after Bind has returned.
        auto show = [self](std::string text) {
            return [self, text] {
                if (auto* c = self.Get(); c && c->caption) c->caption->SetText(text);
            };
        };
        screen.OnShowOff.AddListener(show("ATM screen: shielded"));
        screen.OnShowOn.AddListener(show("ATM screen: open"));
        screen.OnShowMissed.AddListener(show("ATM screen: missed!"));
        screen.OnShowWin.AddListener(show("ATM screen: cash taken"));
        screen.OnShowWinMultiplier.AddListener(show("ATM screen: cash taken, multiplied"));
    }
};

// What the last answered throw did, for the attack screen's caption.
class LastThrowSummary : public engine::Component {
public:
    // Empty from the moment the screen is enabled until the first throw is answered. The attack
    // screen's label reads it through a binding.
    std::string text;

protected:
    void OnEnable() override {
        // Clears the previous session's sentence, so a screen that is shown again does not start
        // with an old throw.
        text.clear();
        if (auto* player = PlayerManager::Instance()) {
            player->OnUpdateATMAttackMinigameComplete.Add(this, &LastThrowSummary::Capture);
            // Remembers which manager was subscribed to, so that OnDisable can unsubscribe from
            // that same one.
            player_ = player;
        }
    }
    void OnDisable() override {
        // Uses the remembered manager, not the current instance, because the two may differ by
        // now. If the remembered one is gone, there is nothing left to remove.
        if (auto* player = player_.Get()) player->OnUpdateATMAttackMinigameComplete.Remove(this, &LastThrowSummary::Capture);
        player_.Reset();
    }

private:
    // Puts the sentence together from the result and up to three additions, for example "Last
    // throw: hit the shield, drained 3 energy, the alarm went off". Without a minigame manager the
    // previous text stays.
    void Capture() {
        auto* manager = ATMAttackMinigameManager::Instance();
        if (!manager) return;
        // The previous phase decides, because that is the phase the throw was made in. A hit in
        // PHASE_1 counts as a shield hit and a hit in any other phase as a target hit.
        std::string what = !manager->targetHit()                 ? "missed"
                           : manager->prevPhase() == "PHASE_1" ? "hit the shield"
                                                               : "hit the target";
        // A reward that was not given yields nothing here, so its part is left out of the sentence
        // instead of showing a zero. The amount is in cents.
        if (auto cash = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_CASH))
            what += ", took " + MoneyFormat::CentsAsDollars(cash->amount);
        if (auto energy = ATMAttackMinigameManager::GetRewardData(CurrencyType::ATM_ENERGY))
            what += ", drained " + std::to_string(energy->amount) + " energy";
        if (ATMAttackMinigameManager::IsAlarmTriggered()) what += ", the alarm went off";
        text = "Last throw: " + what;
    }
    engine::Ref<PlayerManager> player_;
};

// Gives null when there is no player manager, no session data or no state in it, so callers need
// one check only. The pointer leads into the player's own data: read it at once and do not keep
// it, as the next update may replace the state.
const ATMAttackMinigameStateData* SessionState() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData) return nullptr;
    const auto& state = player->atmAttackMinigameSessionUpdateData->state;
    return state ? &*state : nullptr;
}

// Asked again through the binding, so it works from the current session state each time. With no
// session it returns an empty text, which leaves the label blank.
std::string ShieldText() {
    const auto* state = SessionState();
    if (!state) return "";
    if (state->phase == "PHASE_2") return "Shield down: the target is open";
    // The level is a fraction, and adding 0.5 before the cast rounds to the nearest whole percent:
    // 0.456 becomes 45.6, then 46.1, and shows as 46%.
    return "Shield " + std::to_string(static_cast<int>(state->energyFieldLevel * 100 + 0.5f)) + "%";
}

std::shared_ptr<engine::Sprite> ColourSprite(const std::string& name, engine::Color color) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = texture->height = 4;
    const engine::Color32 c(color);
    // Fills the 4 by 4 texture pixel by pixel: 16 pixels of 4 bytes give the 64 bytes the size
    // asks for. A different size needs a different count here.
    for (int i = 0; i < 16; ++i) texture->rgba.insert(texture->rgba.end(), {c.r, c.g, c.b, c.a});
    // Four pixels per unit on a texture four pixels wide make the sprite one unit square in the
    // world.
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
    sprite->name = name;
    return sprite;
}

// Adds localization to a label that already exists and returns the Localize component, because
// some callers need it to attach a handler that supplies the term's value.
engine::Localize* Localized(engine::Text* label, const std::string& term) {
    auto* localize = label->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(term);
    return localize;
}

// ---------------------------------------------------------------- the scene's 3D parts

GameObject* Node(const std::string& name, GameObject* parent, Vector3 position) {
    auto* go = GameObject::Create(name, parent);
    // The position is relative to the parent, so moving a parent node moves what was built under
    // it.
    go->transform()->SetLocalPosition(position);
    return go;
}

// Makes a collider without anything to see; a visible part needs a renderer added to the returned
// box's object.
engine::BoxCollider* Solid(const std::string& name, GameObject* parent, Vector3 position, Vector3 size) {
    auto* go = Node(name, parent, position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    // Each box gets a material of its own, so changing the friction or bounce of one does not
    // carry over to the others.
    box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>());
    return box;
}

// Marks a box as a certain part of the ATM and points it back to the ATM object, so that a touch
// can be told apart by part. A box without this mark carries no such information.
ATMCollider* Part(engine::BoxCollider* box, ATMCollider::ATMPart part, ATMObject* atm) {
    auto* collider = box->gameObject()->AddComponent<ATMCollider>();
    collider->part = part;
    collider->parentObject = atm;
    return collider;
}

engine::ParticleSystem* Effect(const std::string& name, GameObject* parent) {
    auto* go = GameObject::Create(name, parent);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    // The burst must wait for its event: it neither starts by itself nor repeats, and its object
    // stays inactive until then.
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.duration = 0.6f;
    particles->main.startLifetime = 0.6f;
    go->SetActive(false);
    return particles;
}

// A canvas of its own, below the UI manager's: the ATM's displays as the camera shows them.
GameObject* DisplayCanvas(GameObject* parent) {
    auto* go = GameObject::Create("ATMDisplay", parent);
    auto* canvas = go->AddComponent<engine::Canvas>();
    // The negative order keeps the displays under canvases with the default order of 0, so screens
    // and popups cover them.
    canvas->sortingOrder = -10;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Halfway between matching width and height, so a screen of other proportions than 1080 by
    // 1920 is scaled by a mix of both.
    scaler->matchWidthOrHeight = 0.5f;
    auto* panel = Box("ATMPanel", go, {1000, 700}, {0, 420});
    // Returns the panel and not the canvas, so the displays are placed relative to the panel's
    // centre, 420 above the middle of the canvas.
    return panel;
}

VarnelAttackWidget* BuildVarnelWidget(GameObject* panel) {
    auto* go = Box("Varnel", panel, {1000, 200}, {0, 240});
    auto* widget = go->AddComponent<VarnelAttackWidget>();
    auto* name = Label(Box("Name", go, {900, 70}, {0, 60}), "Text", "", 52, kButton);
    // Another player's name is shown as it is, never read as markup.
    name->SetRichText(false);
    widget->playerNameText = name;
    Label(Box("CashCaption", go, {400, 60}, {-220, -20}), "Text", "Cash to steal", 40);
    widget->playerCashText = Label(Box("Cash", go, {400, 60}, {220, -20}), "Text", "", 44, kButton);
    // Lies exactly where the current cash is shown and starts hidden, as the two amounts would
    // otherwise overlap. The loss below it starts hidden as well.
    auto* previous = Label(Box("PreviousCash", go, {400, 60}, {220, -20}), "Text", "", 44);
    previous->gameObject()->SetActive(false);
    widget->playerPrevCashText = previous;
    auto* diff = Label(Box("CashTaken", go, {400, 50}, {220, -80}), "Text", "", 40, kAlarmRed);
    diff->gameObject()->SetActive(false);
    widget->playerCashDiffText = diff;
    return widget;
}

// The Varnel's ATM: body, target panel and shield in front of it, its screen on the target, two
// alarm lamps and the success burst; the displays on the canvas.
ATMAttackObject* BuildAtm(GameObject* root, GameObject* display) {
    // The parts are layered along z, and the die comes from negative z. The shield spans 0.3 to
    // 0.5, the target 1.0 to 1.2 and the body 1.2 to 3.2, so a straight throw meets the shield
    // first and can reach the target only once the shield's collider is out of the way.
    auto* go = Node("ATM", root, {0, 0, 0});
    auto* atm = go->AddComponent<ATMAttackObject>();
    auto* body = Solid("Body", go, {0, 1.6f, 2.2f}, {3, 3.2f, 2});
    // The renderer's bounds repeat the collider's size, so that what is drawn and what is hit
    // agree. Change both together.
    body->gameObject()->AddComponent<engine::MeshRenderer>()->localBounds = engine::Bounds({0, 0, 0}, {3, 3.2f, 2});
    Part(body, ATMCollider::ATMPart::Body, atm);
    Part(Solid("Target", go, {0, 1.4f, 1.1f}, {2.2f, 2.4f, 0.2f}), ATMCollider::ATMPart::Target, atm);

    // The screen sits on the target: the tutorial's aimed throw flies at it.
    auto* screenNode = Node("Screen", go, {0, 1.4f, 1.0f});
    auto* screen = screenNode->AddComponent<ATMAttackScreenObject>();
    atm->screenObject = screen;
    auto* screenPanel = Box("Screen", display, {1000, 200}, {0, 40});
    auto* caption = screenPanel->AddComponent<AtmScreenCaption>();
    caption->caption = Label(Box("State", screenPanel, {900, 60}, {0, 60}), "Text", "", 40);
    caption->Bind(*screen);
    screen->cashAmountText = Label(Box("Won", screenPanel, {440, 60}, {220, 0}), "Text", "", 44, kButton);
    screen->cashAmountOldText = Label(Box("Before", screenPanel, {440, 60}, {-220, 0}), "Text", "", 40);
    // The multiplier shows with a multiplied win only.
    auto* badge = Box("Multiplier", screenPanel, {300, 50}, {0, -60});
    auto* multiplier = Localized(Label(badge, "Text", "", 40, kButton), "TXT_ROLL_MULTIPLIER_BADGE");
    // The term holds a place for the multiplier. The screen's handler runs when the label is
    // localized and fills in the value.
    multiplier->onLocalize.Add(screen, &ATMAttackScreenObject::OnUpdateMultiplierText);
    badge->SetActive(false);
    // The badge is switched on and localized anew with each multiplied win, so the handler added
    // above runs again and the text shows this win's multiplier, not the one from when the label
    // was built.
    screen->OnShowWinMultiplier.AddListener([badge, multiplier] {
        badge->SetActive(true);
        multiplier->OnLocalize();
    });
    auto* tint = Node("MultiplierTint", screenNode, {0, -0.5f, 0})->AddComponent<engine::SpriteRenderer>();
    // White takes on whatever colour the renderer is given later, without mixing in a tone of its
    // own.
    tint->sprite = ColourSprite("atm/multiplier", engine::Color::White());
    screen->multiplierColorSRs.emplace_back(tint);

    auto* shieldNode = Node("Shield", go, {0, 0, 0});
    auto* shield = shieldNode->AddComponent<ATMAttackShieldObject>();
    atm->shieldObject = shield;
    // The collider has its own object, which the shield keeps as a whole. It can be switched off
    // without touching the pictures and effects beside it.
    auto* shieldBox = Solid("ShieldCollider", shieldNode, {0, 1.7f, 0.4f}, {4, 3.4f, 0.2f});
    Part(shieldBox, ATMCollider::ATMPart::Shield, atm);
    shield->shieldCollider = shieldBox->gameObject();
    auto* surface = Node("Surface", shieldNode, {0, 1.7f, 0.4f})->AddComponent<engine::MeshRenderer>();
    surface->localBounds = engine::Bounds({0, 0, 0}, {4, 3.4f, 0.2f});
    shield->shieldRenderer = surface;
    // Holds the secured icon but not the alarm icon, which hangs on the shield node itself. Hiding
    // the visuals therefore leaves the alarm icon as it is.
    auto* visuals = Node("Visuals", shieldNode, {0, 0, 0});
    shield->shieldVisualsHolder = visuals;
    auto* icon = Node("SecuredIcon", visuals, {0, 3.0f, 0.3f})->AddComponent<engine::SpriteRenderer>();
    shield->securedIcon = icon;
    auto* alarmIcon = Node("AlarmIcon", shieldNode, {0, 3.0f, 0.3f})->AddComponent<engine::SpriteRenderer>();
    alarmIcon->sprite = ColourSprite("atm/alarm_icon", kAlarmRed);
    shield->alarmTriggeredIcon = alarmIcon;
    // Five pictures fade from blue to grey as the index rises: index 0 is pure blue, 2 is halfway
    // at 2 / 4 = 0.5, and 4 is pure grey. The divisor is the last index, so it has to follow the
    // count.
    for (int level = 0; level < 5; ++level)
        shield->securedIconSprites.push_back(
            ColourSprite("atm/shield_level_" + std::to_string(level),
                         engine::Color::Lerp(kShieldBlue, engine::Color::Gray(), static_cast<float>(level) / 4)));
    // Starts with the bluest picture. The list must be filled by now, since front() on an empty
    // list is undefined.
    icon->sprite = shield->securedIconSprites.front();
    shield->securedIconHitSprite = ColourSprite("atm/shield_hit", engine::Color::White());
    auto* shieldPanel = Box("Shield", display, {1000, 120}, {0, -140});
    // The label is bound to a function instead of being given a text, so it follows the session
    // without the shield object having to update it.
    Bind(*shieldPanel, Label(Box("Level", shieldPanel, {900, 60}, {0, 30}), "Text", "", 40, kShieldBlue), ShieldText);
    shield->cashSecuredText = Label(Box("Secured", shieldPanel, {900, 50}, {0, -30}), "Text", "Cash secured", 36)->gameObject();
    shield->alarmTriggeredText =
        Label(Box("AlarmTriggered", shieldPanel, {900, 50}, {0, -30}), "Text", "Alarm triggered!", 40, kAlarmRed)->gameObject();
    shield->securedEffect = Effect("SecuredEffect", shieldNode);
    shield->defuseEffect = Effect("DefuseEffect", shieldNode);

    auto* lampsPanel = Box("Lamps", display, {1000, 80}, {0, -260});
    for (int i = 0; i < 2; ++i) {
        // The lamps stand at x = -1.2 and 1.2 and at a height of 3.4, just above the body, whose
        // top is at 1.6 + 1.6 = 3.2.
        auto* lampNode = Node("AlarmLamp" + std::to_string(i), go, {i == 0 ? -1.2f : 1.2f, 3.4f, 1.2f});
        auto* lamp = lampNode->AddComponent<ATMAlarmObject>();
        auto* lit = Node("Lit", lampNode, {0, 0, 0});
        lit->AddComponent<engine::SpriteRenderer>()->sprite = ColourSprite("atm/lamp_on", kAlarmRed);
        auto* dark = Node("Dark", lampNode, {0, 0, 0});
        dark->AddComponent<engine::SpriteRenderer>()->sprite = ColourSprite("atm/lamp_off", engine::Color::Gray());
        lamp->onElements.emplace_back(lit);
        lamp->offElements.emplace_back(dark);
        // Both lamps share one line of text, so it belongs to the first lamp alone. As one of that
        // lamp's lit elements it is shown and hidden together with its light.
        if (i == 0)
            lamp->onElements.emplace_back(
                Label(Box("Ringing", lampsPanel, {900, 60}, {0, 0}), "Text", "The alarm is ringing!", 44, kAlarmRed)
                    ->gameObject());
        atm->alarmObjects.emplace_back(lamp);
    }
    atm->attackSuccess = Effect("AttackSuccess", go);
    atm->varnelWidget = BuildVarnelWidget(display);
    return atm;
}

// Ground, and the arena's edges: whatever the die touches there besides the ATM is a miss.
void BuildTerrain(GameObject* holder, ATMObject* atm) {
    // The ground carries no ATMCollider, in contrast to the walls, so touching it is not marked as
    // any part. Its upper face lies at y = 0, from -0.5 plus half the thickness of 1.
    Solid("Ground", holder, {0, -0.5f, 0}, {12, 1, 20});
    // The walls' inner faces are at z = 6 and x = -6 and 6, each half a unit in front of its
    // centre. There is no wall on the near side, where the camera and the die's start are.
    Part(Solid("BackWall", holder, {0, 3, 6.5f}, {12, 6, 1}), ATMCollider::ATMPart::Bounds, atm);
    Part(Solid("LeftWall", holder, {-6.5f, 3, 0}, {1, 6, 20}), ATMCollider::ATMPart::Bounds, atm);
    Part(Solid("RightWall", holder, {6.5f, 3, 0}, {1, 6, 20}), ATMCollider::ATMPart::Bounds, atm);
}

// ---------------------------------------------------------------- UI parts

engine::GameObject* Shown(engine::GameObject* go, bool shown) {
    // Hands the object back, so it can be stored in a field and given its first visibility in one
    // expression.
    go->SetActive(shown);
    return go;
}

}  // namespace

// Makes a new settings object on each call and returns it as const, so the values are fixed once
// they leave here.
std::shared_ptr<const ATMWorldDataSO> AttackWorldSettings() {
    auto settings = std::make_shared<ATMWorldDataSO>();
    WorldPhysicsSettingsData& s = settings->ATMWorldPhysicsSettings;
    s.maxAngularVelocity = 50;
    s.diceMass = 1;
    s.diceDrag = 0.1f;
    s.diceAngularDrag = 0.5f;
    s.diceDynamicFriction = 0.3f;
    s.diceStaticFriction = 0.3f;
    s.diceBounciness = 0.2f;
    s.surfaceDynamicFriction = 0.5f;
    s.surfaceStaticFriction = 0.5f;
    s.surfaceBounciness = 0.1f;
    // The die starts 5 units in front of the ATM's origin. The shield's front face is at z = 0.3,
    // so it has 5.3 units to cover.
    s.startPosition = {0, 1, -5};
    s.startRotation = {0, 0, 0};
    s.startScale = {0.6f, 0.6f, 0.6f};
    // A swipe steers sideways and lifts; forward it always flies hard enough to reach the ATM.
    s.minRandomForceValue = {-3, 2.5f, 8};
    s.maxRandomForceValue = {3, 3, 10};
    // The range is symmetric around zero on each axis, so the die may spin either way and has no
    // preferred direction.
    s.minRandomTorqueValue = {-2, -2, -2};
    s.maxRandomTorqueValue = {2, 2, 2};
    return settings;
}

engine::ObjectTemplate AttackTransitionTemplate() {
    // Runs in two halves. The overlay raises an event to start each half, a timer on the same root
    // waits for kOverlaySeconds, and its callback reports that half as done. Both reports are
    // needed for the passage to move on.
    return {"AttackSceneTransition", [](GameObject& root) {
                Stretch(root);
                // Covers the screen and takes its taps while the passage runs.
                root.AddComponent<engine::Image>()->SetColor({0.02f, 0.02f, 0.05f, 0.95f});
                auto* overlay = root.AddComponent<AttackSceneTransition>();
                Label(Box("Versus", &root, {600, 120}, {0, 0}), "Text", "VS", 96, kButton);
                // Builds one side of the meeting and returns its widget. The lambda refers to the
                // root by reference, which is fine because it is used only during this build.
                auto avatar = [&root](const std::string& name, Vector2 position) {
                    auto* go = Box(name, &root, {400, 500}, position);
                    auto* widget = go->AddComponent<AttackAvatarWidget>();
                    auto* icon = Box("Icon", go, {300, 300}, {0, 80})->AddComponent<engine::Image>();
                    icon->raycastTarget = false;
                    widget->icon = icon;
                    widget->nameText = Label(Box("Name", go, {400, 80}, {0, -140}), "Text", "", 48);
                    return widget;
                };
                overlay->varnelAvatar = avatar("VarnelAvatar", {0, 450});
                overlay->playerAvatar = avatar("PlayerAvatar", {0, -450});
                // The player's side always reads "You", so only the other side's name is left
                // blank here.
                overlay->playerAvatar->nameText->SetText("You");
                auto* clip = root.AddComponent<TimedAnimation>();
                // Weakly held because the report arrives later: if the overlay is destroyed while
                // the timer runs, the callback finds nothing and stops.
                engine::Ref<AttackSceneTransition> self = overlay;
                overlay->onPlayStartAnim.AddListener([clip, self] {
                    clip->Play(kOverlaySeconds, [self] {
                        if (auto* o = self.Get()) o->OnStartAnimDone();
                    });
                });
                // Same timer as for the first half, so the two halves are meant to follow one
                // another and not to overlap.
                overlay->onPlayEndAnim.AddListener([clip, self] {
                    clip->Play(kOverlaySeconds, [self] {
                        if (auto* o = self.Get()) o->OnEndAnimDone();
                    });
                });
            }};
}

engine::ObjectTemplate AttackScreenTemplate() {
    return {"ATMAttackScreen", [](GameObject& root) {
                Stretch(root);
                auto* screen = root.AddComponent<ATMAttackScreen>();
                Label(Box("Title", &root, {1000, 100}, {0, 860}), "Text", "Rob the Varnel's ATM!", 60, kButton);
                auto* counter = Box("ThrowsLeft", &root, {600, 100}, {0, -300});
                auto* canvas = counter->AddComponent<engine::Canvas>();
                // The counter draws in its normal order for now. The canvas is there so the screen
                // can lift the counter above other views by switching the override on.
                canvas->overrideSorting = false;
                screen->rollsCounterCanvasOverrideSorting = canvas;
                screen->rollsCounterHolder = counter;
                Label(Box("Caption", counter, {400, 100}, {-100, 0}), "Text", "Throws left", 44);
                screen->rollsCounter = Label(Box("Count", counter, {200, 100}, {200, 0}), "Text", "", 56, kButton);
                auto* summary = root.AddComponent<LastThrowSummary>();
                // The label reads the summary's current text through the binding, so it goes blank
                // when the summary is cleared and fills again after a throw.
                Bind(root, Label(Box("LastThrow", &root, {1040, 70}, {0, -400}), "Text", "", 38),
                     [summary] { return summary->text; });

                auto* swipe = Box("SwipeArea", &root, {1000, 500}, {0, -650});
                // The faint image marks the area and also gives it a surface that receives
                // touches; without a graphic, the swipe would have nothing to land on.
                swipe->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.08f});
                auto* widget = swipe->AddComponent<EmptyDiceControllerWidget>();
                // Selects the attack's way of handling a swipe in a widget that other uses share,
                // so it has to be set here.
                widget->usageType = EmptyDiceControllerWidget::UsageType::ATMAttack;
                auto* widgetCanvas = swipe->AddComponent<engine::Canvas>();
                widget->canvasOverrideSorting = widgetCanvas;
                Label(swipe, "Text", "Swipe up to throw", 48);
                screen->diceController = widget;

                auto* close = ButtonWithLabel(&root, "Leave", "Leave", {220, 100}, {-400, 860});
                close->AddListener([screen] { screen->OnCloseButton(); });
            }};
}

engine::ObjectTemplate AttackWinScreenTemplate() {
    return {"ATMAttackWinScreen", [](GameObject& root) {
                Stretch(root);
                root.AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
                auto* screen = root.AddComponent<ATMAttackWinScreen>();

                auto* hudObject = GameObject::Create("WinHud", &root);
                Stretch(*hudObject);
                auto* hud = hudObject->AddComponent<HudBase>();
                // The bar is built without any counters of its own. The two added below stand side
                // by side, 175 to the left and right of the centre.
                CurrenciesHud* bar = HudTemplates::BuildCurrencyBar(*hudObject, {});
                auto* cash = HudTemplates::AddCounter<AtmCashCurrencyWidget>(*bar, HudTemplates::LookOf(CurrencyType::ATM_CASH), -175);
                auto* energy =
                    HudTemplates::AddCounter<AtmEnergyCurrencyWidget>(*bar, HudTemplates::LookOf(CurrencyType::ATM_ENERGY), 175);
                // A meter, not a number.
                if (auto* amount = energy->currencyText.Get()) amount->gameObject()->SetActive(false);
                // Hiding the number is not enough. Clearing the reference as well leaves the
                // widget with no text to write to, and the slider added below is all that shows
                // the energy.
                energy->currencyText.Reset();
                auto* meter = Box("Meter", energy->gameObject(), {200, 30}, {40, -20});
                auto* slider = meter->AddComponent<engine::Slider>();
                // The slider is a display here, so the player must not be able to drag it.
                slider->interactable = false;
                energy->progressSlider = slider;
                screen->topBarObject = Shown(cash->gameObject(), false);
                screen->energyWidgetObject = Shown(energy->gameObject(), false);
                hud->currenciesHud = bar;
                screen->hud = hud;

                Label(Box("Title", &root, {1000, 120}, {0, 520}), "Text", "Attack over", 72, kButton);
                // Makes a hidden multiplier badge for a layout and adds its image to the list it
                // is given, so the screen can colour the badges of each layout separately.
                auto multiplierBadge = [](GameObject* parent, std::vector<engine::Ref<engine::Image>>& tinted) {
                    auto* badge = Box("Multiplier", parent, {240, 80}, {0, -160});
                    auto* image = badge->AddComponent<engine::Image>();
                    image->SetColor(kPanel);
                    tinted.emplace_back(image);
                    Localized(Label(badge, "Text", "", 44), "TXT_ROLL_MULTIPLIER_BADGE");
                    badge->SetActive(false);
                    return badge;
                };

                auto* cashLayout = Box("CashLayout", &root, {1000, 600}, {0, 100});
                Label(Box("Caption", cashLayout, {900, 80}, {0, 200}), "Text", "You stole", 52);
                screen->cashAmountText = Label(Box("Amount", cashLayout, {900, 120}, {0, 90}), "Text", "", 96, kButton);
                screen->cashBubbleTextsGreat.emplace_back(
                    Label(Box("Great", cashLayout, {900, 70}, {0, -10}), "Text", "Great heist!", 48)->gameObject());
                // Shares its place with the "Great" line, so only one of the two may be visible at
                // a time. They are kept in separate lists for that choice.
                screen->cashBubbleTextsPerfect.emplace_back(
                    Label(Box("Perfect", cashLayout, {900, 70}, {0, -10}), "Text", "Perfect heist: every cent!", 48)
                        ->gameObject());
                screen->cashEnergyObject =
                    Label(Box("Energy", cashLayout, {900, 60}, {0, -80}), "Text", "and drained the ATM's energy", 40)
                        ->gameObject();
                screen->cashMultiplierObject = multiplierBadge(cashLayout, screen->cashMultiplierColorImages);
                // The three result layouts sit in the same place and are all built hidden. The
                // screen has to show the one that fits the outcome.
                screen->cashLayout = Shown(cashLayout, false);

                auto* energyLayout = Box("EnergyOnlyLayout", &root, {1000, 600}, {0, 100});
                Label(Box("Caption", energyLayout, {900, 160}, {0, 100}), "Text",
                      "You drained the Varnel's energy, but the cash stayed put.", 48);
                screen->energyOnlyMultiplierObject = multiplierBadge(energyLayout, screen->energyOnlyMultiplierColorImages);
                screen->energyOnlyLayout = Shown(energyLayout, false);

                auto* noWinLayout = Box("NoWinLayout", &root, {1000, 600}, {0, 100});
                Label(Box("Caption", noWinLayout, {900, 160}, {0, 100}), "Text", "Nothing taken this time.", 52);
                screen->noWinLayout = Shown(noWinLayout, false);

                // Attached after both badges exist, so one loop serves both. The argument true
                // includes inactive objects in the search, and without it the Localize would not
                // be found because the badges are hidden.
                for (auto* badge : {screen->cashMultiplierObject.Get(), screen->energyOnlyMultiplierObject.Get()})
                    if (auto* localize = badge->GetComponentInChildren<engine::Localize>(true))
                        localize->onLocalize.Add(screen, &ATMAttackWinScreen::OnUpdateMultiplierText);

                ButtonWithLabel(&root, "Collect", "Collect", {420, 130}, {0, -500})->AddListener([screen] {
                    screen->OnCollectButton();
                });
            }};
}

engine::ObjectTemplate SecurityEntryTemplate() {
    return {"ATMSecurityEntry", [](GameObject& root) {
                // A fixed size of 860 by 120 around the centre. The list in the security popup
                // does not resize its children, so this is the size an entry really has there.
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {860, 120}, {0, 0});
                root.AddComponent<engine::Image>()->SetColor(kDark);
                auto* entry = root.AddComponent<ATMSecurityEntry>();
                auto* icon = Box("Picture", &root, {90, 90}, {-370, 0})->AddComponent<engine::Image>();
                icon->raycastTarget = false;
                entry->playerIcon = icon;
                // Kept as a Localize component, so the entry can supply the values for the term
                // instead of writing a finished sentence.
                entry->attackText =
                    Localized(Label(Box("Attack", &root, {460, 60}, {-60, 20}), "Text", "", 36), "TXT_ATM_SECURITY_ATTACK");
                entry->timeText = Label(Box("When", &root, {460, 40}, {-60, -30}), "Text", "", 30);
                auto* revenge = ButtonWithLabel(&root, "Revenge", "Revenge", {220, 90}, {300, 0});
                revenge->AddListener([entry] { entry->OnRevengeButton(); });
                entry->revengeButton = revenge->gameObject();
                // Hidden at first, so an entry offers revenge only after its button has been
                // switched on.
                revenge->gameObject()->SetActive(false);
            }};
}

engine::ObjectTemplate SecurityPopupTemplate() {
    return {"ATMSecurityPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<ATMSecurityPopup>();
                auto* panel = PopupFrame(root, {960, 1400});
                Label(Box("Title", panel, {600, 110}, {-120, 620}), "Text", "ATM security", 64, kButton);
                auto* alarms = HudTemplates::AddCounter<AtmAlarmsCurrencyWidget>(
                    *HudTemplates::BuildCurrencyBar(*Box("Alarms", panel, {960, 150}, {0, 560}), {}), AlarmsLook(), 0);
                // The counter only informs here, so its button is disabled and a tap on it does
                // nothing.
                if (auto* button = alarms->button.Get()) button->interactable = false;
                popup->alarmsWidget = alarms;
                popup->descRevengeAvailableText = Localized(
                    Label(Box("RevengeReady", panel, {900, 70}, {0, 360}), "Text", "", 40), "TXT_ATM_SECURITY_REVENGE_AVAILABLE");
                // In the same place as the text above it, since revenge is either ready or still
                // to come. The popup keeps both so it can show the one that applies.
                popup->descRevengeNotAvailableText = Localized(
                    Label(Box("RevengeLater", panel, {900, 70}, {0, 360}), "Text", "", 40), "TXT_ATM_SECURITY_REVENGE_IN");
                auto* items = Box("Attacks", panel, {900, 900}, {0, -160});
                auto* layout = items->AddComponent<engine::VerticalLayoutGroup>();
                layout->SetSpacing(12);
                // The layout sets positions only and leaves the entries at their own 860 by 120.
                // With a spacing of 12, six entries take 6 * 120 + 5 * 12 = 780 of the 900
                // available, while seven would need 912.
                layout->SetChildControlWidth(false);
                layout->SetChildControlHeight(false);
                layout->SetChildForceExpandWidth(false);
                layout->SetChildForceExpandHeight(false);
                popup->itemsParent = items;
                popup->atmSecurityEntryTemplate = SecurityEntryTemplate();
                // The loader sits on the popup's root and leads to the attack scene with the same
                // transition as the loader inside that scene, so both ways in look alike.
                auto* loader = root.AddComponent<SceneLoaderWithTransition>();
                loader->scene = GlobalEnums::Scenes::ATMAttack;
                loader->transitionTemplate = AttackTransitionTemplate();
                popup->attackSceneLoader = loader;
                ButtonWithLabel(panel, "Close", "Close", {260, 100}, {330, 640})->AddListener([popup] {
                    popup->OnCloseButton();
                });
                root.SetActive(false);
            }};
}

// The usual look of the alarms counter with the icon recoloured to match the lamps. It changes its
// own copy, so other users of LookOf are unaffected.
HudTemplates::CounterLook AlarmsLook() {
    HudTemplates::CounterLook look = HudTemplates::LookOf(CurrencyType::ATM_ALARMS);
    look.iconColor = kAlarmRed;
    return look;
}

void BuildAttackScene() {
    auto* root = GameObject::Create(kSceneName);
    auto* cameraObject = Node("Main Camera", root, {0, 4, -9});
    // The tag is how the engine's main camera is looked up, so without it code asking for the main
    // camera would not find this one.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // Tilts the camera down by 15 degrees. From a height of 4, its centre line meets the ground
    // about 4 / tan(15) = 14.9 units ahead, near z = 5.9, so the ATM and the space before it are
    // in view.
    cameraObject->transform()->SetLocalRotation(engine::Quaternion::Euler({15, 0, 0}));

    // The canvas comes before the ATM, because BuildAtm places its captions and the other player's
    // widget on it.
    auto* display = DisplayCanvas(root);
    auto* manager = Node("ATMAttackMinigameManager", root, {0, 0, 0})->AddComponent<ATMAttackMinigameManager>();
    manager->worldSettings = AttackWorldSettings();
    ATMAttackObject* atm = BuildAtm(root, display);
    manager->atmObject = atm;
    auto* colliders = Node("BoardColliders", root, {0, 0, 0});
    // Needs the finished ATM, as the walls refer back to it. They sit under a holder of their own,
    // so the manager has all of the terrain's colliders in one place.
    BuildTerrain(colliders, atm);
    manager->boardCollidersHolder = colliders;
    auto* background = Node("Background", root, {0, 5, 8})->AddComponent<engine::MeshRenderer>();
    background->localBounds = engine::Bounds({0, 0, 0}, {14, 10, 0.1f});
    manager->backgroundRenderer = background;
    // Covers the same 12 by 20 area as the ground collider, raised by 0.01 so it lies just above
    // the collider's upper face.
    auto* floor = Node("FloorPicture", root, {0, 0.01f, 0})->AddComponent<engine::MeshRenderer>();
    floor->localBounds = engine::Bounds({0, 0, 0}, {12, 0.01f, 20});
    manager->floorRenderer = floor;
    manager->dicesHolder = Node("DicesHolder", root, {0, 0, 0});
    auto* loader = Node("SceneLoader", root, {0, 0, 0})->AddComponent<SceneLoaderWithTransition>();
    // Leads back to this same scene, so the manager can start another attack with the full
    // transition.
    loader->scene = GlobalEnums::Scenes::ATMAttack;
    loader->transitionTemplate = AttackTransitionTemplate();
    manager->sceneLoaderWithTransition = loader;
}

void RegisterAll(engine::App& app) {
    // The scene is registered as a function and built when it is loaded, not now.
    app.RegisterScene(kSceneName, [] { BuildAttackScene(); });
    // The attack die of every world, as the world catalogue names it.
    for (const char* worldId : GameScenes::kWorldSceneIds) {
        // Each world gets its own copy of the common die under its own name, so the dice look and
        // behave alike while code can ask for them by world.
        auto die = DiceTemplates::DieTemplate();
        // Joins the world's id into the path: an id of "x" gives "worlds/x/atm/attack_dice". The
        // name has to match the catalogue's exactly.
        die.name = std::string("worlds/") + worldId + "/atm/attack_dice";
        app.RegisterTemplate(die.name, die);
    }
}

void Configure(UIManager& ui) {
    // Both screens are appended without looking for an existing entry, so call this once per UI
    // manager.
    ui.screensData.push_back({UIScreenId::ATMAttackMinigame, AttackScreenTemplate()});
    ui.screensData.push_back({UIScreenId::ATMAttackWin, AttackWinScreenTemplate()});
    // In place of the stand-in the UI manager's own views carry.
    for (auto& entry : ui.popupsData)
        if (entry.id == UIPopupId::ATMSecurityPopup) {
            // Replacing only the template keeps the entry's id and its place in the list. The
            // return ends the search at the first match and skips the append below.
            entry.popupTemplate = SecurityPopupTemplate();
            return;
        }
    // Reached only when the list had no entry for this popup, so it never creates a second one.
    ui.popupsData.push_back({UIPopupId::ATMSecurityPopup, SecurityPopupTemplate()});
}

}  // namespace AttackTemplates
