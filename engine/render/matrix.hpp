// SPDX-License-Identifier: MIT
// 4x4 matrices for the renderer and the camera conversions. Column-major (as GL reads them),
// acting on column vectors: p' = M * p. Our world is left-handed (x right, y up, z forward),
// and so is view space: the camera looks along its own +z.
#pragma once

#include "engine/core/math.hpp"

namespace engine::render {

/// Column-major 4x4 matrix; `m[c * 4 + r]` is row r of column c. Default: identity.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    /// Transforms a point (w = 1) and divides by the resulting w.
    Vec3 transform_point(Vec3 p) const;
    /// Transforms a direction (w = 0): no translation.
    Vec3 transform_direction(Vec3 d) const;
    /// Transforms (x, y, z, 1) without dividing; `r_w` receives the w component.
    Vec3 transform_homogeneous(Vec3 p, float& r_w) const;

    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    /// Translation * rotation * scale: the usual object-to-world matrix.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s);
    /// Perspective projection of left-handed view space into GL clip space (z in [-1, 1]).
    /// `fov_y` in degrees, `aspect` = width / height.
    static Mat4 perspective(float fov_y, float aspect, float near_clip, float far_clip);
    /// Orthographic projection; `half_height` is the visible half-height in world units.
    static Mat4 orthographic(float half_height, float aspect, float near_clip, float far_clip);
    /// Screen-pixel projection for the interface: (0, 0) bottom-left to (w, h) top-right.
    static Mat4 screen(float width, float height);
};

/// General inverse; returns the identity when `m` is singular.
Mat4 inverse(const Mat4& m);
/// Inverse of a rigid motion (rotation and translation only), exact and cheap.
Mat4 rigid_inverse(Vec3 position, Quat rotation);

} // namespace engine::render
