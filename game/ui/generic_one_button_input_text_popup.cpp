/*
 * Extends the generic popup with a text field and one button whose action receives what was typed.
 * SetUI lets the base fill its part first, then attaches two listeners in order: the one that
 * passes the text on, then the one that closes. ClearUI detaches them and empties the field, so
 * the next show starts blank.
 */
#include "game/ui/generic_one_button_input_text_popup.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"

void GenericOneButtonInputTextPopup::SetUI() {
    GenericPopup::SetUI();
    auto* properties = dynamic_cast<const GenericOneButtonInputTextPopupProperties*>(popupProperties.get());
    if (!properties) return;
    if (auto* label = button1Text.Get(); label && properties->stringParamButtonProperties)
        label->SetText(properties->stringParamButtonProperties->text);
    if (auto* button = button1.Get()) {
        button->AddListener([this] { OnInputTextButton(); });
        button->AddListener([this] { OnCloseButton(); });
    }
}

void GenericOneButtonInputTextPopup::ClearUI() {
    GenericPopup::ClearUI();
    if (auto* label = button1Text.Get()) label->SetText("");
    if (auto* button = button1.Get()) button->RemoveAllListeners();
    if (auto* field = inputText.Get()) field->SetText("");
}

void GenericOneButtonInputTextPopup::OnInputTextButton() {
    // Held for the call: the action may show this popup again with other properties.
    auto held = std::dynamic_pointer_cast<const GenericOneButtonInputTextPopupProperties>(popupProperties);
    auto* field = inputText.Get();
    if (!held || !field || !held->stringParamButtonProperties) return;
    if (auto& callback = held->stringParamButtonProperties->callbackStringParam) {
        // A copy, because the callback may clear this popup, which empties the field.
        const std::string typed = field->text();
        callback(typed);
    }
}
