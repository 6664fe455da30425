/*
 * Converts points between world, viewport and screen space, and finds the main camera among those
 * that have woken. Viewport space is the hub: the screen conversions only multiply or divide by
 * the pixel size, and rays start from ViewportToWorldPoint. Both directions share PoseOf and
 * HalfExtents, which keeps them inverses of each other away from the eye's plane. No result is
 * cached, so a conversion uses the transform, fields and target size as they are at the call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Every camera of an app, in the order they woke.
struct CameraRegistry {
    explicit CameraRegistry(App&) {}
    std::vector<Ref<Camera>> cameras;
};

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

Pose PoseOf(const Camera& camera) {
    const Transform* t = camera.transform();
    // Without a transform the camera looks from the world origin, unrotated.
    if (!t) return {Vector3::Zero(), Quaternion::Identity()};
    return {t->position(), t->rotation()};
}

// Half the view's height and width at depth 1 (perspective) or in world units (orthographic).
void HalfExtents(const Camera& c, float& halfWidth, float& halfHeight) {
    // At 60 degrees the half height is tan(30) = 0.577, and a 16:9 target makes the half width
    // about 1.026.
    halfHeight = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    halfWidth = halfHeight * c.aspect();
}

}  // namespace

void Camera::Awake() {
    if (App* app = App::Current()) app->Extension<CameraRegistry>().cameras.emplace_back(this);
}

Camera* Camera::main() {
    App* app = App::Current();
    if (!app) return nullptr;
    auto& cameras = app->Extension<CameraRegistry>().cameras;
    // Drops references whose camera is gone, so the loop below can use ref.Get() without a null
    // check.
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    for (auto& ref : cameras) {
        Camera* c = ref.Get();
        if (c->isActiveAndEnabled() && c->gameObject()->tag == "MainCamera") return c;
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return targetTexture ? std::max(targetTexture->width, 1) : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? std::max(targetTexture->height, 1) : Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::forward() const {
    return PoseOf(*this).rotation * Vector3::Forward();
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    Pose pose = PoseOf(*this);
    // Undoing the translation before the rotation gives camera space, where z is the depth along
    // the view.
    Vector3 p = Quaternion::Inverse(pose.rotation) * (position - pose.position);
    float halfWidth, halfHeight;
    HalfExtents(*this, halfWidth, halfHeight);
    float x = p.x, y = p.y;
    if (!orthographic) {
        // On the eye's plane the projection has no finite answer; keep it finite and far out.
        float z = std::fabs(p.z) < 1e-7f ? std::copysign(1e-7f, p.z) : p.z;
        x /= z;
        y /= z;
    }
    // Maps -half..half to 0..1. At 60 degrees, a point one unit up at depth 2 has y = 0.5 after
    // the divide and lands at about 0.93. The returned z is the real depth, not the adjusted
    // divisor.
    return {(x / halfWidth + 1) * 0.5f, (y / halfHeight + 1) * 0.5f, p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    Pose pose = PoseOf(*this);
    float halfWidth, halfHeight;
    HalfExtents(*this, halfWidth, halfHeight);
    float x = (position.x * 2 - 1) * halfWidth;
    float y = (position.y * 2 - 1) * halfHeight;
    if (!orthographic) {
        // The half extents hold at depth 1, so perspective scales them by the depth; at depth 0
        // every point lands on the eye.
        x *= position.z;
        y *= position.z;
    }
    return pose.position + pose.rotation * Vector3{x, y, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    return {position.x / static_cast<float>(pixelWidth()), position.y / static_cast<float>(pixelHeight()),
            position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return {position.x * static_cast<float>(pixelWidth()), position.y * static_cast<float>(pixelHeight()),
            position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(origin, forward());
    // The eye and the near-plane point span the perspective ray, while orthographic rays all run
    // parallel to the view.
    return Ray(origin, origin - PoseOf(*this).position);
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::CopyFrom(const Camera& other) {
    if (&other == this) return;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    cullingMask = other.cullingMask;
    depth = other.depth;
    // The render texture is shared, not duplicated, so both cameras then draw into the same one.
    targetTexture = other.targetTexture;
    Pose pose = PoseOf(other);
    if (Transform* t = transform()) t->SetPositionAndRotation(pose.position, pose.rotation);
    if (gameObject() && other.gameObject()) gameObject()->layer = other.gameObject()->layer;
}

}  // namespace engine
