// SPDX-License-Identifier: MIT
#include "games/stumpy/stumpy.hpp"

namespace game {

using engine::ClassInfo;

void stumpy_runner::on_create() { rb = get_component<engine::RigidBody>(); }

// Moves the object directly and leaves the body's velocity alone. At speed 6 a 0.02 s frame
// advances it 0.12 units.
void stumpy_runner::on_frame() { object().translate({speed * runtime().frame_time(), 0, 0}); }

void stumpy_runner::on_collision_begin(const engine::Collision& c) {
    // Flips once for each contact that begins; resting against the wall doesn't flip it again.
    if (c.object && c.object->compare_tag("wall")) speed = -speed;
}

// Defined in this source file, so only code here can instantiate it; a runner described elsewhere
// would fail to link.
template <class C> void stumpy_runner::describe_runner(ClassInfo& c) {
    c.field("speed", &C::speed).private_field("rb", &C::rb);
}

void stumpy_ball::on_frame() {
    // The override replaces the base version, so without this call the ball would stop running.
    stumpy_runner::on_frame();
    auto& rt = runtime();
    if (rt.input().button("Jump")) object().translate({0, k_lift * rt.frame_time(), 0});
}

void stumpy_ball::describe(ClassInfo& c) { describe_runner<stumpy_ball>(c); }

void stumpy_enemy::describe(ClassInfo& c) { describe_runner<stumpy_enemy>(c); }

void camera_stumpy::on_frame() {
    engine::Vec3 p = object().position();
    // The height is set outright, without easing: a player at y 3 puts the camera at 4.09.
    object().set_position({p.x, player->position().y + k_height, p.z});
}

void camera_stumpy::describe(ClassInfo& c) { c.field("player", &camera_stumpy::player); }

void stumpy_goal::on_trigger_enter(engine::Collider& other) {
    if (other.object().compare_tag("Player") && !panel->active_self()) panel->set_active(true);
}

void stumpy_goal::describe(ClassInfo& c) { c.field("panel", &stumpy_goal::panel); }

void ball_spawn_stumpy::describe(ClassInfo& c) { c.field("ballzz", &ball_spawn_stumpy::ballzz); }

ONESCREEN_COMPONENT(stumpy_ball);
ONESCREEN_COMPONENT(stumpy_enemy);
ONESCREEN_COMPONENT(camera_stumpy);
ONESCREEN_COMPONENT(ball_spawn_stumpy);
ONESCREEN_COMPONENT(stumpy_goal);

} // namespace game
