// SPDX-License-Identifier: MIT
#include "games/drawfoot/draw_football.hpp"

#include "engine/render/camera.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec3;

// draw_player -------------------------------------------------------------------------------

void draw_player::on_frame() {
    auto& rt = runtime();
    auto& in = rt.input();
    // Without a main camera p keeps its last value, and a held button goes on laying dots there.
    if (engine::Camera* cam = engine::Camera::main(rt)) {
        engine::Vec2 s = in.pointer_position();
        Vec3 w = cam->screen_to_world({s.x, s.y, 0});
        p = {w.x, w.y};
    }
    if (in.mouse_button(0))
        rt.instantiate(*ball, {p.x, p.y, object().position().z}, Quat::identity());
}

void draw_player::describe(ClassInfo& c) {
    c.field("ball", &draw_player::ball).field("p", &draw_player::p);
}

// cam_draw_football, draw_out ----------------------------------------------------------------

void cam_draw_football::on_frame() {
    engine::SceneObject& o = object();
    Vec3 p = o.position();
    // The limit is tested before the step, so the camera can end slightly past it: from z 2.52 it
    // moves to 2.54 and then stays. The step is per frame, not per second.
    if (move_field::x && p.z < k_end_z) o.set_position({p.x, p.y, p.z + k_step});
}

void draw_out::on_trigger_enter(engine::Collider& other) {
    // A win panel already showing blocks the loss, so the ball dropping in after a goal does not
    // show both. With no win panel assigned, the fall counts as a loss.
    if (!other.object().compare_tag("Player") || (won && won->active_self())) return;
    if (lost) lost->set_active(true);
}

void draw_out::describe(ClassInfo& c) {
    c.field("won", &draw_out::won).field("lost", &draw_out::lost);
}

ONESCREEN_COMPONENT(draw_player);
ONESCREEN_COMPONENT(cam_draw_football);
ONESCREEN_COMPONENT(draw_out);

} // namespace game
