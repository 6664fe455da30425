#pragma once
#include <string>
#include <utility>

#include "engine/core/component.h"

namespace engine {

// What a reader of the UI tree who does not see it (the terminal front end) calls an object:
//   - on a view (a screen, a popup, a canvas of its own): the view's name;
//   - on a widget with no words of its own (a bar, a slider, a picture button): its label;
//   - on any other object: the object's visible texts are read as one line, after the caption when
//     it has one ("Tokens 11" from a caption text and an amount text).
// `selected` marks the item that is chosen among its siblings, as a carousel's centred element.
// `indicator` marks a view that only tells the player to wait (a connecting spinner): it is read with
// the views below it, and its coming and going does not make a screen of its own.
class Caption : public Component {
public:
    std::string text;
    bool selected = false;
    bool indicator = false;

    void Set(std::string value) { text = std::move(value); }
};

}  // namespace engine
