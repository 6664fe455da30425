/*
 * Reads the live UI tree into a list of views, topmost first, each with its texts and controls in
 * reading order, and turns that list into text. Take refreshes the UI and runs a Reader, which
 * groups the drawn graphics into views and then walks each view's objects. The Reader sets no
 * control numbers: ControlNumbers::Assign adds them afterwards, so it has to run before Render
 * prints them or Find looks one up. ControlNumbers remembers controls between snapshots, so that a
 * number can stay with its control from one look to the next.
 */
#include "engine/frontend/ui_snapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/event_handlers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/caption.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

using Kind = UISnapshot::Element::Kind;

std::string Lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\n");
    return s.substr(a, b - a + 1);
}

std::string DisplayName(const std::string& name) {
    const std::string clone = "(Clone)";
    std::string n = name;
    if (n.size() >= clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.resize(n.size() - clone.size());
    return Trim(n);
}

std::string CaptionOf(const GameObject* go) {
    auto* caption = go->GetComponent<Caption>();
    return caption && caption->enabled() ? Trim(caption->text) : std::string();
}

std::string ViewName(const GameObject* view) {
    std::string caption = CaptionOf(view);
    return caption.empty() ? DisplayName(view->name) : caption;
}

void Append(std::string& out, const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += ' ';
    out += part;
}

std::string Number(float v) {
    char buffer[32];
    if (std::fabs(v - std::round(v)) < 1e-4f)
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(std::round(v)));
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}

// Characters [first, first + count) of a UTF-8 text.
std::string Characters(const std::string& text, int first, int count) {
    // Walks by character, stepping over continuation bytes (10xxxxxx). For "aéb" with first 1 and
    // count 1, begin is 1 and at stops at 3, which cuts out the two bytes of é. A first past the
    // end leaves begin unset and gives empty text; a count that is too large takes what is left.
    size_t begin = std::string::npos, at = 0;
    for (int index = 0;; ++index) {
        if (index == first) begin = at;
        if (index == first + count || at >= text.size()) break;
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return begin == std::string::npos ? std::string() : text.substr(begin, at - begin);
}

Rect ScreenRectOf(const RectTransform* rect) {
    std::array<Vector3, 4> c;
    rect->GetWorldCorners(c);
    // Taking the extremes of all four corners gives a rotated element its upright bounding box.
    // World x and y serve directly as screen pixels.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Rectangles that only touch do not intersect, and out is then left as it was. The edges are
// computed before out is written, so out may be one of the inputs, as in VisiblePart's clipping.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    if (x1 <= x0 || y1 <= y0) return false;
    out = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

// The part of the object's rectangle a player can see: on the screen, inside its masks.
bool VisiblePart(const GameObject* go, Rect& out) {
    auto* rect = dynamic_cast<RectTransform*>(go->transform());
    if (!rect) return false;
    Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Rect r = ScreenRectOf(rect);
    // A zero-sized element (a label sized by its text) still counts at its position.
    if (r.width <= 0) r = Rect(r.x - 0.5f, r.y, 1, r.height);
    if (r.height <= 0) r = Rect(r.x, r.y - 0.5f, r.width, 1);
    if (!Intersect(r, screen, out)) return false;
    Rect clip;
    if (RectMask2D::ClipRectOf(go, clip) && !Intersect(out, clip, out)) return false;
    // Nearly transparent objects count as hidden even when inside the screen and masks. Because
    // out is filled before this test, it means something only when the result is true.
    return CanvasGroup::AlphaOf(go) > 0.01f;
}

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const GameObject* at = go; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// Climbs from the nearest canvas past nested ones that do not sort for themselves, up to one that
// does or to the root canvas. Null when no enclosing canvas is found.
Canvas* SortingCanvasOf(const GameObject* go) {
    Canvas* c = Canvas::FindEnclosing(go);
    while (c && !c->overrideSorting && !c->isRootCanvas())
        c = Canvas::FindEnclosing(c->gameObject()->parent());
    return c;
}

bool OwnSortingCanvas(const GameObject* go) {
    auto* c = go->GetComponent<Canvas>();
    return c && c->enabled() && c->overrideSorting && !c->isRootCanvas();
}

// A screen canvas holds the screens and popups as its top-level objects; any other canvas (one
// drawn over a board object, an effect sorted above the screens) is one view as a whole.
bool HoldsViews(const Canvas* canvas) {
    return canvas->isRootCanvas() && canvas->renderMode != Canvas::RenderMode::WorldSpace;
}

std::string TextOf(Text* text) {
    if (!text || !text->isActiveAndEnabled() || text->EffectiveAlpha() <= 0.01f) return "";
    Rect part;
    if (!VisiblePart(text->gameObject(), part)) return "";
    return Trim(text->GetParsedText());
}

bool IsWidget(const GameObject* go) {
    auto* selectable = go->GetComponent<Selectable>();
    auto* scroll = go->GetComponent<ScrollRect>();
    return (selectable && selectable->isActiveAndEnabled()) || (scroll && scroll->isActiveAndEnabled());
}

// Visible texts of a subtree, joined; the texts of widgets below it are theirs unless asked for.
void CollectTexts(GameObject* go, std::string& out, bool intoWidgets) {
    if (!go->activeInHierarchy()) return;
    // The object's own text is read even when it is a widget; the filter applies to its children.
    // Widgets pass true to get their full label, caption groups pass false.
    Append(out, TextOf(go->GetComponent<Text>()));
    for (auto& child : go->children())
        if (intoWidgets || !IsWidget(child.get())) CollectTexts(child.get(), out, intoWidgets);
}

// An object that takes clicks itself or through the nearest object above it.
bool TakesClicks(const GameObject* go) {
    for (const GameObject* at = go; at; at = at->parent())
        for (auto& c : at->components())
            if (!c->IsDestroyed() && dynamic_cast<IPointerClickHandler*>(c.get())) return true;
    return false;
}

// Used for one reading. views_ must be complete before the first Walk, because IsView is what
// keeps one view from listing another's objects, and current_ and viewRoot_ are set for each view
// in turn.
class Reader {
public:
    Reader(App& app, UISnapshot& snapshot) : app_(app), snapshot_(snapshot) {}

    void Read() {
        UISystem& ui = app_.Extension<UISystem>();
        std::vector<UIRaycastHit> draw;
        ui.CollectDrawOrder(draw);
        // Views, ordered by their topmost graphic.
        std::map<GameObject*, int> topDepth;
        for (const auto& d : draw) {
            Canvas* sorting = SortingCanvasOf(d.gameObject);
            if (!sorting) continue;
            GameObject* root = sorting->gameObject();
            GameObject* view = root;
            // In a screen canvas the view is the object just below the root: a graphic at
            // Canvas/Popup/Panel/Label belongs to Popup. A graphic on the canvas object itself
            // makes the canvas the view, and one whose climb never meets the canvas is dropped.
            if (HoldsViews(sorting)) {
                view = d.gameObject;
                while (view->parent() && view->parent() != root && view != root) view = view->parent();
                if (view->parent() != root && view != root) continue;
            }
            topDepth[view] = std::max(topDepth.count(view) ? topDepth[view] : -1, d.depth);
        }
        std::vector<std::pair<int, GameObject*>> order;
        for (auto& [view, depth] : topDepth) {
            order.push_back({depth, view});
            views_.push_back(view);
        }
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [depth, view] : order) {
            UISnapshot::View v;
            v.name = ViewName(view);
            v.root = view;
            if (auto* caption = view->GetComponent<Caption>()) v.indicator = caption->enabled() && caption->indicator;
            current_ = &v;
            viewRoot_ = view;
            Walk(view, false);
            // By where each element stands; a link stands where its text does, and follows it.
            std::stable_sort(v.elements.begin(), v.elements.end(), [](const auto& a, const auto& b) {
                const Vector2 pa = a.screenRect.Center(), pb = b.screenRect.Center();
                // y grows upwards, so it is negated to put higher elements first, and centres in
                // one 8-pixel band share a row. Heights 100 and 97 both fall in row -13 and are
                // ordered by x; 90 falls in row -12, below them.
                int ra = static_cast<int>(std::floor(-pa.y / 8)), rb = static_cast<int>(std::floor(-pb.y / 8));
                if (ra != rb) return ra < rb;
                return pa.x < pb.x;
            });
            // A view with nothing to read or use is dropped, so a plain background neither gets a
            // heading nor counts as a screen.
            if (!v.elements.empty()) snapshot_.views.push_back(std::move(v));
        }
    }

private:
    // inGroup: an object above reads the plain texts as one line, so only widgets are added.
    void Walk(GameObject* go, bool inGroup) {
        if (!go->activeInHierarchy()) return;
        if (go != viewRoot_ && (OwnSortingCanvas(go) || IsView(go))) return;  // drawn as a view of its own
        if (AddWidget(go)) return;  // a widget's texts are its label
        // A captioned object is read as one line, caption first: the caption "Gold" over a text
        // "120" gives "Gold 120". The view root is left out because its caption is already the
        // view's name, and a scroll view because AddWidget has used its caption as the label.
        // Widgets below still become elements of their own; links of the grouped texts do not.
        if (!inGroup && go != viewRoot_ && go->GetComponent<Caption>() && !IsWidget(go)) {
            std::string label = CaptionOf(go);
            CollectTexts(go, label, false);
            AddText(go, label);
            inGroup = true;
        } else if (!inGroup) {
            auto* text = go->GetComponent<Text>();
            AddText(go, TextOf(text));
            if (text) AddLinks(text);
        }
        for (auto& child : go->children()) Walk(child.get(), inGroup);
    }

    bool IsView(GameObject* go) const { return std::find(views_.begin(), views_.end(), go) != views_.end(); }

    void AddText(GameObject* go, const std::string& label) {
        if (label.empty()) return;
        UISnapshot::Element e;
        e.kind = Kind::Text;
        e.label = label;
        e.object = go;
        Place(go, e);
        current_->elements.push_back(std::move(e));
    }

    // Each link of a text that takes clicks, as a control at its first character.
    void AddLinks(Text* text) {
        if (!text->isActiveAndEnabled() || !text->raycastTarget || !TakesClicks(text->gameObject())) return;
        Rect shown;
        if (!VisiblePart(text->gameObject(), shown)) return;
        // Link and character data are read below, so pending changes must be laid out first or the
        // data could describe the old text.
        if (text->havePropertiesChanged()) text->ForceMeshUpdate();
        TextInfo& info = text->textInfo();
        for (int k = 0; k < info.linkCount && k < static_cast<int>(info.linkInfo.size()); ++k) {
            const TextLinkInfo& link = info.linkInfo[static_cast<size_t>(k)];
            UISnapshot::Element e;
            e.kind = Kind::Link;
            e.object = text->gameObject();
            // All links of a text share one object; the index tells them apart when ControlNumbers
            // matches controls.
            e.part = k;
            e.label = Trim(Characters(text->GetParsedText(), link.linkTextfirstCharacterIndex, link.linkTextLength));
            bool placed = false;
            // Aims at the first visible character instead of the middle of the link: a link
            // wrapped over two lines has a middle that may lie outside its text. A link with no
            // visible character is not listed.
            for (int i = link.linkTextfirstCharacterIndex;
                 i >= 0 && i < link.linkTextfirstCharacterIndex + link.linkTextLength &&
                 i < static_cast<int>(info.characterInfo.size()) && !placed;
                 ++i) {
                const TextCharacterInfo& ci = info.characterInfo[static_cast<size_t>(i)];
                if (!ci.isVisible) continue;
                Vector3 middle = (ci.bottomLeft + ci.topRight) * 0.5f;
                Vector3 at = text->transform()->TransformPoint(middle);
                e.centre = {at.x, at.y};
                e.screenRect = shown;
                placed = true;
            }
            if (!placed || e.label.empty()) continue;
            e.interactable = true;
            e.reachable = Reachable(text->gameObject(), e.centre);
            current_->elements.push_back(std::move(e));
        }
    }

    void Place(GameObject* go, UISnapshot::Element& e) {
        Rect part;
        if (VisiblePart(go, part)) {
            e.screenRect = part;
            e.centre = part.Center();
        }
    }

    // The result tells Walk whether to stay out of the children. It is true for a selectable,
    // whose texts belong to it, and false for a scroll view and for an object that is no widget.
    // When an object is both, the selectable wins.
    bool AddWidget(GameObject* go) {
        UISnapshot::Element e;
        Selectable* selectable = go->GetComponent<Selectable>();
        auto* scroll = go->GetComponent<ScrollRect>();
        if (selectable && !selectable->isActiveAndEnabled()) selectable = nullptr;
        if (scroll && !scroll->isActiveAndEnabled()) scroll = nullptr;
        if (!selectable && !scroll) return false;
        Rect part;
        // A hidden selectable also hides its subtree from the walk; below a hidden scroll view the
        // walk goes on, and each object is judged by itself.
        if (!VisiblePart(go, part)) return selectable != nullptr;  // a hidden widget shows nothing of itself
        e.object = go;
        e.screenRect = part;
        e.centre = part.Center();
        const std::string caption = CaptionOf(go);
        if (auto* c = go->GetComponent<Caption>()) e.selected = c->enabled() && c->selected;
        if (selectable) {
            e.interactable = selectable->IsInteractable();
            if (auto* toggle = dynamic_cast<Toggle*>(selectable)) {
                e.kind = Kind::Toggle;
                e.value = toggle->isOn() ? "on" : "off";
                CollectTexts(go, e.label, true);
            } else if (auto* slider = dynamic_cast<Slider*>(selectable)) {
                e.kind = Kind::Slider;
                e.value = Number(slider->value()) + " of " + Number(slider->minValue()) + ".." +
                          Number(slider->maxValue());
                CollectTexts(go, e.label, true);
            } else if (auto* field = dynamic_cast<InputField*>(selectable)) {
                e.kind = Kind::InputField;
                e.value = field->shownText();
                // The hint is the label only while the field is empty. Once text is shown, the
                // label is the caption or, without one, the object's name, so a lookup by the hint
                // stops matching.
                if (e.value.empty())
                    if (Graphic* hint = field->placeholder.Get())
                        if (auto* hintText = dynamic_cast<Text*>(hint)) e.label = TextOf(hintText);
            } else if (auto* dropdown = dynamic_cast<Dropdown*>(selectable)) {
                e.kind = Kind::Dropdown;
                int v = dropdown->value();
                e.value = v >= 0 && v < static_cast<int>(dropdown->options.size())
                              ? dropdown->options[static_cast<size_t>(v)].text
                              : "";
                e.label = DisplayName(go->name);
            } else {
                e.kind = Kind::Button;
                CollectTexts(go, e.label, true);
            }
            // The caption beats the collected texts, and the object's name is the last resort, so
            // an icon button without any text can still be named in a command.
            if (!caption.empty()) e.label = caption;
            if (e.label.empty()) e.label = DisplayName(go->name);
            e.reachable = Reachable(go, e.centre);
            current_->elements.push_back(std::move(e));
            return true;
        }
        e.kind = Kind::ScrollView;
        e.interactable = true;
        e.label = caption.empty() ? DisplayName(go->name) : caption;
        // The vertical position is turned round so that the value grows downwards: position 0.75
        // shows as 25%. Clamping keeps content pulled past its end from showing less than 0% or
        // more than 100%.
        float progress = scroll->vertical ? 1 - scroll->verticalNormalizedPosition()
                                          : scroll->horizontalNormalizedPosition();
        e.value = std::to_string(static_cast<int>(std::round(Mathf::Clamp01(progress) * 100))) + "%";
        e.reachable = Reachable(go, e.centre);
        current_->elements.push_back(std::move(e));
        return false;  // its content is read as usual
    }

    // A control is covered when the object hit at its centre is neither the control nor below it.
    // A hit on a button's own label counts as the button.
    bool Reachable(GameObject* go, Vector2 at) {
        UIRaycastHit hit;
        return app_.Extension<UISystem>().Raycast(at, hit) && IsUnder(hit.gameObject, go);
    }

    App& app_;
    UISnapshot& snapshot_;
    UISnapshot::View* current_ = nullptr;
    GameObject* viewRoot_ = nullptr;
    std::vector<GameObject*> views_;
};

// "[3] " marks a control that can be used now, "[~] " one that is interactable but cannot be
// operated or has no number, "[-] " one that is not interactable. Elements that are not controls
// get no mark.
std::string Mark(const UISnapshot::Element& e) {
    if (!e.IsControl()) return "";
    if (e.Operable() && e.number) return "[" + std::to_string(e.number) + "] ";
    return e.interactable ? "[~] " : "[-] ";
}

}  // namespace

UISnapshot UISnapshot::Take(App& app) {
    app.Extension<UISystem>().Update();
    UISnapshot snapshot;
    Reader(app, snapshot).Read();
    return snapshot;
}

std::string UISnapshot::Render(bool withIndicators) const {
    std::ostringstream out;
    for (const auto& v : views) {
        if (v.indicator && !withIndicators) continue;
        out << "== " << v.name << " ==\n";
        for (const auto& e : v.elements) {
            const std::string mark = Mark(e);
            std::string line;
            switch (e.kind) {
                case Element::Kind::Text:
                case Element::Kind::Button:
                    line = e.label;
                    break;
                case Element::Kind::Toggle:
                    line = std::string(e.value == "on" ? "(x) " : "( ) ") + e.label;
                    break;
                case Element::Kind::Slider:
                    line = e.label + ": " + e.value;
                    break;
                case Element::Kind::InputField:
                    line = e.value.empty() ? "input (" + e.label + ")" : "input \"" + e.value + "\"";
                    break;
                case Element::Kind::Dropdown:
                    line = e.label + ": " + e.value + " v";
                    break;
                case Element::Kind::ScrollView:
                    line = e.label + " (scroll, " + e.value + ")";
                    break;
                case Element::Kind::Link:
                    line = e.label + " (link)";
                    break;
            }
            if (e.selected) line += " (selected)";
            // Multi-line texts keep their lines, indented alike.
            std::istringstream lines(line);
            std::string part;
            bool first = true;
            while (std::getline(lines, part)) {
                out << "  " << (first ? mark : std::string(mark.size(), ' ')) << part << "\n";
                first = false;
            }
        }
    }
    // This goes by all views, so when only indicators exist and they are left out, the result is
    // empty text, not this line.
    if (views.empty()) out << "(nothing on screen)\n";
    return out.str();
}

// Indicator views are left out, so Look does not take a wait indicator for a new screen.
std::vector<std::string> UISnapshot::ViewNames() const {
    std::vector<std::string> names;
    for (const auto& v : views)
        if (!v.indicator) names.push_back(v.name);
    return names;
}

// Zero means a control without a number and must not match, so "tap 0" finds nothing. The pointer
// leads into this snapshot and lasts only as long as its lists are unchanged.
const UISnapshot::Element* UISnapshot::Find(int number) const {
    for (const auto& v : views)
        for (const auto& e : v.elements)
            if (number > 0 && e.IsControl() && e.number == number) return &e;
    return nullptr;
}

// The first exact match wins, in the topmost view first; a partial match counts only when it is
// the only one. With "OK" and "Book" on screen, "ok" finds "OK"; with "Buy 1" and "Buy 10", "buy"
// is refused as ambiguous. Controls that cannot be operated are passed over.
const UISnapshot::Element* UISnapshot::FindByLabel(const std::string& label, std::string& error) const {
    std::string wanted = Lower(Trim(label));
    const Element* exact = nullptr;
    std::vector<const Element*> partial;
    for (const auto& v : views)
        for (const auto& e : v.elements) {
            if (!e.IsControl() || !e.Operable()) continue;
            std::string l = Lower(e.label);
            if (l == wanted && !exact) exact = &e;
            if (l.find(wanted) != std::string::npos) partial.push_back(&e);
        }
    if (exact) return exact;
    if (partial.size() == 1) return partial[0];
    error = partial.empty() ? "nothing to tap is labelled \"" + label + "\""
                            : "\"" + label + "\" matches several elements";
    return nullptr;
}

// ------------------------------------------------------------------ numbers

void ControlNumbers::Assign(UISnapshot& snapshot) {
    // A slider that cannot be moved only shows a value: nothing to aim a command at.
    auto numbered = [](const UISnapshot::Element& e) {
        return e.IsControl() && e.object && !(e.kind == UISnapshot::Element::Kind::Slider && !e.interactable);
    };
    std::set<const GameObject*> viewsShown;
    for (auto& v : snapshot.views)
        if (v.root) viewsShown.insert(v.root.Get());
    struct Seen {
        UISnapshot::Element* element;
        const GameObject* view;
        int held;  // index in held_, or -1
    };
    std::vector<Seen> seen;
    // present is worked out afresh on each call, while shown still tells whether the control was
    // on screen at the previous one.
    for (auto& h : held_) h.present = false;
    for (auto& v : snapshot.views)
        for (auto& e : v.elements) {
            if (!numbered(e)) continue;
            int index = -1;
            for (size_t k = 0; k < held_.size(); ++k)
                if (held_[k].object.Get() == e.object.Get() && held_[k].part == e.part) index = static_cast<int>(k);
            if (index >= 0) held_[static_cast<size_t>(index)].present = true;
            // Held entries are kept by index because the push_back below may move them; entries
            // are erased only after the last use of these indices.
            seen.push_back({&e, v.root.Get(), index});
        }
    // A control hidden within a view that stays on screen (the roll button during a throw) is
    // remembered; one gone with its view is forgotten.
    for (auto& h : held_)
        if (!h.object || (!h.present && !viewsShown.count(h.view.Get()))) h.number = 0;

    std::set<int> taken;
    // Those on screen before keep their numbers; those coming back take theirs again when free.
    for (bool comingBack : {false, true})
        for (auto& s : seen) {
            if (s.held < 0) continue;
            Held& h = held_[static_cast<size_t>(s.held)];
            // The first pass takes the controls shown last time and the second those coming back,
            // so a returning control cannot take a number from one that stayed. An entry that
            // finds its number taken drops it and gets a new one below.
            if (h.number == 0 || h.shown == comingBack) continue;
            if (taken.count(h.number)) {
                h.number = 0;
                continue;
            }
            s.element->number = h.number;
            taken.insert(h.number);
        }
    // New ones take the lowest number that no control on screen holds and that no control hidden in
    // their own view will come back to; a control hidden in another view gives its number up.
    for (auto& s : seen) {
        if (s.element->number) continue;
        // Say 1 and 3 are on screen and 2 is hidden in the same view: a new control gets 4. If 2
        // is hidden in another view, the new control takes 2 and the hidden one loses it.
        auto reserved = [&](int n) {
            for (auto& h : held_)
                if (!h.present && h.number == n && h.view.Get() == s.view) return true;
            return false;
        };
        int n = 1;
        while (taken.count(n) || reserved(n)) ++n;
        for (auto& h : held_)
            if (!h.present && h.number == n) h.number = 0;
        s.element->number = n;
        taken.insert(n);
        if (s.held >= 0) {
            held_[static_cast<size_t>(s.held)].number = n;
        } else {
            held_.push_back({s.element->object, s.element->part, Ref<GameObject>(), n, false, true});
            s.held = static_cast<int>(held_.size()) - 1;
        }
    }
    std::erase_if(held_, [](const Held& h) { return h.number == 0; });
    for (auto& h : held_) h.shown = false;
    for (auto& v : snapshot.views)
        for (auto& e : v.elements)
            if (numbered(e) && e.number)
                for (auto& h : held_)
                    if (h.object.Get() == e.object.Get() && h.part == e.part) {
                        // Written for the next call: shown decides which controls claim their
                        // numbers first, and view decides for whom the number stays reserved while
                        // the control is hidden.
                        h.shown = true;
                        h.view = v.root;
                    }
}

}  // namespace engine
