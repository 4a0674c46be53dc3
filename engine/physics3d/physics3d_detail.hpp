// SPDX-License-Identifier: MIT
// What the files of the Physics3D module share: field comparisons made in place, the checks
// of bad values, the placement watches and the pose of an object within its body's. Internal
// to engine/physics3d.
#pragma once

#include "engine/physics3d/physics3d.hpp"

#include "engine/core/limits.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace engine::physics3d::detail {

inline bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool same_params(const BodyDef& a, const BodyDef& b) {
    return a.mass == b.mass && a.drag == b.drag && a.angular_drag == b.angular_drag &&
           a.use_gravity == b.use_gravity && a.kinematic == b.kinematic && a.freeze == b.freeze &&
           a.centre_of_mass.has_value() == b.centre_of_mass.has_value() &&
           (!a.centre_of_mass || same(*a.centre_of_mass, *b.centre_of_mass)) &&
           a.continuous == b.continuous;
}
inline bool same(const JointDef& a, const JointDef& b) {
    return a.kind == b.kind && a.body == b.body && a.connected == b.connected &&
           same(a.anchor, b.anchor) && same(a.axis, b.axis) && a.swing_limit == b.swing_limit &&
           a.twist_limit == b.twist_limit && a.solver_iterations == b.solver_iterations;
}
inline std::uint64_t key(ColliderId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
inline Vec3 abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline std::string num(float v) { return std::to_string(v); }

// A non-finite field is replaced by `good` with an error; returns the value to use.
inline float checked(const Component& c, const char* field, PhysicsField<float>& value, float good,
                     bool positive) {
    bool bad = !std::isfinite(value.get()) || (positive ? value <= 0 : value < 0);
    if (!bad) return value;
    Physics3D::report(c, std::string(field) + " " + num(value) + " refused, using " + num(good));
    value = good;
    return good;
}

// How this module's components watch their objects' placement.
constexpr int k_watch_body = 0x3d0b, k_watch_collider = 0x3d0c;

// Smallest edge or radius a collider gets: zero-size shapes break the collision tests.
constexpr float k_min_size = 1e-3f;

// Pose of `o` in the frame of its ancestor `base` (base's rotation, world units), composed from
// the local transforms between them: unlike a difference of world poses it does not change by
// rounding as the body moves, which would rebuild the body every step. False when `base` is not
// `o` or one of its ancestors.
inline bool pose_in(const SceneObject& base, const SceneObject& o, Vec3& r_position,
                    Quat& r_rotation) {
    std::array<const SceneObject*, 16> chain;
    std::size_t n = 0;
    for (const SceneObject* x = &o; x != &base; x = x->parent()) {
        if (!x || n == chain.size()) return false;
        chain[n++] = x;
    }
    r_position = {};
    r_rotation = Quat{};
    while (n > 0) {
        const SceneObject& x = *chain[--n];
        r_position = r_position + r_rotation * scale(x.parent()->lossy_scale(), x.local_position());
        r_rotation = r_rotation * x.local_rotation();
    }
    return true;
}

} // namespace engine::physics3d::detail
