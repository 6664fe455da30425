#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

class SceneLoaderWithTransition;

// The full-screen overlay of a scene passage. Its opening and closing animations are started by the
// two event lists and call OnStartAnimDone and OnEndAnimDone when they reach their last frame.
class SceneTransition : public engine::Component {
public:
    engine::UIEvent<> onPlayStartAnim;
    engine::UIEvent<> onPlayEndAnim;
    engine::Ref<SceneLoaderWithTransition> sceneLoader;

    void PlayStartAnim() { onPlayStartAnim.Invoke(); }
    void PlayEndAnim() { onPlayEndAnim.Invoke(); }
    void OnStartAnimDone();
    void OnEndAnimDone();
};
