/*
 * Fills a two-button popup with the details of a found account and loads its profile picture in
 * the background. SetUI runs the base setup first and then applies the account properties; the
 * picture follows later from a coroutine whose handle is kept in pictureTask_. That handle lets a
 * new SetUI or ClearUI stop a download that is no longer wanted.
 */
#include "game/ui/account_found_popup.h"

#include "engine/core/game_object.h"
#include "engine/net/http_url.h"
#include "game/core/debug_logs.h"
#include "game/core/texture_cache_manager.h"
#include "game/player/player_manager.h"

void AccountFoundPopup::OnEnable() {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("Account Found")}});
}

void AccountFoundPopup::SetUI() {
    GenericTwoButtonPopup::SetUI();
    // The cast gives null for missing properties or another properties type, and the account
    // fields then stay untouched.
    if (auto* properties = dynamic_cast<const AccountFoundPopupProperties*>(popupProperties.get())) {
        if (properties->popupPlayerIcon) {
            // An earlier download must end first, or its picture could land on top of the new
            // account's.
            StopPictureDownload();
            pictureTask_ = StartCoroutine(LoadProfilePicture(*properties->popupPlayerIcon));
        }
        // A missing name keeps the label's earlier text, whereas a missing e-mail hides its label.
        if (properties->popupPlayerName && PlayerName) PlayerName->SetText(*properties->popupPlayerName);
        if (PlayerEmail) {
            if (properties->popupPlayerEmail) PlayerEmail->SetText(*properties->popupPlayerEmail);
            PlayerEmail->gameObject()->SetActive(properties->popupPlayerEmail.has_value());
        }
        if (const auto& socialType = properties->socialType) {
            // A provider other than these three leaves this null, and button 1 keeps its picture.
            std::shared_ptr<engine::Sprite> providerPicture;
            if (*socialType == PlayerManager::SocialType::Facebook) providerPicture = facebookSignIn;
            if (*socialType == PlayerManager::SocialType::Google) providerPicture = googleSignIn;
            if (*socialType == PlayerManager::SocialType::Apple) providerPicture = appleSignIn;
            if (providerPicture && button1)
                if (auto* image = button1->GetComponent<engine::Image>()) image->sprite = providerPicture;
            // Balances are written only when a provider is given; a missing count blanks its
            // label.
            if (RollsValue) RollsValue->SetText(properties->rollsCount.value_or(""));
            if (TokensValue) TokensValue->SetText(properties->tokensCount.value_or(""));
        }
    }
    if (androidDevice && button2) button2->gameObject()->SetActive(false);
}

void AccountFoundPopup::ClearUI() {
    GenericTwoButtonPopup::ClearUI();
    StopPictureDownload();
}

void AccountFoundPopup::StopPictureDownload() {
    if (pictureTask_) StopCoroutine(pictureTask_);
    // Zero means that no download is held.
    pictureTask_ = 0;
}

// The address is taken by value, so the coroutine owns it across its waits whatever happens to the
// properties.
engine::Coroutine AccountFoundPopup::LoadProfilePicture(std::string address) {
    // The address names the player's picture: the log says only that one is loading.
    DebugLogs::Log("LoadProfilePicture");
    auto url = engine::HttpUrl::Parse(address);
    if (!url || url->scheme != "https") {
        DebugLogs::LogWarning("Profile picture not loaded: not an https address");
        co_return;
    }
    if (!TextureCacheManager::Instance()) {
        DebugLogs::LogWarning("Profile picture not loaded: no image cache");
        co_return;
    }
    // A failed download is logged by the cache and leaves the icon as it is.
    if (TextureCacheManager::Instance()->FindTexture(address))
        co_await engine::WaitForEndOfFrame();
    else
        co_await TextureCacheManager::LoadTextureFromServer(address);
    // The cache is looked up again after the wait, and a texture still missing means the download
    // failed.
    auto* cache = TextureCacheManager::Instance();
    auto texture = cache ? cache->FindTexture(address) : nullptr;
    if (texture && PlayerIcon) PlayerIcon->sprite = TextureCacheManager::MakeSprite(texture);
    pictureTask_ = 0;
}
