#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

// Data that only one kind of generic popup understands.
struct ISpecificPopupProperties {
    virtual ~ISpecificPopupProperties() = default;
};

struct GenericButtonProperties {
    std::string text;
    std::function<void()> callback;
    bool enabled = true;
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

// A popup whose texts and button actions come with each show.
class GenericPopup : public UIPopup {
public:
    engine::Text* titleText = nullptr;
    engine::Text* messageText = nullptr;
    engine::Button* closeButton = nullptr;
    std::shared_ptr<const GenericPopupProperties> popupProperties;

    void SetProperties(std::shared_ptr<const GenericPopupProperties> properties);
    void Clear();

protected:
    virtual void SetUI();
    virtual void ClearUI();
};
