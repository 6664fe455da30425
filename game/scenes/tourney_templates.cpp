/*
 * Builds the cash tourney's world scene and its gameplay screen out of boxes, labels and
 * components, and registers the die under the address kDieAddress. The scene builder makes the
 * board first, then hands it to the session together with a dice holder and the world's record.
 * The screen template wires the roll button, score, timer and a hidden exit, and carries the crown
 * flight as a nested template. On the roll button, the release of a touch starts a short timed
 * wait whose end is reported back to the button.
 */
#include "game/scenes/tourney_templates.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/caption.h"
#include "engine/ui/image.h"
#include "game/board/board.h"
#include "game/competitions/gameplay_tourney_screen.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/competitions/tourney_roll_button.h"
#include "game/core/local_data_manager.h"
#include "game/gameplay/roll_button_input_handler.h"
#include "game/player/player_manager.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/scenes/view_blocks.h"
#include "game/scenes/world_scenes.h"
#include "game/ui/effects/floating_object.h"
#include "game/ui/ui_manager.h"

namespace TourneyTemplates {

namespace {

using namespace GameScenes::Views;
using engine::GameObject;

// The die's address in the tourney world's record.
constexpr const char* kDieAddress = "worlds/world_tourney/dice";
constexpr float kPressSeconds = 0.3f;  // length of the stand-in press animation

// The tourney world's record, as the built-in data ships it.
std::shared_ptr<const WorldDataSO> TourneyWorldSettings() {
    // Gives null when the data manager, its catalog or a matching record is absent, so
    // BuildTourneyScene can hand the session a null worldSettings.
    const LocalDataManager* local = LocalDataManager::Instance();
    if (!local || !local->worldsCatalogDataSO) return nullptr;
    // Entries may be null or lack worldData, so both are tested before the id is compared; the
    // first match wins.
    for (const auto& so : local->worldsCatalogDataSO->worlds)
        if (so && so->worldData && so->worldData->worldId == GameScenes::kTourneyWorldSceneId) return so;
    return nullptr;
}

// The press animation: a press lets the finger drag at once, the release of a started press
// plays the animation, whose end tells the button.
class TourneyRollButtonPressEffect : public engine::Component {
public:
    // Looked up through Get() at each use, because the button may be gone by the time a listener
    // or the delayed step runs.
    engine::Ref<TourneyRollButton> button;

    void Bind(TourneyRollButton* b) {
        button = b;
        // A touch arms the press: pressStarted is what the release listener looks for, and
        // dragAllowed is set here, before any wait.
        b->OnTouchStart.AddListener([this] {
            if (auto* pressed = button.Get()) {
                pressed->pressStarted = true;
                pressed->dragAllowed = true;
            }
        });
        // A release that finds pressStarted cleared starts no coroutine, so it never leads to
        // OnInputAnimsDone from here.
        b->OnTouchEnd.AddListener([this] {
            if (auto* released = button.Get(); released && released->pressStarted) StartCoroutine(Play());
        });
    }

private:
    // A release at 2.0 s reaches OnInputAnimsDone at about 2.3 s. The button is looked up again
    // after the wait, since it may have been destroyed meanwhile.
    engine::Coroutine Play() {
        co_await engine::WaitForSeconds(kPressSeconds);
        if (auto* b = button.Get()) b->OnInputAnimsDone();
    }
};

// Assembles the button from the parts its component refers to: the outer box as background, a
// handle with its picture, a mask and an input area. The component is added before them because
// each part is stored in it as soon as it is made.
TourneyRollButton* BuildRollButton(GameObject* parent) {
    auto* go = Box("TourneyRollButton", parent, {300, 300}, {0, -600});
    auto* button = go->AddComponent<TourneyRollButton>();
    button->background = engine::RectTransform::Of(go->transform());
    auto* holder = Box("Handle", go, {120, 120}, {0, 0});
    button->handleHolder = engine::RectTransform::Of(holder->transform());
    auto* image = Box("HandleImage", holder, {120, 120}, {0, 0});
    auto* picture = image->AddComponent<engine::Image>();
    picture->SetColor(kButton);
    // The handle's picture must not catch touches meant for the input area.
    picture->raycastTarget = false;
    button->handleImage = engine::RectTransform::Of(image->transform());
    button->handleMask = engine::RectTransform::Of(Box("HandleMask", go, {30, 0}, {0, 0})->transform());

    auto* inputs = GameObject::Create("Inputs", go);
    Stretch(*inputs);
    button->inputHandlersHolder = inputs;
    auto* roll = Box("Roll", inputs, {300, 300}, {0, 0});
    auto* tint = roll->AddComponent<engine::Image>();
    tint->SetColor({1, 1, 1, 0.15f});
    button->multiplierColorImages.push_back(tint);
    // The handler sits on a child object, so it has to be told which button it serves.
    roll->AddComponent<RollButtonInputHandler>()->rollButton = button;
    Label(roll, "Text", "Roll", 52);
    button->rollInputHandler = roll;

    // The effect lives on the button's own object, so its listeners and its coroutine share the
    // button's lifetime.
    go->AddComponent<TourneyRollButtonPressEffect>()->Bind(button);
    return button;
}

}  // namespace

engine::ObjectTemplate TourneyCrownFlightTemplate() {
    return {"TourneyCrownFlight", [](GameObject& root) {
                root.AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
                root.AddComponent<engine::Caption>()->Set("Crowns flying to the score");
                auto* effect = root.AddComponent<CrownFloatingObjectsEffect>();
                auto* crown = Box("Crown", &root, {80, 80}, {0, 0});
                auto* picture = crown->AddComponent<engine::Image>();
                picture->SetColor(kButton);
                // Crowns travel across the screen and must not swallow taps on their way.
                picture->raycastTarget = false;
                effect->floatingObject = crown->AddComponent<FloatingObject>();
                effect->floatingObject->moveSpeed = 1500;
                effect->amountText = Label(Box("Amount", &root, {200, 60}, {0, 70}), "Text", "", 40, kButton);
                // A hit, a destruction, a double, (unused), from the left of the board.
                effect->spawnEvents.resize(5);
                root.AddComponent<engine::Animator>();
            }};
}

engine::ObjectTemplate GameplayTourneyScreenTemplate() {
    return {"GameplayTourneyScreen", [](GameObject& root) {
                Stretch(root);
                auto* screen = root.AddComponent<GameplayTourneyScreen>();
                Label(Box("Title", &root, {1000, 90}, {0, 820}), "Text", "Varnel's Cash tourney", 52, kButton);
                Label(Box("TimerCaption", &root, {300, 50}, {-250, 720}), "Text", "Time left", 34);
                screen->timerText = Label(Box("Timer", &root, {300, 80}, {-250, 650}), "Text", "", 56);
                auto* score = Box("Score", &root, {300, 130}, {250, 680});
                Label(Box("ScoreCaption", score, {300, 50}, {0, 40}), "Text", "Score", 34);
                screen->scoreText = Label(Box("Value", score, {300, 80}, {0, -30}), "Text", "0", 56, kButton);
                screen->scoreTransform = engine::RectTransform::Of(score->transform());
                // This stores the template only; no crown object is made while the screen is being
                // built.
                screen->crownFloatingObjectsEffectTemplate = TourneyCrownFlightTemplate();
                screen->rollButton = BuildRollButton(&root);
                auto* exit = Box("Exit", &root, {200, 100}, {-420, 820});
                exit->AddComponent<engine::Image>()->SetColor(kPanel);
                auto* exitButton = exit->AddComponent<engine::Button>();
                exitButton->AddListener([screen] { screen->OnExitButton(); });
                Label(exit, "Text", "End", 40);
                // The exit begins hidden with its listener already attached. The screen keeps the
                // whole object, not just the button, so showing it brings back picture and label
                // together.
                exit->SetActive(false);
                screen->exitButton = exit;
            }};
}

void BuildTourneyScene() {
    // The root carries the same id that TourneyWorldSettings compares with each record's worldId.
    auto* root = GameObject::Create(GameScenes::kTourneyWorldSceneId);
    auto* boardRoot = GameObject::Create("Board", root);
    Board* board = BoardTemplates::BuildBoard(*boardRoot);
    board->gameplayType = GlobalEnums::GameplayType::Tourney;
    // The session wakes with the build's end, after its scene values are set.
    auto* session = GameObject::Create("TourneyMinigameManager", root)->AddComponent<TourneyMinigameManager>();
    session->board = board;
    session->dicesHolder = GameObject::Create("DicesHolder", root);
    session->worldSettings = TourneyWorldSettings();
}

void RegisterAll(engine::App& app) {
    auto die = DiceTemplates::DieTemplate();
    // The template is renamed before it is registered, so its own name and the address it is
    // registered under agree.
    die.name = kDieAddress;
    app.RegisterTemplate(die.name, die);
}

void Configure(UIManager& ui) {
    // Appends without looking for an existing entry, so a second call on the same manager would
    // list the screen twice.
    ui.screensData.push_back({GlobalEnums::UIScreenId::GameplayTourney, GameplayTourneyScreenTemplate()});
}

}  // namespace TourneyTemplates
