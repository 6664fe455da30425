#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"

// The low-on-rolls mascot button of the gameplay screen: a way to a rewarded video, with a speech
// bubble whose message the screen chooses by the rolls left.
class AdViewButton : public engine::Component {
public:
    enum class MessageType { None = 0, MoreRolls = 1, LowOnRolls = 2 };

    engine::Ref<engine::Image> messageImage;
    engine::Ref<engine::Localize> moreRollsMessageText;
    engine::Ref<engine::Localize> lowOnRollsMessageText;
    engine::Ref<engine::Button> button;

    // The bubble stays closed whatever the type: the button speaks for itself.
    void SetMessage(MessageType msgType);
};
