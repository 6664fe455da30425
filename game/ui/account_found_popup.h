#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/ui/generic_two_button_popup.h"

// What the account-found popup shows of the account that owns a sign-in.
struct AccountFoundPopupProperties : GenericTwoButtonPopupProperties {
    std::optional<std::string> popupPlayerIcon;  // picture address
    std::optional<std::string> popupPlayerName;
    std::optional<std::string> popupPlayerEmail;
    std::optional<std::string> socialType;
    std::optional<std::string> rollsCount;
    std::optional<std::string> tokensCount;
};

// Offers the account the server found for a sign-in: its owner's picture, name, e-mail and balance.
class AccountFoundPopup : public GenericTwoButtonPopup {
public:
    // Button 1's picture for each provider.
    std::shared_ptr<engine::Sprite> facebookSignIn;
    std::shared_ptr<engine::Sprite> googleSignIn;
    std::shared_ptr<engine::Sprite> appleSignIn;
    engine::Image* PlayerIcon = nullptr;
    engine::Text* PlayerName = nullptr;
    engine::Text* PlayerEmail = nullptr;
    engine::Text* RollsValue = nullptr;
    engine::Text* TokensValue = nullptr;
    // The device runs Android, where the second choice is not offered (false on this client).
    bool androidDevice = false;

protected:
    void OnEnable() override;
    void SetUI() override;
    void ClearUI() override;

private:
    // Downloads the picture through the image cache and shows it; https only.
    engine::Coroutine LoadProfilePicture(std::string address);
    void StopPictureDownload();

    uint64_t pictureTask_ = 0;
};
