#include "game/scenes/account_popup_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/scenes/view_blocks.h"
#include "game/ui/account_found_popup.h"
#include "game/ui/delete_account_popup.h"
#include "game/ui/log_in_popup.h"

namespace AccountPopupTemplates {

namespace {

using namespace GameScenes::Views;

engine::Text* AddText(engine::GameObject* panel, const std::string& name, engine::Vector2 at, float size) {
    return Label(Box(name, panel, {800, 90}, at), "Text", "", size);
}

engine::Button* AddButton(engine::GameObject* panel, const std::string& name, float y, engine::Text** label) {
    return ButtonWithLabel(panel, name, "", {600, 110}, {0, y}, label);
}

// Title, message, close button and the two action buttons on the popup's panel; returns the panel.
engine::GameObject* BuildTwoButtonParts(engine::GameObject& root, GenericTwoButtonPopup& popup) {
    auto* panel = PopupFrame(root, {900, 1100});
    popup.titleText = AddText(panel, "Title", {0, 440}, 56);
    popup.messageText = Label(Box("Message", panel, {800, 200}, {0, 300}), "Text", "", 38);
    popup.closeButton = ButtonWithLabel(panel, "Close", "Close", {240, 90}, {310, 500});
    engine::Text* label = nullptr;
    popup.button1 = AddButton(panel, "Button1", -200, &label);
    popup.button1Text = label;
    popup.button2 = AddButton(panel, "Button2", -340, &label);
    popup.button2Text = label;
    return panel;
}

}  // namespace

engine::ObjectTemplate AccountFoundPopupTemplate() {
    return {"AccountFoundPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<AccountFoundPopup>();
                auto* panel = BuildTwoButtonParts(root, *popup);
                popup->PlayerIcon = Box("PlayerIcon", panel, {160, 160}, {-300, 120})->AddComponent<engine::Image>();
                popup->PlayerName = AddText(panel, "PlayerName", {80, 160}, 40);
                popup->PlayerEmail = AddText(panel, "PlayerEmail", {80, 80}, 34);
                popup->RollsValue = AddText(panel, "RollsValue", {-200, -60}, 36);
                popup->TokensValue = AddText(panel, "TokensValue", {200, -60}, 36);
                root.SetActive(false);
            }};
}

engine::ObjectTemplate ConnectPopupTemplate() {
    return {"ConnectPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<LogInPopup>();
                auto* panel = BuildTwoButtonParts(root, *popup);
                popup->button3 = AddButton(panel, "Button3", -480, &popup->button3Text);
                root.SetActive(false);
            }};
}

engine::ObjectTemplate DeleteAccountPopupTemplate() {
    return {"DeleteAccountPopup", [](engine::GameObject& root) {
                BuildTwoButtonParts(root, *root.AddComponent<DeleteAccountPopup>());
                root.SetActive(false);
            }};
}

}  // namespace AccountPopupTemplates
