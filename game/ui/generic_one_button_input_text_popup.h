#pragma once
#include <optional>

#include "engine/ui/input_field.h"
#include "game/ui/generic_popup.h"

struct GenericOneButtonInputTextPopupProperties : GenericPopupProperties {
    std::optional<StringParamButtonProperties> stringParamButtonProperties;
};

// A generic popup with a text field whose one button hands the typed text to the caller.
class GenericOneButtonInputTextPopup : public GenericPopup {
public:
    engine::Ref<engine::Button> button1;
    engine::Ref<engine::Text> button1Text;
    engine::Ref<engine::InputField> inputText;

    // Passes the field's text, as typed, to the caller's action.
    void OnInputTextButton();

protected:
    void SetUI() override;
    void ClearUI() override;
};
