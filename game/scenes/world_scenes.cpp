/*
 * Registers a scene builder for each world id and one for the tourney world. A world is a root
 * holding the board, two scene loaders and the gameplay manager, which is created last because it
 * is handed the board, the loaders and the dice template. The loaders first get a plain overlay
 * from Passage, then each is given its own transition in its place.
 */
#include "game/scenes/world_scenes.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_event.h"
#include "game/board/board.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/scenes/atm_attack_templates.h"
#include "game/scenes/cashout_templates.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/scenes/tourney_templates.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/scene_transition.h"

namespace GameScenes {
namespace {

// The passage's overlay until the minigames bring their own: it has no animation, so its opening
// is over as soon as it starts.
engine::ObjectTemplate PassageOverlayTemplate() {
    return {"PassageOverlay", [](engine::GameObject& root) {
                auto* overlay = root.AddComponent<SceneTransition>();
                engine::Ref<SceneTransition> self = overlay;
                // Start and end each report done from within their own event, so no animation is
                // waited for. The Ref turns the listener into a no-op once the overlay is gone.
                overlay->onPlayStartAnim.AddListener([self] {
                    if (auto* o = self.Get()) o->OnStartAnimDone();
                });
                overlay->onPlayEndAnim.AddListener([self] {
                    if (auto* o = self.Get()) o->OnEndAnimDone();
                });
            }};
}

SceneLoaderWithTransition* Passage(engine::GameObject& parent, const char* name, GlobalEnums::Scenes scene) {
    auto* loader = engine::GameObject::Create(name, &parent)->AddComponent<SceneLoaderWithTransition>();
    loader->scene = scene;
    loader->transitionTemplate = PassageOverlayTemplate();
    return loader;
}

}  // namespace

void BuildWorldScene(const std::string& worldId) {
    auto* root = engine::GameObject::Create(worldId);
    auto* boardRoot = engine::GameObject::Create("Board", root);
    Board* board = BoardTemplates::BuildBoard(*boardRoot);
    auto* cashout = Passage(*root, "CashoutSceneLoader", GlobalEnums::Scenes::ATM);
    auto* attack = Passage(*root, "AttackSceneLoader", GlobalEnums::Scenes::ATMAttack);
    attack->transitionTemplate = AttackTemplates::AttackTransitionTemplate();
    cashout->transitionTemplate = CashoutTemplates::CashoutTransitionTemplate();
    // The session wakes with the build's end, after its scene values are set.
    auto* session = engine::GameObject::Create("GameplayManager", root)->AddComponent<GameplayManager>();
    // These fields must be filled before the session wakes, so new scene values belong here, next
    // to the others.
    session->board = board;
    session->dicesHolder = engine::GameObject::Create("DicesHolder", root);
    session->diceTemplate = DiceTemplates::DieTemplate();
    session->cashoutSceneLoader = cashout;
    session->attackSceneLoader = attack;
}

void BuildTourneyWorldScene() {
    TourneyTemplates::BuildTourneyScene();
}

void RegisterWorldScenes(engine::App& app) {
    // The pointer is captured by value, so each builder keeps its own id after the loop; the id's
    // text is not copied and must outlive the registration.
    for (const char* worldId : kWorldSceneIds) app.RegisterScene(worldId, [worldId] { BuildWorldScene(worldId); });
    app.RegisterScene(kTourneyWorldSceneId, [] { BuildTourneyWorldScene(); });
}

}  // namespace GameScenes
