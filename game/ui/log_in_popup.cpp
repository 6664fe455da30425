/*
 * Adds an optional third button to the two-button dialog: SetUI fills or hides it after the base
 * has set up its own part, and ClearUI empties it again.
 */
#include "game/ui/log_in_popup.h"

#include "engine/core/game_object.h"
#include "game/player/player_manager.h"

void LogInPopup::OnEnable() {
    // The dialog can carry other ids; only the connect popup's showing is tracked.
    if (popupId != GlobalEnums::UIPopupId::ConnectPopup) return;
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("Connect Account")}});
}

void LogInPopup::SetUI() {
    GenericTwoButtonPopup::SetUI();
    if (!button3) return;
    auto* properties = dynamic_cast<const AppleButtonPopupProperties*>(popupProperties.get());
    // Plain two-button properties fail the cast, so they hide the button just as an unset third
    // button does.
    if (!properties || !properties->button3Properties) {
        button3->gameObject()->SetActive(false);
        return;
    }
    const auto& button = *properties->button3Properties;
    if (button3Text) button3Text->SetText(button.text);
    if (button.callback) button3->AddListener(button.callback);
    // The press closes the dialog even when the button brings no callback.
    button3->AddListener([this] { OnCloseButton(); });
    button3->gameObject()->SetActive(true);
}

void LogInPopup::ClearUI() {
    GenericTwoButtonPopup::ClearUI();
    // Each show brings its own actions; none of an earlier show may survive on the third button.
    if (button3Text) button3Text->SetText("");
    if (button3) button3->RemoveAllListeners();
}
