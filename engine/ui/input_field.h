#pragma once
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A one-line text entry. Selecting it (a press on it) starts editing: typed text is appended as
// typed, Backspace removes the last character, Return or Escape (or losing the selection) ends
// editing. The label shows the text (masked for passwords); the placeholder shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        EmailAddress,
        Password,
        Pin
    };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters; 0: no limit
    bool readOnly = false;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;
    UIEvent<const std::string&> onSelect;
    UIEvent<const std::string&> onDeselect;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    // What the label shows for the text.
    std::string shownText() const;
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // The caret's rectangle, made under the label's parent when the field first takes focus.
    RectTransform* caretRectTransform() const { return caret_.Get(); }

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnTextInput(const std::string& typed) override;
    void OnKey(KeyCode key) override;

protected:
    void OnEnable() override { UpdateLabel(); }

private:
    void Set(std::string value, bool notify);
    bool Accepts(char32_t c, const std::string& current) const;
    void UpdateLabel();
    void MakeCaret();

    std::string text_;
    bool focused_ = false;
    Ref<RectTransform> caret_;
};

}  // namespace engine
