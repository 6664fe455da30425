#pragma once
#include <cstdint>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

// Who the player is: the linked account's name, e-mail and picture, or an offer to link one; the
// way to the order history, the settings and the game's social pages.
class ProfileScreen : public UIScreen {
public:
    // Set with the screen.
    engine::Ref<engine::Image> playerAvatar;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerEmailText;
    engine::Ref<engine::GameObject> notConnectedPanel;
    engine::Ref<engine::GameObject> connectedPanel;
    engine::Ref<engine::GameObject> orderHistoryButton;

    void UpdatePlayerInfo();
    void UpdateUI() { UpdatePlayerInfo(); }
    // Game data arrived while shown (after a link, say).
    void StatusChangedUpdate() { UpdatePlayerInfo(); }
    // Puts the picture at the address on the avatar; a picture that cannot be had leaves it as it was.
    engine::Coroutine LoadProfilePicture(std::string address);

    void OnConnectAccount();
    void OnOrderHistory();
    void OnSettings();
    void OnClose();
    void OnFacebookPage();
    void OnInstagramPage();
    void OnTwitterPage();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t pictureTask_ = 0;
    bool subscribed_ = false;
};
