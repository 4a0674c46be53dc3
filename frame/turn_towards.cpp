// SPDX-License-Identifier: MIT
#include "frame/turn_towards.hpp"

namespace game {

using engine::Vec3;

// Steps the rotation of `o` by slerp towards the look rotation, leaving the full aim, not the
// step, in `r_look`.
void turn_towards(engine::SceneObject& o, Vec3 target, float t, Vec3& r_direction,
                  engine::Quat& r_look) {
    r_direction = (target - o.position()).normalized();
    r_look = engine::Quat::look_rotation(r_direction);
    o.set_rotation(engine::slerp(o.rotation(), r_look, t));
}

} // namespace game
