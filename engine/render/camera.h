#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/render/render_texture.h"

namespace engine {

// A view of the scene: where it looks from (its object's position and rotation; scale plays no
// part), how it projects, which layers it draws and where to (the screen, or a render texture).
//
// Screen points are pixels from the bottom-left corner of what it draws into, with z the depth in
// world units along the view direction; viewport points are the same in 0..1. A point behind a
// perspective camera projects mirrored, with a negative z.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int cullingMask = -1;  // every layer
    float depth = 0;       // draw order among cameras, lowest first
    std::shared_ptr<RenderTexture> targetTexture;

    // The first active, enabled camera whose object is tagged "MainCamera", or none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Vector3 forward() const;
    bool DrawsLayer(int layer) const { return LayerMask::Contains(cullingMask, layer); }

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point: away from the eye (perspective) or along the view.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

    // Takes the other camera's settings, its world position and rotation, and its object's layer.
    void CopyFrom(const Camera& other);

protected:
    void Awake() override;
};

}  // namespace engine
