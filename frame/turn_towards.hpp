// SPDX-License-Identifier: MIT
// Turning an object a part of the way towards a target each frame: the chasers, cameras and
// players of the football scenes and of the games built like them (kick, cricket, tennis,
// referee, the draw football, the surfer) all turn this way.
#pragma once

#include "frame/recurring_motion.hpp"

namespace game {

/// turn_towards of recurring_motion.hpp, keeping the direction and the rotation aimed at in
/// `r_direction` and `r_look`.
inline void turn_towards(engine::SceneObject& o, engine::Vec3 target, float t,
                         engine::Vec3& r_direction, engine::Quat& r_look) {
    const LookStep s = turn_towards(o, target, t);
    r_direction = s.direction;
    r_look = s.look;
}

} // namespace game
