/*
 * Opens the offer wall from a floating button and reports the click with the screen it came from.
 * While enabled, the button listens for inventory updates, and the first one that finds a positive
 * roll balance deactivates its parent. Nothing here activates that parent again.
 */
#include "game/store/get_rolls_floating_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/player/player_manager.h"
#include "game/services/fyber_offer_wall_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/ui/ui_manager.h"

void GetRollsFloatingButton::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnUpdatePlayerInventory.Add(this, &GetRollsFloatingButton::OnUpdatePlayerInventory);
        subscribedPlayer_ = player;
    }
}

void GetRollsFloatingButton::OnDisable() {
    // Unsubscribes from the player remembered by OnEnable, which need not be the current instance.
    // The Ref is typed as a plain Component, hence the cast.
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get()))
        player->OnUpdatePlayerInventory.Remove(this, &GetRollsFloatingButton::OnUpdatePlayerInventory);
    subscribedPlayer_ = nullptr;
}

void GetRollsFloatingButton::OnUpdatePlayerInventory() {
    auto* player = PlayerManager::Instance();
    // An update that leaves the balance at zero keeps the button on screen.
    if (!player || player->playerData.balance.rolls <= 0) return;
    if (auto* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

// In gameplay the source is the friendly name of the entered world. A missing manager or an
// unlisted screen gives an empty string.
std::string GetRollsFloatingButton::Source() {
    auto* ui = UIManager::Instance();
    if (!ui) return "";
    switch (ui->CurrentScreenId()) {
        case GlobalEnums::UIScreenId::MainMenu:
            return "Homepage";
        case GlobalEnums::UIScreenId::Gameplay: {
            auto* player = PlayerManager::Instance();
            return player ? player->GetWorldFriendlyName(player->enteredWorldId) : "";
        }
        case GlobalEnums::UIScreenId::Rewards:
            return "Rewards";
        case GlobalEnums::UIScreenId::InstantRolls:
            return "More Rolls";
        default:
            return "";
    }
}

void GetRollsFloatingButton::OnGetRollsButton() {
    auto* plugins = PluginsManager::Instance();
    // Without the plugin no wall is requested, yet the click below is still tracked.
    if (auto* wall = plugins ? plugins->GetPluginAs<FyberOfferWallPlugin>(PluginsManager::PluginType::Fyber) : nullptr)
        wall->RequestOfferWallWithId("More_Rolls_Page");
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked More Rolls Icon",
                           PropertyTable{{"Type", std::string("Offer Wall")}, {"Source", Source()}});
}
