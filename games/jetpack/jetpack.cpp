// SPDX-License-Identifier: MIT
#include "games/jetpack/jetpack.hpp"

namespace game {

using engine::ForceMode;
using engine::Vec3;

namespace {
// Runs the jetpack race by rewriting body velocities each frame and toggling objects on touch.
// ball_jetpack keeps two states: z for the boost phase, set by a trigger and advanced by forward
// speed, and y, which latches once cruising speed has been exceeded. ai_players uses a similar
// latch for its forward speed and another for its first climb. The track pieces hold no state of
// their own and react to tags, and the camera follows the ball after a start offset is taken.
bool player(const engine::Collider& other) { return other.object().compare_tag("Player"); }
bool touches(const engine::Collision& col, const char* tag) { return col.object->compare_tag(tag); }
bool jump_held(engine::Runtime& rt) { return rt.input().button("Jump"); }
} // namespace

// The player's ball ------------------------------------------------------------------------------

void ball_jetpack::on_create() {
    rb = get_component<engine::RigidBody>();
    // Gravity belongs to the runtime, so this affects the other bodies in the scene too.
    runtime().set_gravity({0, -29.8f, 0});
}

void ball_jetpack::on_frame() {
    Vec3 v = rb->velocity();
    // Nothing sets y back to 0, so the launch phase with its pushes happens once per ball.
    if (v.z > hor_speed) y = 1;
    // Launch pushes the ball with a force until it passes hor_speed; from then on the forward
    // speed is pinned to that value.
    if (z == 0) {
        if (y == 0)
            rb->add_force({0, 0, 100});
        else
            rb->set_velocity({0, v.y, hor_speed});
    }
    // The phases are separate tests rather than an else chain, so a boost that passes k_boost_top
    // already gets its first slowing push in the same frame.
    if (z == 1) {
        rb->add_force({0, 0, 1000});
        flare->set_active(true);
        if (rb->velocity().z > k_boost_top) z = 2;
    }
    if (z == 2) {
        rb->add_force({0, 0, -25});
        // Slowing ends below hor_speed, 10 by default, and the cruise branch pins the speed again
        // on the next frame. The flare stays lit through both boosting and slowing.
        if (rb->velocity().z < hor_speed) {
            z = 0;
            flare->set_active(false);
        }
    }
    // Read after the phase code, so that the vertical writes below carry the new forward speed
    // along instead of overwriting it.
    const float vz = rb->velocity().z;
    const float pitch = turn_up_down * runtime().frame_time();
    if (jump_held(runtime())) {
        rb->set_velocity({0, y == 0 ? 4 : up_speed, vz});
        // Holding Jump is also what releases a ball that an obstacle has frozen.
        rb->set_kinematic(false);
        object().rotate(Vec3{1, 0, 0}, -pitch);
        return;
    }
    // A ball stopped by an obstacle neither sinks nor pitches until Jump is held.
    if (rb->kinematic) return;
    rb->set_velocity({0, y == 0 ? -4 : -down_speed, vz});
    object().rotate(Vec3{1, 0, 0}, pitch);
}

void ball_jetpack::on_trigger_enter(engine::Collider& other) {
    // A pickup taken while slowing starts the boost over, because z is set whatever its value.
    if (other.object().compare_tag("pickup_speedz"))
        z = 1;
    else if (other.object().compare_tag("coinzzzz"))
        runtime().instantiate(*c, object().position(), engine::Quat{});
}

void ball_jetpack::on_collision_begin(const engine::Collision& col) {
    if (!touches(col, "obstaclez")) return;
    // The freeze lasts until on_frame sees Jump held.
    rb->set_kinematic(true);
    runtime().instantiate(*smash, object().position(), engine::Quat{});
}

void ball_jetpack::describe(engine::ClassInfo& cls) {
    cls.private_field("rb", &ball_jetpack::rb)
        .field("flare", &ball_jetpack::flare)
        .field("smash", &ball_jetpack::smash)
        .field("c", &ball_jetpack::c)
        .private_field("z", &ball_jetpack::z)
        .private_field("y", &ball_jetpack::y)
        .field("speed", &ball_jetpack::speed)
        .field("hor_speed", &ball_jetpack::hor_speed)
        .field("up_speed", &ball_jetpack::up_speed)
        .field("down_speed", &ball_jetpack::down_speed)
        .field("turn_up_down", &ball_jetpack::turn_up_down);
}

// Computer balls ---------------------------------------------------------------------------------

void ai_players::on_create() { rb = get_component<engine::RigidBody>(); }

void ai_players::on_frame() {
    Vec3 vel = rb->velocity();
    // The first time the speed is exceeded it is cut to ai_hor_speed and y latches; later frames
    // land in the last branch, which holds that speed. Before that, the ball is pushed by a force.
    if (vel.z > ai_hor_speed) {
        y = 1;
        rb->set_velocity({0, vel.y, ai_hor_speed});
    } else if (y == 0) {
        rb->add_force({0, 0, 100});
    } else {
        rb->set_velocity({0, vel.y, ai_hor_speed});
    }
    // Reads z afresh, so the forward speed set just above survives the vertical change.
    auto vertical = [&](float vy) { rb->set_velocity({0, vy, rb->velocity().z}); };
    // Until the first time above k_top the ball is driven upwards each frame. Afterwards v stays 1
    // and the vertical speed is written just outside the band: down above 30, up below 2.4.
    if (v == 0) vertical(ai_up_down_speed);
    const float h = object().position().y;
    if (h > k_top) {
        vertical(-ai_up_down_speed);
        v = 1;
    }
    if (h < k_bottom) vertical(ai_up_down_speed);
    // The same input that frees the player's ball frees these as well.
    if (jump_held(runtime())) rb->set_kinematic(false);
}

void ai_players::describe(engine::ClassInfo& c) {
    c.field("ai_hor_speed", &ai_players::ai_hor_speed)
        .field("ai_up_down_speed", &ai_players::ai_up_down_speed)
        .private_field("v", &ai_players::v)
        .private_field("y", &ai_players::y)
        .private_field("rb", &ai_players::rb);
}

// Track pieces -----------------------------------------------------------------------------------

void pickup::on_trigger_enter(engine::Collider& other) {
    if (!player(other)) return;
    Vec3 at = p->position();
    // Measured from p, not from the pickup: with p at z = 50 the copy appears at z = 60.
    runtime().instantiate(*a, {at.x, at.y, at.z + 10}, engine::Quat{});
    object().set_active(false);
}

void pickup::describe(engine::ClassInfo& c) { c.field("a", &pickup::a).field("p", &pickup::p); }

void coinz_collectz::on_trigger_enter(engine::Collider& other) {
    // The coin hides itself here, while the effect is spawned by ball_jetpack's own trigger
    // handler.
    if (player(other)) object().set_active(false);
}

void finish_line::on_trigger_enter(engine::Collider& other) {
    if (!player(other)) return;
    object().set_active(false);
    f->set_active(true);
}

void finish_line::describe(engine::ClassInfo& c) { c.field("f", &finish_line::f); }

void fallzz::on_collision_begin(const engine::Collision& col) {
    if (touches(col, "finish_line")) p->set_active(true);
}

void fallzz::describe(engine::ClassInfo& c) { c.field("p", &fallzz::p); }

void fall_cube::on_collision_begin(const engine::Collision& col) {
    if (touches(col, "road")) r->set_active(true);
}

void fall_cube::describe(engine::ClassInfo& c) { c.field("r", &fall_cube::r); }

void front_barrier_script::on_collision_begin(const engine::Collision& col) {
    if (touches(col, "Player")) runtime().destroy(object());
}

void hit_bar_player::on_collision_begin(const engine::Collision& col) {
    if (touches(col, "Player")) r->set_active(true);
}

void hit_bar_player::describe(engine::ClassInfo& c) { c.field("r", &hit_bar_player::r); }

void red_ball_bounce::on_create() { rb = get_component<engine::RigidBody>(); }

void red_ball_bounce::on_collision_begin(const engine::Collision&) {
    // Clearing the velocity first makes each bounce equally strong; otherwise the speed of the
    // fall would use up part of the impulse.
    rb->set_velocity({});
    rb->add_force({0, force, 0}, ForceMode::impulse);
}

void red_ball_bounce::describe(engine::ClassInfo& c) {
    c.private_field("rb", &red_ball_bounce::rb).field("force", &red_ball_bounce::force);
}

void ball_snake::on_collision_begin(const engine::Collision& col) {
    if (touches(col, "disc")) runtime().destroy(object());
}

// Camera -----------------------------------------------------------------------------------------

void jetpack_cam::on_start() { offset = object().position() - ball->position(); }

void jetpack_cam::on_late_frame() {
    Vec3 at = ball->position() + offset;
    // x stays the camera's own. With an offset of -8 along z, a ball at z = 100 puts the camera at
    // 92.
    object().set_position({object().position().x, at.y, at.z});
}

void jetpack_cam::describe(engine::ClassInfo& c) {
    c.field("ball", &jetpack_cam::ball).private_field("offset", &jetpack_cam::offset);
}

ONESCREEN_COMPONENT(ball_jetpack);
ONESCREEN_COMPONENT(ai_players);
ONESCREEN_COMPONENT(pickup);
ONESCREEN_COMPONENT(coinz_collectz);
ONESCREEN_COMPONENT(finish_line);
ONESCREEN_COMPONENT(fallzz);
ONESCREEN_COMPONENT(fall_cube);
ONESCREEN_COMPONENT(front_barrier_script);
ONESCREEN_COMPONENT(hit_bar_player);
ONESCREEN_COMPONENT(red_ball_bounce);
ONESCREEN_COMPONENT(ball_snake);
ONESCREEN_COMPONENT(jetpack_cam);

} // namespace game
