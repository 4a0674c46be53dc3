// SPDX-License-Identifier: MIT
#include "frame/crowd_walker.hpp"

#include "frame/recurring_motion.hpp"

namespace game {

// Each frame walks the object a step and then turns it, keeping the direction and look rotation in
// the protected fields.
void crowd_walker::on_frame() {
    engine::SceneObject& me = object();
    const float dt = runtime().frame_time();
    engine::Vec3 centre = crowd_centre->position(), p = me.position();
    me.set_position(engine::move_towards(p, {centre.x, p.y, centre.z}, move * dt));
    // Measured after the step, so the direction starts from the new position. The factor is a
    // share of the remaining turn, not an angle.
    LookStep s = turn_towards(me, centre, dt * RotationSpeed);
    _direction = s.direction;
    _lookRotation = s.look;
}

void crowd_walker::describe(engine::ClassInfo& c) {
    c.field("crowd_centre", &crowd_walker::crowd_centre)
        .field("move", &crowd_walker::move)
        .field("RotationSpeed", &crowd_walker::RotationSpeed)
        .private_field("_lookRotation", &crowd_walker::_lookRotation)
        .private_field("_direction", &crowd_walker::_direction);
}

} // namespace game
