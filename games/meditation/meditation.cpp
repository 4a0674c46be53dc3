// SPDX-License-Identifier: MIT
#include "games/meditation/meditation.hpp"

namespace game {

using engine::Vec3;

// Moves a figure towards the current waypoint while input is held, and lets trigger contacts
// decide what happens next. Only touching a "point" advances the index that on_frame steers by;
// reaching the waypoint's position does not. Enemies run independently, setting their velocity
// each frame from a signed speed that a wall contact negates.
void meditation_player::on_frame() {
    const auto& in = runtime().input();
    if (!(in.mouse_button(0) || in.touch_count() > 0 || in.button("Jump"))) return;
    if (static_cast<size_t>(x) >= p.size()) return; // a scene with fewer waypoints ends early
    engine::SceneObject& o = object();
    Vec3 at = o.position();
    Vec3 to = p[static_cast<size_t>(x)]->position();
    // The figure's own height replaces the waypoint's, so the walk stays level.
    o.set_position(engine::move_towards(at, {to.x, at.y, to.z}, move * runtime().frame_time()));
}

void meditation_player::on_trigger_enter(engine::Collider& other) {
    engine::SceneObject& t = other.object();
    // The index stops at 6: a touch at 5 makes it 6, a touch at 6 leaves it there.
    if (t.compare_tag("point") && x <= k_last_waypoint - 1) ++x;
    if (t.compare_tag("white_trig")) {
        runtime().instantiate(*splash, object().position(), engine::Quat{});
        runtime().destroy(t);
    }
    if (t.compare_tag("end_target")) final->set_active(true);
}

void meditation_player::describe(engine::ClassInfo& c) {
    c.field("p", &meditation_player::p)
        .private_field("x", &meditation_player::x)
        .field("splash", &meditation_player::splash)
        .field("final", &meditation_player::final)
        .field("move", &meditation_player::move);
}

void meditation_enemies::on_create() { rb = get_component<engine::RigidBody>(); }

void meditation_enemies::on_frame() {
    rb->set_velocity(object().right() * (speed * runtime().frame_time()));
}

void meditation_enemies::on_collision_begin(const engine::Collision& col) {
    // Flipping the sign is enough, as the next frame builds the velocity from it.
    if (col.object->compare_tag("wall")) speed = -speed;
}

void meditation_enemies::describe(engine::ClassInfo& c) {
    c.field("speed", &meditation_enemies::speed).private_field("rb", &meditation_enemies::rb);
}

ONESCREEN_COMPONENT(meditation_player);
ONESCREEN_COMPONENT(meditation_enemies);

} // namespace game
