/*
 * Runs the polling loop behind the label effects and decides when a pass is due. Enabling
 * subscribes to the label signal and starts the loop; a signal, a changed property or a changed
 * setting marks a pass, and OnTextChanged fetches the text information and calls ApplyEffect.
 * Regenerations the effect causes itself are flagged, so that they refresh its geometry without
 * asking for another pass.
 */
#include "game/ui/text/text_helper.h"

#include "engine/core/game_object.h"
#include "game/ui/text/text_helper_combinator.h"

void TextHelper::Awake() {
    m_TextComponent = GetComponent<engine::Text>();
    combinator = GetComponent<TextHelperCombinator>();
}

void TextHelper::OnEnable() {
    if (!subscribed_) {
        engine::Text::TextChanged().Add(this, &TextHelper::OnLabelGenerated);
        subscribed_ = true;
    }
    // False at first and again after OnDisable has stopped a loop, so enabling restarts it.
    if (!init) StartChangeText();
}

void TextHelper::OnDisable() {
    if (subscribed_) {
        engine::Text::TextChanged().Remove(this, &TextHelper::OnLabelGenerated);
        subscribed_ = false;
    }
    if (textChangeTask != 0) {
        StopCoroutine(textChangeTask);
        textChangeTask = 0;
        init = false;
    }
}

void TextHelper::StartChangeText() {
    if (textChangeTask == 0 && isActiveAndEnabled()) textChangeTask = StartCoroutine(ChangeText());
    // Set even when a loop is already running, which then makes a pass at its next look.
    init = true;
}

engine::TextInfo* TextHelper::GetInfo() {
    if (auto* c = combinator.Get()) {
        // The combinator may regenerate the label inside this call; unflagged, each pass could
        // trigger the next.
        ownRegeneration_ = true;
        engine::TextInfo* info = c->GetInfo(this);
        ownRegeneration_ = false;
        return info;
    }
    auto* text = m_TextComponent.Get();
    return text ? &text->textInfo() : nullptr;
}

const engine::Mesh* TextHelper::FirstMesh() const {
    auto* text = m_TextComponent.Get();
    if (!text || text->textInfo().meshInfo.empty()) return nullptr;
    return &text->textInfo().meshInfo[0].mesh;
}

bool TextHelper::HasArea(const engine::Bounds& bounds) {
    engine::Vector3 size = bounds.Size();
    return size.x > 0 && size.y > 0;
}

void TextHelper::OnLabelGenerated(engine::Object* text) {
    // The signal is shared by all labels, so those of others are dropped.
    if (text != m_TextComponent.Get()) return;
    geometryFresh_ = true;
    if (!ownRegeneration_) labelRegenerated_ = true;
}

engine::Coroutine TextHelper::RunPassLoop() {
    while (!m_TextComponent.Get() || !FirstMesh()) co_await engine::WaitForSeconds(refreshTime);
    InitEffect();
    if (!combinator.Get()) {
        ownRegeneration_ = true;
        m_TextComponent->ForceMeshUpdate();
        ownRegeneration_ = false;
    }
    RememberSettings();
    while (true) {
        auto* text = m_TextComponent.Get();
        // Decided before the wait: a change arriving during it is seen at the next look. After a
        // pass the loop waits once more, so passes lie at least two refresh times apart.
        bool due = init || labelRegenerated_ || (text && text->havePropertiesChanged()) || SettingsChanged();
        co_await engine::WaitForSeconds(refreshTime);
        if (!due) continue;
        OnTextChanged();
        co_await engine::WaitForSeconds(refreshTime);
    }
}

void TextHelper::OnTextChanged() {
    // Cleared before the work, so a request arriving during the pass is not wiped out.
    init = false;
    labelRegenerated_ = false;
    RememberSettings();
    auto* text = m_TextComponent.Get();
    if (!text) return;
    // A label about to be regenerated would throw the pass away: take its new geometry first.
    if (!combinator.Get() && text->havePropertiesChanged()) {
        ownRegeneration_ = true;
        text->ForceMeshUpdate();
        ownRegeneration_ = false;
    }
    textInfo = GetInfo();
    characterCount = textInfo ? textInfo->characterCount : 0;
    if (characterCount != 0) ApplyEffect();
}
