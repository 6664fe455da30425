/*
 * Carries the player from one scene to another under an overlay. StartTransition shows the overlay
 * and starts a coroutine that waits for startAnimDone, which the overlay sets through
 * OnStartAnimDone, and then loads the scene. EndTransition plays the closing, and OnEndAnimDone
 * hides the overlay.
 */
#include "game/ui/scene_loader_with_transition.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/core/debug_logs.h"
#include "game/ui/scene_transition.h"
#include "game/ui/ui_manager.h"

void SceneLoaderWithTransition::CreateTransition() {
    // Both StartTransition and EndTransition call this, so an overlay that already exists is kept
    // and reused.
    if (transition || !transitionTemplate) return;
    auto* ui = UIManager::Instance();
    auto* canvas = ui ? ui->uiCanvas() : nullptr;
    if (!canvas) return;
    auto* overlay = engine::Instantiate(transitionTemplate, canvas);
    if (auto* made = overlay->GetComponent<SceneTransition>()) {
        // Through this reference the overlay reports the end of its animations; the waiting
        // coroutine depends on it.
        made->sceneLoader = this;
        transition = made;
    }
}

bool SceneLoaderWithTransition::CanLoadScene() const {
    return engine::SceneManager::HasScene(std::string(GlobalEnums::SceneName(scene)));
}

bool SceneLoaderWithTransition::StartTransition() {
    if (!CanLoadScene()) {
        DebugLogs::LogError("[SceneLoaderWithTransition] scene \"" + std::string(GlobalEnums::SceneName(scene)) +
                            "\" cannot be loaded: the passage is skipped");
        return false;
    }
    CreateTransition();
    if (auto* overlay = transition.Get()) {
        overlay->gameObject()->SetActive(true);
        overlay->gameObject()->SetAsLastSibling();
        overlay->PlayStartAnim();
    }
    StartCoroutine(LoadSceneWhenOpened());
    return true;
}

engine::Coroutine SceneLoaderWithTransition::LoadSceneWhenOpened() {
    // Never in the frame of the start, even when the opening reports its end at once.
    co_await engine::NextFrame();
    while (!startAnimDone) co_await engine::NextFrame();
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(scene)));
}

void SceneLoaderWithTransition::EndTransition() {
    CreateTransition();
    if (auto* overlay = transition.Get()) {
        // OnEndAnimDone leaves the overlay inactive, so a reused one must be switched on before
        // its animation starts.
        overlay->gameObject()->SetActive(true);
        overlay->gameObject()->SetAsLastSibling();
        overlay->PlayEndAnim();
    }
}

void SceneLoaderWithTransition::OnEndAnimDone() {
    endAnimDone = true;
    if (auto* overlay = transition.Get()) overlay->gameObject()->SetActive(false);
}
