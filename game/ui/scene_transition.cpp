/*
 * Passes the end of each overlay animation on to its scene loader.
 */
#include "game/ui/scene_transition.h"

#include "game/ui/scene_loader_with_transition.h"

void SceneTransition::OnStartAnimDone() {
    if (auto* loader = sceneLoader.Get()) loader->OnStartAnimDone();
}

void SceneTransition::OnEndAnimDone() {
    if (auto* loader = sceneLoader.Get()) loader->OnEndAnimDone();
}
