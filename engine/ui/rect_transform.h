#pragma once
#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class UIBehaviour;

// The transform of a UI element: a rectangle placed relative to its parent's rectangle by anchors
// (fractions of the parent's rectangle), a pivot (fraction of its own), an anchored position (the
// pivot's offset from the anchor reference point) and a size delta (what the size adds to the span
// of the anchors). The local position follows from these; writing the local (or world) position
// directly is taken over as a new anchored position. When the parent's rectangle changes, the
// element keeps its anchored values, so stretched children grow with their parent.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    // Both anchors at once (one update of the children instead of two).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    // The lower-left corner's offset from the lower-left anchor, and the upper-right's from the upper-right.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in local coordinates (the pivot at the origin).
    Rect rect() const;
    // Makes the size along one axis this value, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent on that edge's axis, inset from it, with this size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors, size delta and anchored position in one update (for layout controllers).
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // Re-reads the parent's rectangle now (after the hierarchy changed outside this class).
    void ForceUpdateRectTransforms();
    // The parent's rect transform, if it has one.
    RectTransform* parentRect() const;

    // What the components of the object are to the layout, looked up once per change of the
    // component list (the layout asks often; finding interfaces by cast is slow).
    struct Role {
        Component* component = nullptr;
        const std::type_info* type = nullptr;
        ILayoutElement* element = nullptr;
        ILayoutController* controller = nullptr;
        ILayoutIgnorer* ignorer = nullptr;
        UIBehaviour* behaviour = nullptr;
        bool selfController = false;
        bool group = false;
    };
    const std::vector<Role>& Roles() const;
    // The transform as a rect transform, if it is one.
    static RectTransform* Of(Transform* transform);

    // Component access by axis index (0 = x, 1 = y), for layout code.
    static float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
    static void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

protected:
    void Awake() override;
    void CopyPoseFrom(const Transform& other) override;

private:
    friend class UISystem;

    // Parent identity the element was last placed against.
    bool ParentChanged() const;
    Rect CurrentParentRect() const;
    // The parent rectangle the local position was last written against.
    Rect PlacedInRect() const;
    Vector2 ReferencePoint(const Rect& parentRect) const;
    // Takes over a local position written from outside.
    void Adopt();
    // Recomputes the local position and the rectangle; notifies and updates children on change.
    void Apply();
    void Sync() {
        Adopt();
        Apply();
    }
    void Register();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};

    float writtenX_ = 0, writtenY_ = 0;  // local position as last written here
    uint64_t parentId_ = 0;              // instance id of the parent object placed against
    const Transform* parentTransform_ = nullptr;
    RectTransform* parentRect_ = nullptr;  // valid while parentId_ and parentTransform_ match
    Rect placedIn_{};                      // the parent's rectangle placed against
    Rect rect_{};
    bool applied_ = false;
    bool registered_ = false;
    mutable std::vector<Role> roles_;
};

}  // namespace engine
