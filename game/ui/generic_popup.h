#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/ui_popup.h"

// Data that only one kind of generic popup understands.
struct ISpecificPopupProperties {
    virtual ~ISpecificPopupProperties() = default;
};

struct GenericButtonProperties {
    std::string text;
    std::function<void()> callback;
    bool enabled = true;
};

// A button whose action takes the text the player typed.
struct StringParamButtonProperties {
    std::string text;
    std::function<void(const std::string&)> callbackStringParam;
};

// What a generic popup shows, handed over with each show.
struct GenericPopupProperties {
    virtual ~GenericPopupProperties() = default;
    std::string title;
    std::string message;
    bool hasCloseButton = true;
    std::shared_ptr<GenericButtonProperties> closeProperties;
    std::shared_ptr<ISpecificPopupProperties> specificProperties;
};

// A popup whose texts and button actions come with each show. Every button runs the caller's
// action first and then closes the popup.
class GenericPopup : public UIPopup {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> closeButton;
    std::shared_ptr<const GenericPopupProperties> popupProperties;

    // Keeps the properties and fills the popup from them.
    void SetProperties(std::shared_ptr<const GenericPopupProperties> properties);
    // Forgets the properties and empties the popup: no action of an earlier show survives.
    void Clear();

protected:
    virtual void SetUI();
    virtual void ClearUI();
};
