// SPDX-License-Identifier: MIT
#include "frame/draw_football.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "frame/counters.hpp"
#include "frame/turn_towards.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec3;

namespace {
// The fixed step at time scale 1; the goal sequence multiplies it by the current scale.
constexpr float k_base_step = 0.02f;
constexpr float k_near_speed = 0.2f;
constexpr float k_run_speed = 1;
} // namespace

// real_player -------------------------------------------------------------------------------

void real_player::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    Vec3 ball = player_ball->position();
    // The step uses the speed chosen at the end of the previous frame, so a change of move below
    // shows one frame later.
    if (!draw_camm::c) o.set_position(engine::move_towards(o.position(), ball, move * dt));
    Vec3 me = o.position();
    // Each axis is compared on its own, which makes the zone a square on the ground; height plays
    // no part.
    bool near = std::fabs(ball.x - me.x) < dist_ball && std::fabs(ball.z - me.z) < dist_ball;
    move = near ? k_near_speed : k_run_speed;
    // This comes after the near or far choice so that it overrides both: the footballer stops
    // while the goal sequence runs.
    if (draw_camm::b) move = 0;
    if (draw_camm::c) puff->set_active(true);
    turn_towards(o, ball, dt * RotationSpeed, _direction, _lookRotation);
}

void real_player::describe(ClassInfo& c) {
    c.field("player_ball", &real_player::player_ball)
        .field("puff", &real_player::puff)
        .field("dist_ball", &real_player::dist_ball)
        .field("move", &real_player::move)
        .field("RotationSpeed", &real_player::RotationSpeed)
        .private_field("_direction", &real_player::_direction)
        .private_field("_lookRotation", &real_player::_lookRotation);
}

// draw_camm ---------------------------------------------------------------------------------

bool draw_camm::c = false;
// Both flags are class-wide, so real_player can read them and draw_goal can set b without holding
// a reference to the camera.
bool draw_camm::b = false;

// Static flags outlive the component, so they are cleared here; otherwise a new round would begin
// with the follow or goal state of the last one.
void draw_camm::on_start() {
    c = false;
    b = false;
}

// The camera passes through stages: while low it tilts until its pitch drops under the follow
// limit, then c is set and it follows the ball from the next frame on. The goal sequence is a
// separate move, applied after the follow move when both flags are set.
void draw_camm::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    Vec3 ball = player_ball->position();
    if (c) {
        turn_towards(o, ball, dt * RotationSpeed, _direction, _lookRotation);
        // The camera aims for 2 above the ball and z_off + 1 behind it, with z_off taken from the
        // previous frame: for a ball at z 5 and z_off 1, that is z 3.
        o.set_position(engine::move_towards(o.position(), {ball.x, ball.y + 2, ball.z - z_off - 1},
                                            m_speed * rt.time_scale()));
    }
    z_off = ball.z < k_line_z ? 1.8f : 1.0f;
    if (b) {
        // A step per frame, on purpose unscaled: the close-in is tied to the frame rate.
        o.set_position(
            engine::move_towards(o.position(), {ball.x, ball.y, ball.z - z_off}, m_speed));
        rt.set_time_scale(k_goal_time_scale);
        // The time scale must be set first, because it is read back here: 0.02 × 0.7 gives a fixed
        // step of 0.014, shortened in the same proportion as game time.
        rt.set_fixed_step(k_base_step * rt.time_scale());
    }
    if (o.position().y < k_low && !c) {
        // While the camera is still low and not yet following, a goal flag does not last past this
        // point in the frame.
        b = false;
        o.rotate(Vec3{-r_speed * dt, 0, 0});
        // Once c is set, the check above keeps this branch from running again, so the tilt happens
        // once per round.
        if (o.euler_angles().x < k_follow_pitch) c = true;
    }
}

void draw_camm::describe(ClassInfo& c) {
    c.field("player_ball", &draw_camm::player_ball)
        .field("r_speed", &draw_camm::r_speed)
        .field("m_speed", &draw_camm::m_speed)
        .field("z_off", &draw_camm::z_off)
        .field("RotationSpeed", &draw_camm::RotationSpeed)
        .private_field("_direction", &draw_camm::_direction)
        .private_field("_lookRotation", &draw_camm::_lookRotation)
        .static_field("c", &draw_camm::c)
        .static_field("b", &draw_camm::b);
}

// draw_football_coin ------------------------------------------------------------------------

void draw_football_coin::on_trigger_enter(engine::Collider& other) {
    engine::SceneObject& o = object();
    // Destruction waits for the end of the frame: a second collider of the player entering in
    // the same step must not count the coin again.
    if (o.destroying() || !other.object().compare_tag("Player")) return;
    auto& rt = runtime();
    rt.destroy(o);
    rt.instantiate(*c, o.position(), Quat::identity());
    // The total is shared with other games and is added to, not replaced: a first coin takes the
    // starting 2020 to 2030.
    coin_text::scorevalue += k_value;
}

void draw_football_coin::describe(ClassInfo& c) { c.field("c", &draw_football_coin::c); }

// draw_text ---------------------------------------------------------------------------------

void draw_text::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    if (rt.input().button_down("Fire1")) o.set_active(false);
    // A positive speed shrinks the hint. At 0.2 per second, the way from 1 down to 0.9 takes about
    // half a second.
    float d = speed * rt.frame_time();
    Vec3 s = o.local_scale() - Vec3{d, d, d};
    o.set_local_scale(s);
    // Only x is tested, as all three axes change by the same amount. At the upper edge b allows a
    // single turn: a frame that is still above 1 after turning does not reverse the speed again.
    if (s.x < 0.9f || (s.x > 1 && !b)) {
        speed = -speed;
        b = true;
    }
    // Back strictly between the edges, the upper turn is armed again.
    if (s.x > 0.9f && s.x < 1) b = false;
}

void draw_text::describe(ClassInfo& c) {
    c.field("speed", &draw_text::speed).field("b", &draw_text::b);
}

// move_field --------------------------------------------------------------------------------

bool move_field::x = false;

// The flag is static and nothing here clears it when the player leaves, so creating the field is
// what resets it.
void move_field::on_create() { x = false; }

void move_field::on_trigger_enter(engine::Collider& other) {
    if (other.object().compare_tag("Player")) x = true;
}

void move_field::describe(ClassInfo& c) { c.static_field("x", &move_field::x); }

// draw_goal ---------------------------------------------------------------------------------

void draw_goal::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    // This only raises the flag; the slow motion and the camera's approach begin when draw_camm
    // next runs its on_frame.
    draw_camm::b = true;
    won->set_active(true);
    // The drawing and lost references may be left empty, but won must be set.
    if (drawing) drawing->set_enabled(false);
    if (lost && lost->active_self()) lost->set_active(false);
}

void draw_goal::describe(ClassInfo& c) {
    c.field("won", &draw_goal::won)
        .field("lost", &draw_goal::lost)
        .field("drawing", &draw_goal::drawing);
}

ONESCREEN_COMPONENT(real_player);
ONESCREEN_COMPONENT(draw_camm);
ONESCREEN_COMPONENT(draw_football_coin);
ONESCREEN_COMPONENT(draw_text);
ONESCREEN_COMPONENT(move_field);
ONESCREEN_COMPONENT(draw_goal);

} // namespace game
