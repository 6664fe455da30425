#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/ui/hud_base.h"

// The homepage's top bar: the currency bar and the player's avatar, which opens the profile.
class HomepageHud : public HudBase {
public:
    engine::Ref<engine::Image> profileAvatar;

    void OnProfileButton();
    // Shows the picture at that address on the avatar; a failed download keeps the old one.
    void LoadProfilePicture(const std::string& address);

protected:
    void OnEnable() override;
};
