// SPDX-License-Identifier: MIT
#include "engine/render/matrix.hpp"

#include <cmath>

namespace engine::render {

// Builds and applies 4x4 transforms stored column by column, with the translation in m[12] to
// m[14]. Points are column vectors, so in a * b the right-hand matrix acts first. The builders
// start from a default Mat4 and overwrite only the entries they need. View space looks along +z,
// and both projections map the near plane to depth -1 and the far plane to 1.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    }
    return r;
}

// Leaves the division by w to the caller, who may need to look at its sign or at zero first.
Vec3 Mat4::transform_homogeneous(Vec3 p, float& r_w) const {
    r_w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transform_point(Vec3 p) const {
    float w = 1;
    Vec3 r = transform_homogeneous(p, w);
    // Affine matrices give w = 1 and skip the division. With w = 0 there is no finite point, so
    // the undivided values are returned.
    return w != 0 && w != 1 ? r / w : r;
}

// Leaves out the translation column, and keeps any scale, so the result may not have unit length.
Vec3 Mat4::transform_direction(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    // The columns of a rotation matrix are the images of the three axes, so rotating each axis
    // gives the matrix directly.
    Vec3 cx = q * Vec3::right(), cy = q * Vec3::up(), cz = q * Vec3::forward();
    Mat4 r;
    r.m[0] = cx.x, r.m[1] = cx.y, r.m[2] = cx.z;
    r.m[4] = cy.x, r.m[5] = cy.y, r.m[6] = cy.z;
    r.m[8] = cz.x, r.m[9] = cz.y, r.m[10] = cz.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equals translation * rotation * scaling without the two products: a point is scaled, then
// turned, then moved. Scaling whole columns is what puts the scale before the rotation.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::perspective(float fov_y, float aspect, float n, float f) {
    // The angle is the full vertical one in degrees: 90 gives 1 / tan(45°) = 1. The planes must
    // differ, and the near one must not be 0.
    float t = 1.0f / std::tan(fov_y * k_deg2rad * 0.5f);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // View space looks along +z, so w = +z and depth grows with z.
    r.m[10] = (f + n) / (f - n);
    r.m[11] = 1;
    // With n = 1 and f = 3, m[10] is 2 and m[14] is -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3
    // / 3 = 1.
    r.m[14] = -2 * f * n / (f - n);
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::orthographic(float half_height, float aspect, float n, float f) {
    Mat4 r;
    r.m[0] = 1.0f / (half_height * aspect);
    r.m[5] = 1.0f / half_height;
    // With n = 1 and f = 3 the scale is 1 and the offset -2, so z = 1 lands on -1 and z = 3 on 1,
    // evenly spaced in between.
    r.m[10] = 2.0f / (f - n);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Maps (0, 0) to the bottom-left corner (-1, -1) and (width, height) to (1, 1), so y points up; at
// width 720, x = 360 lands on 0.
Mat4 Mat4::screen(float width, float height) {
    Mat4 r;
    r.m[0] = 2.0f / width;
    r.m[5] = 2.0f / height;
    r.m[10] = -1;
    r.m[12] = -1;
    r.m[13] = -1;
    return r;
}

Mat4 rigid_inverse(Vec3 position, Quat rotation) {
    Quat inv = rotation.inverse();
    Mat4 r = Mat4::rotation(inv);
    // Undoing a turn followed by a move means turning the negated position back as well. With no
    // rotation and position (0, 0, -5) the translation is (0, 0, 5). Scale is not handled here.
    Vec3 t = -(inv * position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Computes the adjugate and divides it by the determinant. For a uniform scale of 2, inv[0] is 4
// and the determinant 8, giving 0.5.
Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    double det = double(m[0]) * inv[0] + double(m[1]) * inv[4] + double(m[2]) * inv[8] +
                 double(m[3]) * inv[12];
    // A determinant this close to zero means there is no usable inverse; the caller gets a default
    // Mat4 and no other sign of it.
    if (std::fabs(det) < 1e-30) return Mat4{};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = float(inv[i] / det);
    return r;
}

} // namespace engine::render
