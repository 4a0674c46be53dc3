// SPDX-License-Identifier: MIT
#include "games/tennis/tennis.hpp"

#include "frame/turn_towards.hpp"

#include <algorithm>
#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Vec3;

namespace {
// Applied by the seventh return in tennis_player::on_trigger_enter and ended when the bot is
// knocked out, which sets the scale back to 1.
constexpr float k_slow_motion = 0.2f;
constexpr float k_base_step = 0.02f;
constexpr int k_fire_return = 7;
constexpr float k_crack_x = 2.21f;

engine::RigidBody* body_of(engine::SceneObject& o) { return o.get_component<engine::RigidBody>(); }

// An axis read as a button: its keys, or an on-screen control holding either of its ends.
bool axis_button(const engine::Input& in, const std::string& axis, bool up) {
    // The held form is true on each frame of the press, the up form only on the release. For
    // "Horizontal" the names tried are "Horizontal", "Horizontal-" and "Horizontal+", and one
    // match is enough.
    auto pick = [&](const std::string& n) { return up ? in.button_up(n) : in.button(n); };
    return pick(axis) || pick(axis + "-") || pick(axis + "+");
}
} // namespace

void tennis_shot(engine::SceneObject& ball, Vec3 from, Vec3 aim, float force, float up) {
    // The old velocity is replaced, not added to, so the incoming speed has no effect, nor has the
    // distance to the aim. With force 10, up 3 and an aim offset of (3, 0, 4), the result is (6,
    // 3, 8). An object without a rigid body is left alone.
    if (auto* rb = body_of(ball))
        rb->set_velocity((aim - from).normalized() * force + Vec3{0, up, 0});
}

// tennis_player -----------------------------------------------------------------------------

bool tennis_player::bbbb = false;

void tennis_player::on_create() { a = get_component<engine::AnimationController>(); }

void tennis_player::on_frame() {
    auto& rt = runtime();
    const engine::Input& in = rt.input();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    h = in.axis("Horizontal");
    g = in.axis("Vertical");
    if (axis_button(in, "Horizontal", false) || axis_button(in, "Vertical", false))
        a->set_bool("run", true);
    // Tested after the held keys, so a release wins on its own frame. If the other axis is still
    // held, the next frame sets "run" again.
    if (axis_button(in, "Horizontal", true) || axis_button(in, "Vertical", true))
        a->set_bool("run", false);
    o.translate({2 * speed * h * dt, 0, 2 * speed * g * dt});
    // Only the distance along z counts, on either side of the player. This block just plays the
    // animation; the ball is struck in on_trigger_enter.
    if (std::fabs(o.position().z - ball->position().z) < 4) {
        // The latch gives one swing per approach: it stays set while the ball is within 4 units
        // and is released once the ball is farther off.
        if (!aaaa) {
            a->set_trigger(bbbb ? "attack2" : "attack_1");
            aaaa = true;
        }
        a->set_trigger("idlez");
    } else {
        aaaa = false;
    }
    // The aim point moves against the player's sideways input and at half the walking rate, speed
    // rather than 2 * speed.
    if (hitting) aimtarget->translate({-h * speed * dt, 0, 0});
    // A and S override the planned stroke for the next return only, because each return works out
    // bbbb again from the pattern.
    if (in.key_down(Key::a)) bbbb = false;
    if (in.key_down(Key::s)) bbbb = true;
}

void tennis_player::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("ball")) return;
    auto& rt = runtime();
    Vec3 me = object().position();
    rt.instantiate(*qq, me, engine::Quat::identity());
    // Past the eighth return the pattern is used up: the last entry holds from then on.
    cccc = q[static_cast<size_t>(std::clamp(xx, 0, static_cast<int>(q.size()) - 1))];
    // The stroke uses the bbbb left by the previous return or by the A and S keys; this return's
    // pattern value takes effect one ball later. Setting bbbb before this test would shift the
    // whole pattern by one.
    if (!bbbb)
        tennis_shot(*ball, me, aimtarget->position(), force, up_force);
    else
        tennis_shot(*ball, me, a2->position(), force, 0.5f * up_force);
    // An even value makes the next return short. With the default pattern 1, 1, 2, 1, 2, 2, 1, 2
    // and no key pressed, returns 1 to 3 are long, 4 short, 5 long, 6 and 7 short, 8 long, and
    // from 9 on short.
    bbbb = cccc % 2 == 0;
    // Equality lets this happen once per player, since xx only grows. The seventh ball is already
    // on its way here, and yoyo decides what happens when it reaches the bot.
    if (++xx == k_fire_return) {
        tennis_bot::yoyo = true;
        fire->set_active(true);
        rt.set_time_scale(k_slow_motion);
        // Reads back the scale set just above, so the order matters: 0.02 * 0.2 gives a step of
        // 0.004.
        rt.set_fixed_step(k_base_step * rt.time_scale());
    }
}

void tennis_player::describe(ClassInfo& c) {
    c.field("speed", &tennis_player::speed)
        .field("h", &tennis_player::h)
        .field("g", &tennis_player::g)
        .private_field("a", &tennis_player::a)
        .field("ball", &tennis_player::ball)
        .field("aimtarget", &tennis_player::aimtarget)
        .field("a2", &tennis_player::a2)
        .field("hitting", &tennis_player::hitting)
        .field("aaaa", &tennis_player::aaaa)
        .field("force", &tennis_player::force)
        .field("up_force", &tennis_player::up_force)
        .field("qq", &tennis_player::qq)
        .field("fire", &tennis_player::fire)
        .private_field("q", &tennis_player::q)
        .private_field("xx", &tennis_player::xx)
        .private_field("cccc", &tennis_player::cccc)
        .static_field("bbbb", &tennis_player::bbbb);
}

// tennis_bot --------------------------------------------------------------------------------

bool tennis_bot::yoyo = false;
// One value for the whole class, whereas tennis_player keeps its latch of the same name in each
// object.
bool tennis_bot::aaaa = false;

void tennis_bot::on_create() {
    // Move() later overwrites only x, so the y and z taken here hold the bot to its starting
    // height and depth.
    targetposition = object().position();
    a = get_component<engine::AnimationController>();
}

void tennis_bot::Move() {
    engine::SceneObject& o = object();
    targetposition.x = ball->position().x;
    // The frame's step is capped at speed * frame time: at speed 50 and a 0.02 s frame, 1 unit. A
    // speed of 0 pins the bot in place, which the knock-out relies on.
    o.set_position(
        engine::move_towards(o.position(), targetposition, speed * runtime().frame_time()));
}

void tennis_bot::on_frame() {
    Move();
    a->set_bool("run", true);
    // The difference is signed, so a ball already past the bot still counts as near. With the bot
    // at z = 10, a ball at 7.5 starts a swing and one at 6 clears the latch. In final mode the bot
    // does not swing at all.
    if (object().position().z - ball->position().z < 3 && !yoyo) {
        if (!aaaa) {
            a->set_trigger("attack_1");
            aaaa = true;
        }
        a->set_trigger("idlez");
    } else {
        aaaa = false;
    }
    const engine::Input& in = runtime().input();
    // Enters final mode directly, without the fire object or the slow motion that come with the
    // seventh return.
    if (in.key_down(Key::z)) yoyo = true;
    if (in.key_down(Key::x)) splash->set_active(true);
    if (in.key_down(Key::c)) end_match();
}

void tennis_bot::end_match() {
    final->set_active(true);
    // tennis_cam::on_frame does nothing until this flag is set, then moves the camera every frame.
    tennis_cam::b = true;
}

void tennis_bot::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("ball")) return;
    auto& rt = runtime();
    Vec3 me = object().position();
    rt.instantiate(*qq, me, engine::Quat::identity());
    if (yoyo) {
        // This is also the win signal: tennis_umpire::on_frame watches whether this object is
        // active.
        exp->set_active(true);
        fire_trail->set_active(false);
        a->set_trigger("death");
        // on_frame goes on calling Move() after the knock-out; zero speed keeps the bot from
        // sliding after the ball.
        speed = 0;
        if (auto* rb = body_of(*ball)) rb->set_velocity({});
        rt.set_time_scale(1);
    } else {
        tennis_shot(*ball, me, aimtarget->position(), force, up_force);
    }
}

void tennis_bot::describe(ClassInfo& c) {
    c.field("speed", &tennis_bot::speed)
        .field("force", &tennis_bot::force)
        .field("up_force", &tennis_bot::up_force)
        .private_field("a", &tennis_bot::a)
        .field("ball", &tennis_bot::ball)
        .field("aimtarget", &tennis_bot::aimtarget)
        .field("targetposition", &tennis_bot::targetposition)
        .field("qq", &tennis_bot::qq)
        .field("splash", &tennis_bot::splash)
        .field("final", &tennis_bot::final)
        .field("fire_trail", &tennis_bot::fire_trail)
        .field("exp", &tennis_bot::exp)
        .operation("end_match", &tennis_bot::end_match)
        .static_field("yoyo", &tennis_bot::yoyo)
        .static_field("aaaa", &tennis_bot::aaaa);
}

// tennis_umpire ----------------------------------------------------------------------------

void tennis_umpire::on_frame() {
    if (m_ended) return;
    // The win is tested before the losing conditions, so the ball stopped by the knock-out is not
    // then counted as lying still.
    if (bot->exp->active_self()) return end(true);
    const Vec3 ball = bot->ball->position();
    const float dt = runtime().frame_time();
    constexpr float k_still_speed = 0.2f;
    // The limit is a speed turned into a distance per frame: 0.2 * 0.02 s = 0.004 units. One
    // faster frame puts the count back to 0, so only unbroken rest adds up to rest_time.
    m_still = (ball - m_last).length() < k_still_speed * dt ? m_still + dt : 0;
    m_last = ball;
    if (std::fabs(ball.x) > out_x || std::fabs(ball.z) > out_z || ball.y < out_y ||
        m_still >= rest_time)
        end(false);
}

void tennis_umpire::end(bool won) {
    // Set at once rather than after the delay, so the frames in between cannot schedule a second
    // or opposite result.
    m_ended = true;
    if (won)
        call_later("won", delay, [this] { bot->end_match(); });
    else
        call_later("lost", delay, [this] { lost_panel->set_active(true); });
}

void tennis_umpire::describe(ClassInfo& c) {
    c.field("bot", &tennis_umpire::bot)
        .field("lost_panel", &tennis_umpire::lost_panel)
        .field("out_x", &tennis_umpire::out_x)
        .field("out_z", &tennis_umpire::out_z)
        .field("out_y", &tennis_umpire::out_y)
        .field("delay", &tennis_umpire::delay)
        .field("rest_time", &tennis_umpire::rest_time)
        .private_field("m_ended", &tennis_umpire::m_ended)
        .private_field("m_last", &tennis_umpire::m_last)
        .private_field("m_still", &tennis_umpire::m_still);
}

// tennis_ball -------------------------------------------------------------------------------

bool tennis_ball::b = false;

void tennis_ball::on_trigger_enter(engine::Collider& other) {
    engine::SceneObject& t = other.object();
    Vec3 p = object().position();
    // Walls leave this flag alone, so it still names the last striker when tennis_wall::redirect
    // compares it.
    if (t.compare_tag("Player")) b = true;
    if (t.compare_tag("bot")) b = false;
    // The mark takes the ball's height and depth but a fixed x, so it lies on the wall plane
    // however deep the ball was when the contact was reported.
    if (t.compare_tag("right_wall"))
        runtime().instantiate(*crack, {k_crack_x, p.y, p.z}, engine::Quat::identity());
    if (t.compare_tag("left_wall"))
        runtime().instantiate(*crack, {-k_crack_x, p.y, p.z}, engine::Quat::identity());
}

void tennis_ball::describe(ClassInfo& c) {
    c.field("crack", &tennis_ball::crack).static_field("b", &tennis_ball::b);
}

// Walls, aim points, crack, camera ----------------------------------------------------------

void tennis_wall::redirect(engine::Collider& other, bool player_last) {
    engine::SceneObject& ball = other.object();
    // After a player's stroke the right wall redirects the ball and the left wall ignores it;
    // after the bot's stroke it is the other way round.
    if (!ball.compare_tag("ball") || tennis_ball::b != player_last) return;
    tennis_shot(ball, ball.position(), aimtarget->position(), force, up_force);
}

void tennis_wall::describe(ClassInfo& c) {
    c.field("aimtarget", &tennis_wall::aimtarget)
        .field("force", &tennis_wall::force)
        .field("up_force", &tennis_wall::up_force);
}

void tennis_target::on_frame() {
    engine::SceneObject& o = object();
    Vec3 p = o.position();
    // With the player at x = 2, the offset -2.7 gives z = -2.2 and the offset 2.3 gives z = 2.8.
    // The point's own x and y are kept.
    o.set_position({p.x, p.y, 0.25f * player->position().x + m_offset});
}

void tennis_target::describe(ClassInfo& c) { c.field("player", &tennis_target::player); }

// The ball creates its marks with the identity rotation, so their orientation comes from here.
void tennis_crack::on_create() { object().set_euler_angles({0, 90, 40.52f}); }

bool tennis_cam::b = false;

void tennis_cam::on_frame() {
    if (!b) return;
    engine::SceneObject& o = object();
    float dt = runtime().frame_time();
    // Turning and travelling run at separate rates: the camera turns towards cam_point2 while it
    // moves to cam_point.
    turn_towards(o, cam_point2->position(), dt * RotationSpeed, _direction, _lookRotation);
    o.set_position(engine::move_towards(o.position(), cam_point->position(), move * dt));
}

void tennis_cam::describe(ClassInfo& c) {
    c.field("cam_point", &tennis_cam::cam_point)
        .field("cam_point2", &tennis_cam::cam_point2)
        .field("move", &tennis_cam::move)
        .field("RotationSpeed", &tennis_cam::RotationSpeed)
        .private_field("_direction", &tennis_cam::_direction)
        .private_field("_lookRotation", &tennis_cam::_lookRotation)
        .static_field("b", &tennis_cam::b);
}

ONESCREEN_COMPONENT(tennis_player);
ONESCREEN_COMPONENT(tennis_bot);
ONESCREEN_COMPONENT(tennis_umpire);
ONESCREEN_COMPONENT(tennis_ball);
ONESCREEN_COMPONENT(tennis_left_wall);
ONESCREEN_COMPONENT(tennis_right_wall);
ONESCREEN_COMPONENT(tennis_right_target);
ONESCREEN_COMPONENT(tennis_bot_right_target);
ONESCREEN_COMPONENT(tennis_crack);
ONESCREEN_COMPONENT(tennis_cam);

} // namespace game
