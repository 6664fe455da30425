#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/scene_transition.h"

// One opponent's picture and first name on the attack's overlay.
class AttackAvatarWidget : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;

    // An empty address keeps the picture; only https addresses are fetched.
    void SetIcon(const std::string& iconUrl);
    // An empty name keeps the text; the name goes in as plain text, never as markup.
    void SetName(const std::string& name);
};

// The overlay that covers the passage into the attack: the Varnel against the player.
class AttackSceneTransition : public SceneTransition {
public:
    engine::Ref<AttackAvatarWidget> varnelAvatar;
    engine::Ref<AttackAvatarWidget> playerAvatar;

protected:
    // Fills both avatars each time it shows, in the old scene and again in the attack's.
    void OnEnable() override;
};
