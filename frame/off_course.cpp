// SPDX-License-Identifier: MIT
#include "frame/off_course.hpp"

#include "engine/physics3d/physics3d.hpp"
#include "frame/layer_mask.hpp"

namespace game {

void off_course::on_frame() {
    if (b) return;
    // The won panel counts only while it and its parents are active; an empty won skips this test.
    if (engine::SceneObject* w = won.raw(); w && w->active_in_hierarchy()) return;
    auto& rt = runtime();
    // The ray starts above the origin, so the lift is added to its length: 0.5 + 5 reaches exactly
    // 5 below the runner.
    auto under =
        engine::Physics3D::of(rt).ray_cast(runner->position() + engine::Vec3{0, k_probe_lift, 0},
                                           {0, -1, 0}, k_probe_lift + depth, layer_mask(layers));
    if (under) {
        // Any contact restarts the count, so with grace 0.3 two separate gaps of 0.2 seconds do
        // not lose the run.
        off = 0;
        return;
    }
    off += rt.frame_time();
    if (off < grace) return;
    stop->set_enabled(false);
    lost->set_active(true);
    // Latches the loss, so the steps above happen once.
    b = true;
}

void off_course::describe(engine::ClassInfo& c) {
    c.field("runner", &off_course::runner)
        .field("stop", &off_course::stop)
        .field("lost", &off_course::lost)
        .field("won", &off_course::won)
        .field("layers", &off_course::layers)
        .field("depth", &off_course::depth)
        .field("grace", &off_course::grace)
        .field("b", &off_course::b)
        .private_field("off", &off_course::off);
}

ONESCREEN_COMPONENT(off_course);

} // namespace game
