#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

class App;
class GameObject;

// What a player would see of the UI tree at one moment: the visible views (the top-level objects
// of each screen canvas, and every other canvas as a whole, topmost first), their texts and their
// controls. A control can be operated when it is active, interactable and not covered at its centre.
// The numbers of the controls are given by ControlNumbers.
struct UISnapshot {
    struct Element {
        enum class Kind { Text, Button, Toggle, Slider, InputField, Dropdown, ScrollView, Link };
        Kind kind = Kind::Text;
        std::string label;  // the text shown on or in it
        std::string value;  // state: toggle, slider value, typed text, chosen option, scroll position
        Ref<GameObject> object;
        int part = 0;     // which link of its text
        Vector2 centre;   // where a tap lands, in screen pixels
        Rect screenRect;
        bool interactable = false;
        bool reachable = false;  // nothing covers its centre
        bool selected = false;   // the chosen item among its siblings
        int number = 0;          // the control's number while it is on screen; 0 for texts

        bool IsControl() const { return kind != Kind::Text; }
        bool Operable() const { return interactable && reachable; }
    };
    struct View {
        std::string name;
        Ref<GameObject> root;
        bool indicator = false;  // only tells the player to wait
        std::vector<Element> elements;  // in reading order: top to bottom, left to right
    };

    std::vector<View> views;

    // Runs the UI update, then reads the tree of the app.
    static UISnapshot Take(App& app);
    // Plain text, one line per element; the wait indicators left out unless asked for.
    std::string Render(bool withIndicators = true) const;
    // The names of the views that make the screen (all but the wait indicators), topmost first.
    std::vector<std::string> ViewNames() const;
    // The control with that number, operable or not.
    const Element* Find(int number) const;
    // The operable control whose label (or name) matches: exactly (case aside), else the one containing it.
    const Element* FindByLabel(const std::string& label, std::string& error) const;
};

// Numbers the controls of successive snapshots so that a control keeps its number while it is on
// screen, covered or not, and gets it back when it comes back while its view stayed (the roll
// button during a throw). A new control takes the lowest number no control on screen holds, in
// reading order. A slider that cannot be moved gets none.
class ControlNumbers {
public:
    void Assign(UISnapshot& snapshot);
    void Clear() { held_.clear(); }

private:
    struct Held {
        Ref<GameObject> object;
        int part = 0;
        Ref<GameObject> view;
        int number = 0;
        bool shown = false;    // on screen in the last snapshot
        bool present = false;  // on screen in this one
    };
    std::vector<Held> held_;
};

}  // namespace engine
