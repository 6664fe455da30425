#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/core/global_enums.h"

class SceneTransition;

// One scene passage covered by an overlay: the overlay's opening animation plays over the old scene,
// the new scene loads once it has finished, and the new scene's loader plays the closing animation.
class SceneLoaderWithTransition : public engine::Component {
public:
    engine::ObjectTemplate transitionTemplate;
    // The scene to load; its name is the value's name.
    GlobalEnums::Scenes scene = GlobalEnums::Scenes::None;
    engine::Ref<SceneTransition> transition;
    bool startAnimDone = false;
    bool endAnimDone = false;

    // Shows the overlay, plays its opening, and loads the scene when the opening has ended. A scene
    // that cannot be loaded is refused before anything shows: false, logged, the player stays.
    bool StartTransition();
    // The configured scene is one the app can load.
    bool CanLoadScene() const;
    // Shows the overlay and plays its closing; the overlay hides when the closing has ended.
    void EndTransition();
    void OnStartAnimDone() { startAnimDone = true; }
    void OnEndAnimDone();

private:
    // Made under the UI canvas, once.
    void CreateTransition();
    engine::Coroutine LoadSceneWhenOpened();
};
