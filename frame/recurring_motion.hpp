// SPDX-License-Identifier: MIT
// The recurring motions that many mini-games share, told once: turning an object towards a
// point by spherical interpolation of its rotation, the 0..1 swing of an oscillation, and safe
// reads of arrays of scene references.
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace game {

/// Turns `o` towards `target`: the look rotation along the normalised direction to it, reached
/// from the current rotation by spherical interpolation with factor `t` (clamped to 0..1).
/// Returns the direction and the look rotation for components that keep them.
struct LookStep {
    engine::Vec3 direction;
    engine::Quat look;
};
inline LookStep turn_towards(engine::SceneObject& o, engine::Vec3 target, float t) {
    LookStep s;
    s.direction = (target - o.position()).normalized();
    s.look = engine::Quat::look_rotation(s.direction);
    o.set_rotation(engine::slerp(o.rotation(), s.look, t));
    return s;
}

/// Entry `i` of an array of scene references, or null past either end: the arrays are scene
/// data of any length, while the indices walking them are the components' own counters.
template <class T> T* entry(const std::vector<engine::Ref<T>>& v, int i) {
    return i >= 0 && i < int(v.size()) ? v[std::size_t(i)].get() : nullptr;
}

/// (sin(rate × time) + 1) / 2: where an oscillation between two values stands at `time`.
inline float oscillation(float rate, double time) {
    return (static_cast<float>(std::sin(static_cast<double>(rate) * time)) + 1.0f) / 2.0f;
}

} // namespace game
