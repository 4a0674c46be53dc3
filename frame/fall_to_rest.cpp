// SPDX-License-Identifier: MIT
#include "frame/fall_to_rest.hpp"

#include <algorithm>

#include "frame/layer_mask.hpp"

namespace game {

// A piece without a RigidBody leaves rb empty, and on_frame then moves it by itself.
void fall_to_rest::on_create() {
    if (auto* body = get_component<engine::RigidBody>()) rb = body;
}

void fall_to_rest::on_frame() {
    // A dynamic body free on y already falls under physics; moving it here too would fight the
    // solver.
    if (rb && !rb->kinematic && !rb->freeze_position_y) return;
    engine::SceneObject& o = object();
    const engine::Vec3 p = o.position();
    auto hit =
        engine::Physics3D::of(runtime()).ray_cast(p + engine::Vec3{0, k_probe_lift, 0}, {0, -1, 0},
                                                  k_probe_length, layer_mask(layers), false);
    // Lift and foot come off the ray's length: a hit at 1.1 with foot 0.5 leaves 1.1 - 0.1 - 0.5 =
    // 0.5 free. No hit counts as 0, so the piece stays put.
    float free = hit ? hit->distance - k_probe_lift - foot : 0;
    if (free <= gap) {
        v = 0;
        seen = 0;
        return;
    }
    // The first frame with a gap only counts; the second starts the fall, and seen keeps growing
    // while it lasts.
    if (++seen < k_frames_seen) return;
    const float dt = runtime().frame_time();
    v += gravity * dt;
    // Capping the step at free lands the piece exactly on its support, however large v or a long
    // frame makes it.
    o.set_position(p - engine::Vec3{0, std::min(v * dt, free), 0});
}

void fall_to_rest::describe(engine::ClassInfo& c) {
    c.field("layers", &fall_to_rest::layers)
        .field("foot", &fall_to_rest::foot)
        .field("gap", &fall_to_rest::gap)
        .field("gravity", &fall_to_rest::gravity)
        .private_field("rb", &fall_to_rest::rb)
        .private_field("v", &fall_to_rest::v)
        .private_field("seen", &fall_to_rest::seen);
}

ONESCREEN_COMPONENT(fall_to_rest);

} // namespace game
