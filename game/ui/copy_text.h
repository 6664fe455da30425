#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// Mirrors one text into its own: while shown, every change of the source's text is copied and the
// copy's geometry rebuilt at once.
class CopyText : public engine::Component {
public:
    engine::Ref<engine::Text> copyFrom;
    engine::Ref<engine::Text> text;

protected:
    void Awake() override { text = GetComponent<engine::Text>(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTextChanged(engine::Object* changed);
    void Copy();

    engine::Event<engine::Object*>::Token listening_ = 0;
};
