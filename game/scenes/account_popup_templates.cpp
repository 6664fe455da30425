/*
 * Builds three account popups in code. Each function returns a template: a name and a builder that
 * adds the popup component to a root object, creates its child objects and stores pointers to them
 * in the popup's fields. A shared helper makes the parts common to all three, and each builder
 * adds its own extras. Every root is left inactive.
 */
#include "game/scenes/account_popup_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/account_found_popup.h"
#include "game/ui/delete_account_popup.h"
#include "game/ui/log_in_popup.h"

namespace AccountPopupTemplates {

namespace {

engine::Text* AddText(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent)->AddComponent<engine::Text>();
}

template <class Label>
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, Label* label) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    // The label is a child of the button, and its pointer goes straight into the popup field the
    // caller passed. A null label makes a button without text.
    if (label) *label = AddText(*object, "Label");
    return button;
}
// A bare nullptr gives the template nothing to deduce Label from, so this overload takes it and
// names the type.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, std::nullptr_t) {
    return AddButton<engine::Text*>(parent, name, nullptr);
}

// Title, message, close button and the two action buttons.
void BuildTwoButtonParts(engine::GameObject& root, GenericTwoButtonPopup& popup) {
    popup.titleText = AddText(root, "Title");
    popup.messageText = AddText(root, "Message");
    // The close button carries no text, so no label field is filled.
    popup.closeButton = AddButton(root, "Close", nullptr);
    popup.button1 = AddButton(root, "Button1", &popup.button1Text);
    popup.button2 = AddButton(root, "Button2", &popup.button2Text);
}

}  // namespace

engine::ObjectTemplate AccountFoundPopupTemplate() {
    return {"AccountFoundPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<AccountFoundPopup>();
                BuildTwoButtonParts(root, *popup);
                popup->PlayerIcon =
                    engine::GameObject::Create("PlayerIcon", &root)->AddComponent<engine::Image>();
                popup->PlayerName = AddText(root, "PlayerName");
                popup->PlayerEmail = AddText(root, "PlayerEmail");
                popup->RollsValue = AddText(root, "RollsValue");
                popup->TokensValue = AddText(root, "TokensValue");
                // Comes last, once all fields are filled; the popup stays hidden until it is
                // activated.
                root.SetActive(false);
            }};
}

engine::ObjectTemplate ConnectPopupTemplate() {
    return {"ConnectPopup", [](engine::GameObject& root) {
                auto* popup = root.AddComponent<LogInPopup>();
                BuildTwoButtonParts(root, *popup);
                // Only this popup has a third button, so it is added outside the shared helper.
                popup->button3 = AddButton(root, "Button3", &popup->button3Text);
                root.SetActive(false);
            }};
}

engine::ObjectTemplate DeleteAccountPopupTemplate() {
    return {"DeleteAccountPopup", [](engine::GameObject& root) {
                // No parts beyond the shared ones, so the new component is passed straight on.
                BuildTwoButtonParts(root, *root.AddComponent<DeleteAccountPopup>());
                root.SetActive(false);
            }};
}

}  // namespace AccountPopupTemplates
