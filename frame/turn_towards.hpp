// SPDX-License-Identifier: MIT
// Turning an object a part of the way towards a target each frame: the chasers, cameras and
// players of the football scenes and of the games built like them (kick, cricket, tennis,
// referee, the draw football, the surfer) all turn this way.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// Turns `o` a fraction `t` (clamped to 1) of the way towards facing `target` (world up),
/// keeping the direction and the rotation aimed at in `r_direction` and `r_look`.
void turn_towards(engine::SceneObject& o, engine::Vec3 target, float t, engine::Vec3& r_direction,
                  engine::Quat& r_look);

} // namespace game
