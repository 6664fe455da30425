#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "engine/ui/text_info.h"

class TextHelperCombinator;

// Base of the label effects that rewrite a label's generated per-character geometry or colours. A
// polling loop looks at the label every refreshTime seconds and reapplies the effect when the label
// or the effect's settings changed.
class TextHelper : public engine::Component {
public:
    static constexpr float refreshTime = 0.025f;

    // Starts the loop when none runs and the effect is active; in every case forces a pass.
    void StartChangeText();
    // The label's text information, shared through the combinator when there is one.
    engine::TextInfo* GetInfo();

    engine::Text* label() const { return m_TextComponent.Get(); }
    bool loopRunning() const { return textChangeTask != 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The pass loop of the concrete effect.
    virtual engine::Coroutine ChangeText() = 0;

    // The loop the three effects share; the hooks below make the difference.
    engine::Coroutine RunPassLoop();
    virtual void InitEffect() {}
    // Settings of the effect changed since the last pass.
    virtual bool SettingsChanged() const { return false; }
    // Remembers the settings a pass was made with.
    virtual void RememberSettings() {}
    // One pass over the label's current geometry.
    virtual void ApplyEffect() = 0;

    // The label's geometry was generated anew since the effect last read it: what the effect keeps
    // of the unchanged geometry must be taken again.
    bool TakeFreshGeometry() {
        bool fresh = geometryFresh_;
        geometryFresh_ = false;
        return fresh;
    }
    // The label's first mesh, none before its first generation.
    const engine::Mesh* FirstMesh() const;
    // Bounds with no extent on an axis cannot place characters relative to them.
    static bool HasArea(const engine::Bounds& bounds);

    engine::Ref<engine::Text> m_TextComponent;
    engine::Ref<TextHelperCombinator> combinator;
    uint64_t textChangeTask = 0;
    bool init = false;
    engine::TextInfo* textInfo = nullptr;
    int characterCount = 0;

private:
    void OnTextChanged();
    void OnLabelGenerated(engine::Object* text);

    // The label regenerated since the last pass (its properties flag is cleared by then, so a
    // change made between two looks would otherwise go unseen and the effect be lost).
    bool labelRegenerated_ = false;
    bool geometryFresh_ = true;
    bool ownRegeneration_ = false;
    bool subscribed_ = false;
};
