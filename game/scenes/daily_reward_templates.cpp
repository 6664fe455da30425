/*
 * Builds the daily-reward box game in code. The template functions each return a name with a
 * builder that fills the root it is given, so their objects come into being when a template is
 * instantiated. BuildDailyRewardScene lays out the board and stores its holders, spot and
 * templates in DailyRewardManager, and BoxText later reads that manager to fill a label on the
 * screen. RegisterAll gives the app the scene, the die and the box models; Configure gives the UI
 * manager the screen and the popup.
 */
#include "game/scenes/daily_reward_templates.h"

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "game/board/stop_effect.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/daily_reward_manager.h"
#include "game/minigames/daily_reward_screen.h"
#include "game/player/player_manager.h"
#include "game/scenes/dice_templates.h"
#include "game/scenes/hud_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/hud_base.h"
#include "game/ui/ui_manager.h"

namespace DailyRewardTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;
using engine::Vector3;
using CurrencyType = GlobalEnums::CurrencyType;

// The streak row is laid out for this count: another number needs a new start and step for the
// markers.
constexpr int kStreakMarkers = 7;
// The boxes of the built-in daily-reward data.
constexpr const char* kBoxModels[] = {"daily_reward/models/box_wood", "daily_reward/models/box_silver",
                                      "daily_reward/models/box_gold"};

// The position is local to the parent, so moving a holder carries its nodes along.
GameObject* Node(const std::string& name, GameObject* parent, Vector3 position) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// Position is the centre of the block, not its foot. Each block gets a physics material of its
// own, so a change of friction or bounce on one does not reach the others.
engine::BoxCollider* Solid(const std::string& name, GameObject* parent, Vector3 position, Vector3 size) {
    auto* box = Node(name, parent, position)->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>());
    return box;
}

// A one-shot burst that stays still until it is played: it neither starts by itself nor loops.
engine::ParticleSystem* Effect(const std::string& name, GameObject* parent) {
    auto* particles = GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.duration = 0.5f;
    particles->main.startLifetime = 0.5f;
    return particles;
}

// The box's state as the terminal shows it.
std::string BoxText() {
    // The label belongs to the screen and the box to the scene, so the manager, the box or its
    // data may be absent when the text is asked for. Each of these cases gives an empty text.
    auto* manager = DailyRewardManager::Instance();
    DailyRewardBoxObject* box = manager ? manager->currentBoxObject.Get() : nullptr;
    if (!box || !box->objectData) return "";
    // The index counts from 0, so index 0 reads "Box 1". A broken box returns here and shows no
    // counters.
    if (box->destroyed) return "Box " + std::to_string(manager->currentBoxIndex + 1) + ": broken!";
    // Damage is shown against maxStrength - 1: with a maxStrength of 4 and 2 damage the text reads
    // "damage 2/3". Hits are shown against the full maxHitCount.
    return "Box " + std::to_string(manager->currentBoxIndex + 1) + ": damage " + std::to_string(box->currentDamage) +
           "/" + std::to_string(box->objectData->maxStrength - 1) + ", hits " + std::to_string(box->currentHitCount) +
           "/" + std::to_string(box->objectData->maxHitCount);
}

}  // namespace

// The box carries both a sprite and an empty holder for a 3D model at the same origin; no picture
// or model is chosen here.
engine::ObjectTemplate BoxObjectTemplate() {
    return {"DailyRewardBox", [](GameObject& root) {
                auto* box = root.AddComponent<DailyRewardBoxObject>();
                box->spriteRenderer = Node("Picture", &root, {0, 0, 0})->AddComponent<engine::SpriteRenderer>();
                box->asset3DHolder = Node("Model", &root, {0, 0, 0});
                auto* effect = Effect("DestroyEffect", &root);
                // The object starts inactive and its particles do not play on awake, so activating
                // it is not enough to start the burst.
                effect->gameObject()->SetActive(false);
                box->destroyEffect = effect;
            }};
}

// The screen has two layers side by side under the root, the main layout and the collect layer, so
// that one can be hidden without the other.
engine::ObjectTemplate DailyRewardScreenTemplate() {
    return {"DailyRewardScreen", [](GameObject& root) {
                Stretch(root);
                auto* screen = root.AddComponent<DailyRewardScreen>();
                auto* hudObject = GameObject::Create("DailyRewardHud", &root);
                Stretch(*hudObject);
                auto* hud = hudObject->AddComponent<HudBase>();
                hud->currenciesHud = HudTemplates::BuildCurrencyBar(*hudObject, {CurrencyType::ROLLS});
                screen->hud = hud;

                auto* main = Box("Main", &root, {1080, 1500}, {0, 0});
                screen->mainLayout = main;
                Label(Box("Title", main, {1000, 100}, {0, 650}), "Text", "Daily free rolls", 64, kButton);
                auto* days = Box("Streak", main, {1000, 90}, {0, 540});
                for (int i = 0; i < kStreakMarkers; ++i) {
                    // Steps of 140 from -420 centre the row: the fourth marker lands at 0 and the
                    // seventh at 420.
                    auto* marker = Box("Day" + std::to_string(i + 1), days, {120, 80}, {-420.0f + 140.0f * static_cast<float>(i), 0});
                    Label(marker, "Text", "Day " + std::to_string(i + 1), 30);
                    // Markers start hidden and are stored in day order, so activeDays[0] is "Day
                    // 1".
                    marker->SetActive(false);
                    screen->activeDays.emplace_back(marker);
                }
                auto* boxState = Box("BoxState", main, {1000, 70}, {0, 420});
                // The function itself is bound, not its result, because there need be no box yet
                // when the screen is built.
                Bind(*boxState, Label(boxState, "Text", "", 40), BoxText);
                screen->tapText = Label(Box("Tap", main, {1000, 80}, {0, -300}), "Text", "Break the box for free rolls!", 44);
                auto* swipe = Box("SwipeArea", main, {1000, 500}, {0, -600});
                swipe->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.08f});
                auto* widget = swipe->AddComponent<EmptyDiceControllerWidget>();
                widget->usageType = EmptyDiceControllerWidget::UsageType::DailyReward;
                Label(swipe, "Text", "Swipe up (or tap) to throw", 44);
                screen->diceController = widget;
                screen->revealsDoneText =
                    Label(Box("Done", main, {1000, 100}, {0, 0}), "Text", "That's all for today. Come back tomorrow!", 48, kButton);

                auto* collect = Box("Collect", &root, {1000, 600}, {0, 0});
                screen->collectRewardsLayer = collect;
                auto* reward = Box("Reward", collect, {800, 300}, {0, 0});
                screen->rewardLayer = reward;
                screen->collectRewardsRollsImage = Box("RollsIcon", reward, {160, 160}, {0, 80});
                auto* amount = Label(Box("Amount", reward, {700, 100}, {0, -80}), "Text", "", 64, kButton);
                // Localize sits on the label's own object. The screen's handler is hooked to its
                // event, so the amount text involves both the term and the screen.
                auto* localize = amount->gameObject()->AddComponent<engine::Localize>();
                localize->SetTerm("TXT_DAILY_REWARD_ROLLS");
                localize->onLocalize.Add(screen, &DailyRewardScreen::OnUpdateCollectRewardsRollsText);
                screen->collectRewardsRollsText = localize;
                collect->SetActive(false);

                // Parented to the root, so hiding either layer leaves it in place. The captured
                // screen pointer belongs to the same object tree as the button.
                ButtonWithLabel(&root, "Close", "Close", {220, 100}, {-400, 860})->AddListener([screen] {
                    screen->OnCloseButton();
                });
            }};
}

engine::ObjectTemplate WatchAnotherAdPopupTemplate() {
    return {"DailyRewardWatchAnotherAdPopup", [](GameObject& root) {
                auto* popup = root.AddComponent<DailyRewardWatchAnotherAdPopup>();
                auto* frame = PopupFrame(root, {900, 700});
                Label(Box("Title", frame, {800, 110}, {0, 250}), "Text", "Another box?", 60, kButton);
                // Both hints occupy the same spot and are active as built, so their texts overlap
                // until one is hidden. The popup keeps the label objects, which lets it switch a
                // whole hint on or off.
                popup->secondAdImage = Label(Box("Second", frame, {800, 120}, {0, 80}), "Text",
                                             "Watch a video for a second box.", 40)->gameObject();
                popup->thirdAdImage = Label(Box("Third", frame, {800, 120}, {0, 80}), "Text",
                                            "Watch a video for one more box.", 40)->gameObject();
                ButtonWithLabel(frame, "Accept", "Watch", {340, 110}, {-190, -230})->AddListener([popup] {
                    popup->OnAcceptAdButton();
                });
                ButtonWithLabel(frame, "Deny", "No thanks", {340, 110}, {190, -230})->AddListener([popup] {
                    popup->OnDenyAdButton();
                });
                root.SetActive(false);
            }};
}

// Everything hangs under one root named after the scene.
void BuildDailyRewardScene() {
    auto* root = GameObject::Create(kSceneName);
    auto* cameraObject = Node("Main Camera", root, {0, 5, -10});
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // Pitched down 20 degrees from height 5, the middle of the view meets the ground about 13.7
    // ahead (5 / tan 20), near z = 3.7, beyond the box spot at z = -3.
    cameraObject->transform()->SetLocalRotation(engine::Quaternion::Euler({20, 0, 0}));

    // The manager is added before its fields are filled, so code that runs during AddComponent
    // finds them unset.
    auto* manager = Node("DailyRewardManager", root, {0, 0, 0})->AddComponent<DailyRewardManager>();
    manager->backgroundRenderer = Node("Background", root, {0, 5, 8})->AddComponent<engine::SpriteRenderer>();
    auto* colliders = Node("BoardColliders", root, {0, 0, 0});
    // The blocks fit together: the ground is 1 thick and centred at -0.5, so its top is y = 0, and
    // the side walls, 1 thick at x = -6.5 and 6.5, have their inner faces on its edges at -6 and
    // 6. The side towards the camera has no wall.
    Solid("Ground", colliders, {0, -0.5f, 0}, {12, 1, 20});
    Solid("LeftWall", colliders, {-6.5f, 3, 0}, {1, 6, 20});
    Solid("RightWall", colliders, {6.5f, 3, 0}, {1, 6, 20});
    // A die that flies past the box stops dead at the back and is set up again.
    Solid("BackWall", colliders, {0, 3, 6.5f}, {12, 6, 1})->gameObject()->AddComponent<StopEffect>();
    manager->boardCollidersHolder = colliders;
    manager->boxObjectHolder = Node("BoxHolder", root, {0, 0, 0});
    // Within a throw of the die, whose data gives it a heavy body and a short flight.
    manager->boxObjectPosition = Node("BoxSpot", root, {0, 0, -3});
    manager->boxObjectTemplate = BoxObjectTemplate();
    // Set up by hand rather than with Effect, which would put the particles on a child instead of
    // on the template's root.
    manager->diceCollisionEffectTemplate = {"BoxHitEffect", [](GameObject& effectRoot) {
                                                auto* particles = effectRoot.AddComponent<engine::ParticleSystem>();
                                                particles->main.playOnAwake = false;
                                                particles->main.loop = false;
                                                particles->main.duration = 0.4f;
                                            }};
    manager->boardEffectsHolder = Node("Effects", root, {0, 0, 0});
    manager->dicesHolder = Node("DicesHolder", root, {0, 0, 0});
}

void RegisterAll(engine::App& app) {
    app.RegisterScene(kSceneName, [] { BuildDailyRewardScene(); });
    // A renamed copy of the common die, registered under this game's own address. Objects made
    // from it are still called "Dice", because the builder sets the root's name itself.
    auto die = DiceTemplates::DieTemplate();
    die.name = "daily_reward/dice";
    app.RegisterTemplate(die.name, die);
    for (const char* address : kBoxModels)
        app.RegisterTemplate(address, {address, [](GameObject& model) {
                                           // Size 2 with the centre raised by 1 spans y = 0 to 2,
                                           // so the model's origin is at its foot and it stands on
                                           // the ground when placed at height 0.
                                           auto* box = model.AddComponent<engine::BoxCollider>();
                                           box->SetSize({2, 2, 2});
                                           box->SetCenter({0, 1, 0});
                                       }});
}

// Entries are appended without a check for duplicates, so call it once per UI manager.
void Configure(UIManager& ui) {
    ui.screensData.push_back({GlobalEnums::UIScreenId::DailyReward, DailyRewardScreenTemplate()});
    ui.popupsData.push_back({GlobalEnums::UIPopupId::DailyRewardWatchAnotherAdPopup, WatchAnotherAdPopupTemplate()});
}

}  // namespace DailyRewardTemplates
