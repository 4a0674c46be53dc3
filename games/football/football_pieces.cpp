// SPDX-License-Identifier: MIT
#include "games/football/football_pieces.hpp"

#include <cmath>

#include "games/football/football.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// Small components for the football scenes: each reacts to a frame, a touch or a trigger, then
// moves an object or switches the scene objects registered in its describe. The touch handlers
// here compare a tag first and leave on a mismatch. football_enemy works differently: it overrides
// the input hooks of character_motor, so its steering passes through the fields v and h.
void f_enemy_follow::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float scale = rt.time_scale();
    Vec3 ball = player_ball->position();
    Vec3 me = o.position();
    // The reach is a square on the ground plane, not a circle: with dist_ball 0.5, offsets of 0.4
    // on both x and z pass although the distance is about 0.57. Height is left out of the test,
    // yet the step goes towards the ball's full position.
    if (std::fabs(ball.x - me.x) < dist_ball && std::fabs(ball.z - me.z) < dist_ball)
        o.set_position(engine::move_towards(me, ball, move * scale));
    turn_towards(o, ball, scale * RotationSpeed, _direction, _lookRotation);
}

void f_enemy_follow::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("Player")) return;
    r->set_active(true);
    e->set_active(false);
}

void f_enemy_follow::describe(ClassInfo& c) {
    c.field("player_ball", &f_enemy_follow::player_ball)
        .field("dist_ball", &f_enemy_follow::dist_ball)
        .field("move", &f_enemy_follow::move)
        .field("RotationSpeed", &f_enemy_follow::RotationSpeed)
        .private_field("_direction", &f_enemy_follow::_direction)
        .private_field("_lookRotation", &f_enemy_follow::_lookRotation)
        .field("r", &f_enemy_follow::r)
        .field("e", &f_enemy_follow::e);
}

void goalchie::on_frame() { keeper_slide(object(), speed, b, runtime().frame_time()); }

void goalchie::describe(ClassInfo& c) {
    c.field("speed", &goalchie::speed).private_field("b", &goalchie::b);
}

bool goal::b = false;

void goal::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    s->set_active(true);
    f1->set_active(true);
    f2->set_active(true);
    g->set_active(true);
    path->set_active(false);
    b = true;
    color_sp->set_active(true);
    // A goal also returns the game to normal speed, whatever time scale was in force.
    runtime().set_time_scale(1);
}

void goal::describe(ClassInfo& c) {
    c.field("s", &goal::s)
        .field("f1", &goal::f1)
        .field("f2", &goal::f2)
        .field("g", &goal::g)
        .field("color_sp", &goal::color_sp)
        .field("path", &goal::path)
        .static_field("b", &goal::b);
}

void f_d::describe(ClassInfo& c) { c.field("n", &f_d::n); }

void detect_football_ground::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("ground")) return;
    n->set_active(true);
    b->set_active(false);
}

void detect_football_ground::describe(ClassInfo& c) {
    c.field("n", &detect_football_ground::n).field("b", &detect_football_ground::b);
}

void obs_foot::on_trigger_enter(engine::Collider& other) {
    // Each entry into the ground leaves another copy, since the object itself stays.
    if (other.object().compare_tag("ground"))
        runtime().instantiate(*crackz, object().position(), engine::Quat::identity());
}

void obs_foot::describe(ClassInfo& c) { c.field("crackz", &obs_foot::crackz); }

engine::Vec2 football_enemy::tank_input() {
    engine::Vec2 in = axes();
    v = tank_scale(in.x);
    h = in.y;
    return {v, h};
}

engine::Vec2 football_enemy::direct_input() {
    if (walking()) {
        // The fields themselves are scaled, so the shrink compounds per call: with a scale of 0.5,
        // v = 1 gives 0.5, then 0.25, and stays there after walking ends until something writes v
        // again.
        v *= m_walkScale;
        h *= m_walkScale;
    }
    return {v, h};
}

void football_enemy::describe(ClassInfo& c) {
    describe_motor(c);
    c.field("v", &football_enemy::v).field("h", &football_enemy::h);
}

ONESCREEN_COMPONENT(f_enemy_follow);
ONESCREEN_COMPONENT(goalchie);
ONESCREEN_COMPONENT(goal);
ONESCREEN_COMPONENT(f_d);
ONESCREEN_COMPONENT(detect_football_ground);
ONESCREEN_COMPONENT(obs_foot);
ONESCREEN_COMPONENT(football_enemy);

} // namespace game
