/*
 * Builds affine transforms from position, rotation and scale, and inverts general 4x4 matrices.
 * TRS fills the matrix column by column, while Inverse works on a double copy and narrows to float
 * only at the end. Inverse reports failure through an empty optional and leaves its own matrix
 * unchanged.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Columns are the rotated, scaled basis vectors; the last column is the translation.
    Vector3 cx = rotation * Vector3::Right() * scale.x;
    Vector3 cy = rotation * Vector3::Up() * scale.y;
    Vector3 cz = rotation * Vector3::Forward() * scale.z;
    Matrix4x4 r;
    // The bottom row is not written, because a default matrix already holds 0, 0, 0, 1 there. With
    // no rotation, scale (2, 3, 4) and position (5, 6, 7) take point (1, 1, 1) to (7, 9, 11).
    r.m[0][0] = cx.x, r.m[1][0] = cx.y, r.m[2][0] = cx.z;
    r.m[0][1] = cy.x, r.m[1][1] = cy.y, r.m[2][1] = cy.z;
    r.m[0][2] = cz.x, r.m[1][2] = cz.y, r.m[2][2] = cz.z;
    r.m[0][3] = position.x, r.m[1][3] = position.y, r.m[2][3] = position.z;
    return r;
}

std::optional<Matrix4x4> Matrix4x4::Inverse() const {
    // Cofactor expansion in double (2x2 sub-determinants of the top and bottom row pairs).
    double a[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a[i][j] = m[i][j];
    // The s values come from rows 0 and 1, the c values from rows 2 and 3. The determinant pairs
    // complementary columns: s0 uses columns 0 and 1, c5 uses 2 and 3.
    double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The negated test also rejects a NaN determinant. The limit is absolute, so a uniform scale
    // of 1e-11 (determinant about 1e-33) counts as singular.
    if (!(std::abs(det) > 1e-30)) return std::nullopt;
    double k = 1.0 / det;
    // This is the adjugate, still to be multiplied by k. For scale (2, 3, 4), r[0][0] is 3 * 4 =
    // 12 and the determinant 24, giving 0.5.
    double r[4][4] = {
        {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3), (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3),
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3), (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3)},
        {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1), (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1),
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1), (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1)},
        {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0), (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0),
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0), (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0)},
        {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0), (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0),
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0), (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0)},
    };
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(r[i][j] * k);
    return out;
}

}  // namespace engine
