// SPDX-License-Identifier: MIT
#include "frame/fly_to_camera.hpp"

#include "engine/input/input.hpp"
#include "frame/turn_towards.hpp"

namespace game {

using engine::Vec3;

bool FlyToCamera::arrived = false;

void fly_to_camera(engine::SceneObject& o, const FlyToCamera& cam, bool& fly, Vec3& r_direction,
                   engine::Quat& r_look) {
    auto& rt = o.runtime();
    // Tested before this frame's move, so a flight that ends now is noticed on the next call. The
    // flag is only ever set here, not cleared.
    if (o.position() == cam.cam_point->position()) FlyToCamera::arrived = true;
    if (!fly) {
        // While following, x and y stay as they are and only z is taken from the runner.
        Vec3 p = o.position();
        o.set_position({p.x, p.y, cam.followed->position().z + cam.z_offset});
    } else {
        float dt = rt.frame_time();
        turn_towards(o, cam.cam_point2->position(), dt * cam.rotation_speed, r_direction, r_look);
        o.set_position(
            engine::move_towards(o.position(), cam.cam_point->position(), cam.move * dt));
    }
    // Read last, so the frame of the key press still follows. Nothing here clears fly again.
    if (rt.input().key_down(engine::Key::z)) fly = true;
}

} // namespace game
