/*
 * Switches a content object on or off, at each UpdateNow call, by whether a rectangle is visible
 * from the main camera.
 */
#include "game/ui/widgets/show_ui_when_is_visible.h"

#include "engine/render/camera.h"
#include "game/core/utils.h"

void ShowUIWhenIsVisible::UpdateNow() {
    engine::GameObject* shown = content.Get();
    if (!shown) return;
    engine::RectTransform* tested = rectTransform.Get();
    if (!tested && gameObject()) tested = engine::RectTransform::Of(gameObject()->transform());
    bool visible = RendererExtensions::IsVisibleFrom(tested, engine::Camera::main());
    // Sets the state only when it changes.
    if (shown->activeSelf() != visible) shown->SetActive(visible);
}
