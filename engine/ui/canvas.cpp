/*
 * Resolves a canvas's root, scale and sorting order among nested canvases, and computes the
 * scaler's factor. The climbs share FindEnclosing, started at the parent of the current canvas's
 * object so that a canvas never finds itself. Enabling and disabling keep the current UISystem's
 * registration in step, when there is one.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Starts at the object itself; disabled or destroyed canvases are passed over, so the search goes
// on to the next one up.
Canvas* Canvas::FindEnclosing(const GameObject* object) {
    for (const GameObject* at = object; at; at = at->parent())
        for (auto& c : at->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get());
                canvas && canvas->enabled() && !canvas->IsDestroyed())
                return canvas;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    GameObject* go = gameObject();
    return !go || !FindEnclosing(go->parent());
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* at = this;
    while (GameObject* go = at->gameObject()) {
        Canvas* above = FindEnclosing(go->parent());
        if (!above) break;
        at = above;
    }
    return const_cast<Canvas*>(at);
}

float Canvas::scaleFactor() const {
    // A nested canvas takes its root's scale, and its own scale_ is not read.
    return rootCanvas()->scale_;
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* at = this;
    // Stops at the first canvas that overrides sorting, or at the root, whose order counts either
    // way.
    while (!at->overrideSorting) {
        GameObject* go = at->gameObject();
        Canvas* above = go ? FindEnclosing(go->parent()) : nullptr;
        if (!above) break;
        at = above;
    }
    return at->sortingOrder;
}

void Canvas::ForceUpdateCanvases() {
    if (auto* ui = UISystem::Current()) ui->Update();
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (auto* ui = UISystem::Current()) {
        ui->RegisterCanvas(this);
        ui->PlaceRootCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (auto* ui = UISystem::Current()) ui->UnregisterCanvas(this);
}

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    // Blending logarithms lets doubling and halving cancel: ratios 2 and 0.5 with match 0.5 give
    // 2^0 = 1, where a plain average gives 1.25.
    float blended = logWidth + (logHeight - logWidth) * matchWidthOrHeight;
    return std::pow(2.0f, blended);
}

}  // namespace engine
