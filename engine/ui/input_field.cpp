/*
 * Holds a field's text and edits it at the end only. Typing and Backspace each build a new string
 * and hand it to SetText, so the length limit, the label refresh and the change event all happen
 * in Set. Focus gates both input handlers: selection turns it on through ActivateInputField, and
 * DeactivateInputField turns it off and reports the end of the edit. Text is UTF-8, counted and
 * cut by code points rather than bytes.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"

namespace engine {

namespace {
// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Splits off the next UTF-8 sequence.
std::string NextCodePoint(const std::string& s, size_t& i, char32_t& cp) {
    // Needs i to be inside the string. It advances by at least one byte, even on a stray
    // continuation byte, so callers' loops end.
    size_t start = i++;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    std::string piece = s.substr(start, i - start);
    unsigned char lead = static_cast<unsigned char>(piece[0]);
    cp = lead < 0x80 ? lead : 0x80;  // only ASCII is told apart by the validators
    return piece;
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

// The limit is applied before the comparison, so a value that is cut back to the current text
// raises no event. Accepts is not consulted here: text set from code is limited in length only.
// The label is refreshed before listeners run.
void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0 && CodePoints(value) > static_cast<size_t>(characterLimit)) {
        size_t i = 0, kept = 0;
        while (i < value.size() && kept < static_cast<size_t>(characterLimit)) {
            char32_t cp;
            NextCodePoint(value, i, cp);
            ++kept;
        }
        value.resize(i);
    }
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::shownText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    return std::string(CodePoints(text_), '*');
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->SetText(shownText());
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

// Typing only appends, so an empty current text means the character would come first. For a
// decimal, "-1.5" passes character by character, while a second '.' or a later '-' is refused.
// Non-ASCII characters arrive as 0x80, so only Standard and Password take them.
bool InputField::Accepts(char32_t c, const std::string& current) const {
    if (c == '\n' || c == '\r') return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && current.empty()) ||
                   (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsLetter(c);
        case ContentType::EmailAddress:
            return IsDigit(c) || IsLetter(c) ||
                   (c < 128 &&
                    std::string("!#$%&'*+-/=?^_`{|}~.@").find(static_cast<char>(c)) != std::string::npos);
    }
    return false;
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || readOnly) return;
    std::string next = text_;
    for (size_t i = 0; i < typed.size();) {
        char32_t cp;
        std::string piece = NextCodePoint(typed, i, cp);
        // Checked against the growing string, so the rest of the input is dropped once the limit
        // is reached.
        if (characterLimit > 0 && CodePoints(next) >= static_cast<size_t>(characterLimit)) break;
        // A refused character is skipped on its own: "1a2" typed into an empty integer field gives
        // "12".
        if (Accepts(cp, next)) next += piece;
    }
    // One call for the whole input means at most one change event.
    SetText(std::move(next));
}

void InputField::OnKey(KeyCode key) {
    if (!focused_) return;
    if (key == KeyCode::Backspace && !readOnly && !text_.empty()) {
        std::string next = text_;
        // Steps back over continuation bytes to the lead byte, so a multi-byte character goes as a
        // whole: a one-byte letter followed by a two-byte one is cut from 3 bytes to 1.
        size_t end = next.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(next[end]) & 0xC0) == 0x80) --end;
        next.resize(end);
        SetText(std::move(next));
    } else if (key == KeyCode::Return || key == KeyCode::Escape) {
        // Submit fires while the field is still focused, and onEndEdit follows. Escape skips the
        // submit but keeps the text as edited.
        if (key == KeyCode::Return) onSubmit.Invoke(text_);
        DeactivateInputField();
    }
}

void InputField::MakeCaret() {
    if (caret_) return;
    // The field's own object is the fallback when there is no label or the label has no parent.
    GameObject* under = gameObject();
    if (Text* label = textComponent.Get())
        if (label->gameObject()->parent()) under = label->gameObject()->parent();
    GameObject* caret = GameObject::Create("Caret", under);
    auto* rect = caret->AddComponent<RectTransform>();
    // Anchors on opposite corners with a zero size delta make the caret's rectangle cover its
    // parent.
    rect->SetAnchors(Vector2::Zero(), Vector2::One());
    rect->SetSizeDelta(Vector2::Zero());
    rect->SetAnchoredPosition(Vector2::Zero());
    caret_ = rect;
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActive() || !IsInteractable()) return;
    focused_ = true;
    MakeCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before any callback, so a nested call from a listener or OnDeselect returns at once
    // and onEndEdit fires once per edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
    // The selection is dropped only if this field still holds it, leaving another object's
    // selection alone.
    if (auto* events = EventSystem::Current(); events && events->currentSelectedGameObject() == gameObject())
        events->SetSelectedGameObject(nullptr);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
    onSelect.Invoke(text_);
}

void InputField::OnDeselect(BaseEventData& eventData) {
    // Ending the edit first puts onEndEdit ahead of onDeselect.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
    onDeselect.Invoke(text_);
}

}  // namespace engine
