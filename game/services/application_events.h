#pragma once
#include "engine/core/event.h"

// What the platform tells the app about its own state. The front end raises these: focus when the
// window gains or loses it, pause when the app goes to the background and comes back, quit once
// before the app ends.
class ApplicationEvents {
public:
    static engine::Event<bool>& OnApplicationFocus() {
        static engine::Event<bool> event;
        return event;
    }
    static engine::Event<bool>& OnApplicationPause() {
        static engine::Event<bool> event;
        return event;
    }
    static engine::Event<>& OnApplicationQuit() {
        static engine::Event<> event;
        return event;
    }
};
