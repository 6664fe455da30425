#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

class App;
class GameObject;

// What a player would see of the UI tree at one moment: the visible views (top-level objects of
// each canvas, topmost first), their texts and their widgets. Widgets that can be operated (active,
// interactable and not covered at their centre) are numbered from 1.
struct UISnapshot {
    struct Element {
        enum class Kind { Text, Button, Toggle, Slider, InputField, Dropdown, ScrollView };
        Kind kind = Kind::Text;
        std::string label;  // the text shown on or in it
        std::string value;  // state: toggle, slider value, typed text, chosen option, scroll position
        Ref<GameObject> object;
        Vector2 centre;  // where a tap lands, in screen pixels
        Rect screenRect;
        bool interactable = false;
        bool reachable = false;  // nothing covers its centre
        int number = 0;          // 0: cannot be operated now
    };
    struct View {
        std::string name;
        std::vector<Element> elements;  // in reading order: top to bottom, left to right
    };

    std::vector<View> views;

    // Runs the UI update, then reads the tree of the app.
    static UISnapshot Take(App& app);
    // Plain text, one line per element.
    std::string Render() const;
    const Element* Find(int number) const;
    // The operable element whose label (or name) matches: exactly (case aside), else the one containing it.
    const Element* FindByLabel(const std::string& label, std::string& error) const;
};

}  // namespace engine
