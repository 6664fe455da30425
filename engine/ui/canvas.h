#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Camera;
class GameObject;

// The root of a UI tree, or a nested one that draws its subtree with its own sorting order.
//
// Screen mapping: a root canvas in a screen-space mode covers the whole screen, and its world
// coordinates are screen pixels (origin at the bottom-left, y up). Its rectangle is the screen size
// divided by the scale factor, its scale is the scale factor, so children are laid out in reference
// units and land on pixels. A camera given to a screen-space-camera canvas is kept for the pointer
// events it sends (their press camera); it does not move the canvas.
class Canvas : public UIBehaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    // A nested canvas with overrideSorting draws (and takes pointer events) by its own sortingOrder,
    // among the root canvases, instead of in its parent's hierarchy order.
    bool overrideSorting = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    // Used by a root canvas without an enabled CanvasScaler.
    float scaleFactorWithoutScaler = 1.0f;
    float referencePixelsPerUnit = 100.0f;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The root canvas's scale (reference units to pixels).
    float scaleFactor() const;
    // The screen rectangle the root canvas covers, in pixels.
    Rect pixelRect() const;
    // The sorting order this canvas draws with: its own when it is a root or overrides sorting,
    // otherwise its parent canvas's.
    int EffectiveSortingOrder() const;

    // Nearest enabled canvas on the object or above it (none outside a canvas).
    static Canvas* FindEnclosing(const GameObject* object);
    // Runs the UI update now: canvas placement, layout and geometry.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    float scale_ = 1.0f;  // placed by the UI system
};

}  // namespace engine
