// SPDX-License-Identifier: MIT
#include "games/climb/climb.hpp"

#include <cmath>

#include "engine/physics3d/physics3d.hpp"
#include "engine/services/data_services.hpp"

namespace game {

using engine::ClassInfo;

// Moves the climbers' hands, the camera and the finish of the race. climb_control raises the
// player's cubes while a key or a press flag is held, and climb_ai raises one rival cube at a
// time, changing hands by their height gap. climb_cam trails a cube's height, and climb_finishline
// responds when an object tagged "ball" enters its trigger.
void climb_control::on_frame() {
    auto& rt = runtime();
    engine::Vec3 step{0, speed * rt.frame_time(), 0};
    if (rt.input().key(engine::Key::z)) left_cube->translate(step);
    if (rt.input().key(engine::Key::x)) right_cube->translate(step);
    if (a) left_cube->translate(step);
    if (b) right_cube->translate(step);
}

// The four operations only switch the held flags; the movement itself happens in on_frame.
void climb_control::describe(ClassInfo& c) {
    c.field("left_cube", &climb_control::left_cube)
        .field("right_cube", &climb_control::right_cube)
        .field("speed", &climb_control::speed)
        .private_field("a", &climb_control::a)
        .private_field("b", &climb_control::b)
        .operation("leftpress", &climb_control::leftpress)
        .operation("leftpressup", &climb_control::leftpressup)
        .operation("rightpress", &climb_control::rightpress)
        .operation("rightpressup", &climb_control::rightpressup);
}

void climb_ai::on_frame() {
    engine::Vec3 step{0, speed * runtime().frame_time(), 0};
    (a ? right_ai_cube : left_ai_cube)->translate(step);
    float d = std::fabs(left_ai_cube->position().y - right_ai_cube->position().y);
    // With h at 1, the left hand climbs until the gap is, say, 1.02, and then the right hand takes
    // over. The gap is still above h on the next frame, so without b the hands would swap back at
    // once.
    if (d > h && !b) {
        b = true;
        c = false;
        a = !a;
    }
    // The gap closes as the lower hand catches up, and this allows the next switch, which comes
    // when that hand leads by more than h.
    if (d < h && !c) {
        b = false;
        c = true;
    }
}

void climb_ai::describe(ClassInfo& c) {
    c.field("left_ai_cube", &climb_ai::left_ai_cube)
        .field("right_ai_cube", &climb_ai::right_ai_cube)
        .field("speed", &climb_ai::speed)
        .field("h", &climb_ai::h)
        .private_field("a", &climb_ai::a)
        .private_field("b", &climb_ai::b)
        .private_field("c", &climb_ai::c);
}

void climb_cam::on_frame() {
    engine::SceneObject& cam = object();
    engine::Vec3 p = cam.position();
    // The camera keeps its own x and z and aims h above the cube. With the cube at 4 and h at 2 it
    // settles at 6.
    engine::Vec3 target{p.x, cube->position().y + h, p.z};
    cam.set_position(engine::move_towards(p, target, speed * runtime().time_scale()));
}

void climb_cam::describe(ClassInfo& c) {
    c.field("speed", &climb_cam::speed).field("h", &climb_cam::h).field("cube", &climb_cam::cube);
}

void climb_finishline::on_start() {
    // The analytics service is optional: when the runtime has none, the race still runs and
    // nothing is reported.
    if (auto* a = runtime().module<engine::AnalyticsService>()) a->game_started();
}

void climb_finishline::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("ball")) return;
    won_panel1->set_active(true);
    won_panel2->set_active(true);
    if (auto* a = runtime().module<engine::AnalyticsService>()) a->game_finished(10.0f);
}

void climb_finishline::describe(ClassInfo& c) {
    c.field("won_panel1", &climb_finishline::won_panel1)
        .field("won_panel2", &climb_finishline::won_panel2);
}

ONESCREEN_COMPONENT(climb_control);
ONESCREEN_COMPONENT(climb_ai);
ONESCREEN_COMPONENT(climb_cam);
ONESCREEN_COMPONENT(climb_finishline);

} // namespace game
