/*
 * Computes box corners, rotates them and fits an axis-aligned box around the result.
 */
#include "game/worlds/bounds_utils.h"

#include "engine/math/quaternion.h"

using engine::Bounds;
using engine::Quaternion;
using engine::Vector3;

engine::Bounds BoundsUtils::ComputeRotatedBounds(const Bounds& bounds, Vector3 rotation) {
    // Starts as a point and grows corner by corner. A box at the origin with extents of 1, turned
    // 45° about y, reaches about 1.41 in x and z.
    Bounds result(bounds.center, Vector3::Zero());
    for (const Vector3& corner : GetRotatedBoundsCornerPoints(bounds, rotation)) result.Encapsulate(corner);
    return result;
}

BoundsUtils::Corners BoundsUtils::GetRotatedBoundsCornerPoints(const Bounds& bounds, Vector3 rotation) {
    Corners corners = GetBoundsCornerPoints(bounds);
    const Quaternion q = Quaternion::Euler(rotation);
    // The whole corner is rotated, not its offset from the centre, so a box away from the origin
    // also swings around it.
    for (Vector3& corner : corners) corner = q * corner;
    return corners;
}

BoundsUtils::Corners BoundsUtils::GetBoundsCornerPoints(const Bounds& bounds) {
    const Vector3 c = bounds.center, e = bounds.extents;
    return {{{c.x - e.x, c.y + e.y, c.z - e.z},
             {c.x + e.x, c.y + e.y, c.z - e.z},
             {c.x - e.x, c.y - e.y, c.z - e.z},
             {c.x + e.x, c.y - e.y, c.z - e.z},
             {c.x - e.x, c.y + e.y, c.z + e.z},
             {c.x + e.x, c.y + e.y, c.z + e.z},
             {c.x - e.x, c.y - e.y, c.z + e.z},
             {c.x + e.x, c.y - e.y, c.z + e.z}}};
}

Vector3 BoundsUtils::RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles) {
    // The pivot is moved to the origin for the rotation and added back afterwards.
    return pivot + Quaternion::Euler(angles) * (point - pivot);
}
