// SPDX-License-Identifier: MIT
// Between a 3D transform and a 2D body's placement: the body takes the object's x, y and its
// turn about z; writing back keeps the object's z and any tilt about x and y.
#pragma once

#include <cmath>

#include "engine/core/math.hpp"

namespace engine::physics2d {

/// The turn about z of a rotation, degrees.
inline float twist_degrees(Quat q) {
    // Pure turns about z are the common case; their angle needs no Euler decomposition.
    if (std::fabs(q.x) < 1e-7f && std::fabs(q.y) < 1e-7f)
        return 2.0f * std::atan2(q.z, q.w) * k_rad2deg;
    return q.euler_angles().z;
}

/// `current` with its turn about z replaced by `degrees`.
inline Quat with_twist(Quat current, float degrees) {
    if (std::fabs(current.x) < 1e-7f && std::fabs(current.y) < 1e-7f)
        return Quat::angle_axis(degrees, {0, 0, 1});
    Vec3 e = current.euler_angles();
    return Quat::euler(e.x, e.y, degrees);
}

inline Vec2 rotated(Vec2 v, float degrees) {
    float c = std::cos(degrees * k_deg2rad), s = std::sin(degrees * k_deg2rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

/// Bitwise-equal placements: anything else means the game moved the object.
inline bool same_placement(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool same_placement(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace engine::physics2d
