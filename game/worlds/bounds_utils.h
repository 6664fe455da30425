#pragma once
#include <array>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

// Boxes under rotation. Angles are Euler degrees in the engine's order (z, then x, then y, about
// the fixed axes), the order the board rotates its models in.
class BoundsUtils {
public:
    using Corners = std::array<engine::Vector3, 8>;

    // The axis-aligned box around the box's unrotated centre and its corners rotated about the
    // origin (the model's pivot), so the result always contains that centre.
    static engine::Bounds ComputeRotatedBounds(const engine::Bounds& bounds, engine::Vector3 rotation);
    // The eight corners, each rotated about the origin.
    static Corners GetRotatedBoundsCornerPoints(const engine::Bounds& bounds, engine::Vector3 rotation);
    // Top then bottom at the near z, then the same at the far z; low x before high x.
    static Corners GetBoundsCornerPoints(const engine::Bounds& bounds);
    // pivot + R(angles)·(point - pivot).
    static engine::Vector3 RotatePointAroundPivot(engine::Vector3 point, engine::Vector3 pivot,
                                                  engine::Vector3 angles);
};
