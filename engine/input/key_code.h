#pragma once

namespace engine {

// The keys the client reacts to (Escape doubles as the device's back button).
enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow
};

}  // namespace engine
