/*
 * Fills the profile page from the player manager's current data and sends its buttons on to other
 * screens or web pages. Showing the screen refreshes it and subscribes to the game data event,
 * whose handler runs the same refresh, so a link made while the page is open appears without
 * reopening it. A refresh that finds a player also restarts the picture load, which goes through
 * the shared texture cache.
 */
#include "game/ui/profile_screen.h"

#include "game/core/debug_logs.h"
#include "game/core/platform_utils.h"
#include "game/core/texture_cache_manager.h"
#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"
#include "game/ui/web_links.h"

namespace {

void Track(const std::string& event, PropertyTable properties) {
    if (auto* player = PlayerManager::Instance()) player->TrackEvent(event, std::move(properties));
}

// The three social buttons end here; the option name serves only the tracking, while the network
// and the installed flag choose the address.
void OpenSocialPage(WebLinks::Social network, bool appInstalled, const char* optionName) {
    WebLinks::Open(WebLinks::SocialPage(network, appInstalled));
    Track("Clicked Settings Option", {{"Settings Option", std::string(optionName)}});
}

}  // namespace

void ProfileScreen::OnEnable() {
    UpdatePlayerInfo();
    Track("Viewed Page", {{"Page Name", std::string("Profile")}});
    if (auto* player = PlayerManager::Instance()) {
        player->OnGetGameDataComplete.Add(this, &ProfileScreen::StatusChangedUpdate);
        // Records that the handler was really added, so OnDisable does not remove one from a
        // manager that appeared only after the screen was shown.
        subscribed_ = true;
    }
    if (auto* button = orderHistoryButton.Get()) button->SetActive(RemoteConfig::IsRewardsSectionAvailable());
}

void ProfileScreen::OnDisable() {
    if (auto* player = PlayerManager::Instance(); player && subscribed_)
        player->OnGetGameDataComplete.Remove(this, &ProfileScreen::StatusChangedUpdate);
    subscribed_ = false;
    pictureTask_ = 0;  // the screen's tasks end with it
}

void ProfileScreen::UpdatePlayerInfo() {
    auto* player = PlayerManager::Instance();
    // An empty social id means no linked account. Without a player manager the offer to link shows
    // as well, and the texts and picture stay as they were.
    const bool linked = player && !player->GetSocialId().empty();
    if (auto* panel = connectedPanel.Get()) panel->SetActive(linked);
    if (auto* panel = notConnectedPanel.Get()) panel->SetActive(!linked);
    if (!player) return;
    const auto& credentials = player->playerCredentials;
    // The provider's texts, shown in rich text.
    if (linked)
        if (auto* email = playerEmailText.Get()) email->SetText(TextPlaceholders::EscapeRichText(credentials.playerEmail));
    // Set for unlinked players too; two empty names leave a single space.
    if (auto* name = playerNameText.Get())
        name->SetText(TextPlaceholders::EscapeRichText(credentials.playerFirstName + " " + credentials.playerLastName));
    // Two loads running at once could finish in either order and leave the older picture on the
    // avatar, so the earlier one is stopped first. A missing path becomes an empty address, for
    // which the new load ends at once.
    if (pictureTask_) StopCoroutine(pictureTask_);
    pictureTask_ = StartCoroutine(LoadProfilePicture(player->playerLocalData.profilePicturePath.value_or("")));
}

engine::Coroutine ProfileScreen::LoadProfilePicture(std::string address) {
    if (!playerAvatar || address.empty()) co_return;
    // The address names the player's picture: the log never shows it.
    auto* cache = TextureCacheManager::Instance();
    if (!cache) {
        DebugLogs::LogWarning("Profile picture not loaded: no image cache");
        co_return;
    }
    // Downloads only on a cache miss. The outcome is not read here: the second lookup below finds
    // the texture or shows that the download failed.
    if (!cache->FindTexture(address)) co_await TextureCacheManager::LoadTextureFromServer(address);
    co_await engine::WaitForEndOfFrame();
    // The manager may have gone during the waits, so it is fetched again rather than reusing the
    // earlier pointer; the avatar is checked again below for the same reason.
    cache = TextureCacheManager::Instance();
    auto texture = cache ? cache->FindTexture(address) : nullptr;
    if (!texture) {
        DebugLogs::LogWarning("Profile picture not loaded");
        co_return;
    }
    if (auto* avatar = playerAvatar.Get()) avatar->sprite = TextureCacheManager::MakeSprite(texture);
}

void ProfileScreen::OnConnectAccount() {
    // Nothing is refreshed here; the page changes when the game data event reports the new state.
    if (auto* player = PlayerManager::Instance()) player->LinkSocialAccount();
    Track("Clicked More Rolls Option", {{"Type", std::string("Connect Account")}, {"Source", std::string("Profile")}});
}

void ProfileScreen::OnOrderHistory() {
    // The button's visibility was decided when the screen was shown, so the setting is checked
    // again at the press.
    if (!RemoteConfig::IsRewardsSectionAvailable()) return;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::OrderHistory, true, false);
    Track("Viewed Page", {{"Page Name", std::string("Order History")}, {"Source", std::string("Profile")}});
}

void ProfileScreen::OnSettings() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::Settings, true, false);
}

void ProfileScreen::OnClose() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::MainMenu, false, false);
}

void ProfileScreen::OnFacebookPage() {
    OpenSocialPage(WebLinks::Social::Facebook, PlatformUtils::IsFacebookAppInstalled(), "Facebook");
}

void ProfileScreen::OnInstagramPage() {
    OpenSocialPage(WebLinks::Social::Instagram, PlatformUtils::IsInstagramAppInstalled(), "Instagram");
}

void ProfileScreen::OnTwitterPage() {
    OpenSocialPage(WebLinks::Social::Twitter, PlatformUtils::IsTwitterAppInstalled(), "Twitter");
}
