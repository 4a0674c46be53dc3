// SPDX-License-Identifier: MIT
// The fly-to camera of the football run to goal, which the wax crowd's camera is built like: it
// follows a runner on z until Z sends it flying to a viewpoint. Its arrival there is a
// class-wide flag of the camera that the football's footballer turns round on.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// The football camera's frame, shared with the cameras built like it: on `cam_point` it sets
/// `arrived` (the football's footballer turns round on it: his `yoyo`); while `fly` is clear it
/// keeps `z_offset` behind `followed` on z, and once set it turns towards `cam_point2` and moves
/// towards `cam_point` by at most `move` × frame time; the Z key sets `fly` (the shot starts on the
/// next frame).
struct FlyToCamera {
    const engine::Ref<engine::SceneObject>& followed;
    const engine::Ref<engine::SceneObject>& cam_point;
    const engine::Ref<engine::SceneObject>& cam_point2;
    float z_offset, move, rotation_speed;
    static bool arrived; ///< a camera has been on its `cam_point` (this round)
};
void fly_to_camera(engine::SceneObject& o, const FlyToCamera& cam, bool& fly,
                   engine::Vec3& r_direction, engine::Quat& r_look);

} // namespace game
