// SPDX-License-Identifier: MIT
#include "games/football/football.hpp"

#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {
constexpr float k_keeper_edge = 0.436f;
constexpr float k_slow_motion = 0.2f;
// Physics step in seconds at normal speed; it is multiplied by the time scale when the ball is
// kicked.
constexpr float k_base_step = 0.02f;
} // namespace

// Moves the keeper and reverses speed in the caller's variable, so the new direction lasts into
// the next frame. The flag turned guards the left edge: after a reversal at -0.45 the next
// position may be -0.44, still outside, and without the flag the keeper would be sent back out. It
// is cleared once he is strictly between the edges.
void keeper_slide(engine::SceneObject& keeper, float& speed, bool& turned, float dt) {
    keeper.translate({speed * dt, 0, 0});
    float x = keeper.position().x;
    if (x > k_keeper_edge || (x < -k_keeper_edge && !turned)) {
        speed = -speed;
        turned = true;
    }
    if (x > -k_keeper_edge && x < k_keeper_edge) turned = false;
}

// foot_footballer ---------------------------------------------------------------------------

bool& foot_footballer::yoyo = FlyToCamera::arrived;
// Makes the shot and the slow motion start once, although the distance test stays true afterwards.
bool foot_footballer::aaaa = false;

void foot_footballer::on_create() {
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

void foot_footballer::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    o.translate({0, 0, speed * rt.frame_time()});
    a->set_bool("run", true);
    // yoyo is a reference to FlyToCamera::arrived, so it changes with that flag and has no value
    // of its own. While it is true, the yaw is held at 180 and the other two angles are kept.
    if (yoyo) {
        a->set_trigger("cover");
        Vec3 e = o.euler_angles();
        o.set_euler_angles({e.x, 180, e.z});
    }
    // Only the signed z distance counts: with the goal at z = 20 he stops once he is past 17,
    // wherever he is in x.
    if (goal->position().z - o.position().z < 3) {
        if (!aaaa) {
            a->set_trigger("attack_1");
            // Done under the latch because foot_goal sets the time scale back to 1; repeating this
            // every frame would slow the game down again after the goal.
            rt.set_time_scale(k_slow_motion);
            aaaa = true;
        }
        // Zero speed ends the translation above, and the freeze keeps physics from pushing him on.
        speed = 0;
        rb->freeze_all(true);
        // Tells foot_soccer to stop the ball and lets foot_round_watch show the kick pad.
        foot_soccer::yo = true;
    }
}

void foot_footballer::describe(ClassInfo& c) {
    c.field("speed", &foot_footballer::speed)
        .field("goal", &foot_footballer::goal)
        .private_field("a", &foot_footballer::a)
        .private_field("rb", &foot_footballer::rb)
        .static_field("yoyo", &foot_footballer::yoyo)
        .static_field("aaaa", &foot_footballer::aaaa);
}

// foot_soccer -------------------------------------------------------------------------------

bool foot_soccer::yo = false;
bool foot_soccer::aaaa = false;
bool foot_soccer::bbbb = false;

void foot_soccer::on_create() { rb = get_component<engine::RigidBody>(); }

void foot_soccer::on_frame() {
    auto& rt = runtime();
    if (rt.input().key_down(engine::Key::a) && !aaaa) {
        // The kick is sideways, up and forward in fixed proportion: force = 10 gives an impulse of
        // (-2, 8, 10). aaaa allows one kick, and foot_round_watch starts its wait from it.
        rb->add_force({-0.2f * force, 0.8f * force, force}, engine::ForceMode::impulse);
        // The step shrinks with the time scale, so that slow motion stays smooth: 0.02 × 0.2 =
        // 0.004 s. At normal speed it stays 0.02.
        rt.set_fixed_step(k_base_step * rt.time_scale());
        aaaa = true;
    }
    // yo stays true, so without bbbb the ball would be stopped again every frame and a kick could
    // not carry it away.
    if (yo && !bbbb) {
        // Switching to kinematic stops the body; switching back hands it to the world again.
        rb->set_kinematic(true);
        rb->set_kinematic(false);
        bbbb = true;
    }
}

void foot_soccer::describe(ClassInfo& c) {
    c.private_field("rb", &foot_soccer::rb)
        .field("force", &foot_soccer::force)
        .static_field("yo", &foot_soccer::yo)
        .static_field("aaaa", &foot_soccer::aaaa)
        .static_field("bbbb", &foot_soccer::bbbb);
}

// foot_defender -----------------------------------------------------------------------------

void foot_defender::on_create() { a = get_component<engine::AnimationController>(); }

void foot_defender::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    h = rt.input().axis("Horizontal");
    o.translate({2 * speed * h * dt, 0, 0});
    Vec3 p = o.position();
    // Set after the sideways move, so x keeps that move while z is tied to one unit ahead of the
    // footballer. Once the defender is turned, moving along its own x axis also changes z, and
    // this line takes that out.
    o.set_position({p.x, p.y, footballer->position().z + 1});
    o.rotate(Vec3{0, rot_speed * h * dt, 0});
    a->set_bool("run", true);
}

void foot_defender::describe(ClassInfo& c) {
    c.field("footballer", &foot_defender::footballer)
        .field("speed", &foot_defender::speed)
        .field("rot_speed", &foot_defender::rot_speed)
        .field("h", &foot_defender::h)
        .private_field("a", &foot_defender::a);
}

// foot_neutrals -----------------------------------------------------------------------------

void foot_neutrals::on_create() {
    // r is replaced only when a renderer was found; otherwise it keeps the value it had.
    if (auto* renderer = switch_on_first_renderer(object())) r = renderer;
    a = get_component<engine::AnimationController>();
}

void foot_neutrals::on_frame() {
    auto& rt = runtime();
    h = rt.input().axis("Horizontal");
    // Neutrals turn with the same input as the defender but do not move from here; equal rot_speed
    // values turn both by the same angle.
    object().rotate(Vec3{0, rot_speed * h * rt.frame_time(), 0});
}

void foot_neutrals::on_collision_begin(const engine::Collision& c) {
    // The contact is left wholly to join_or_trade. c.object is dereferenced, so it must not be
    // null.
    join_or_trade(object(), *c.object, r, m, defender, a);
}

void foot_neutrals::describe(ClassInfo& c) {
    c.field("m", &foot_neutrals::m)
        .private_field("r", &foot_neutrals::r)
        .private_field("a", &foot_neutrals::a)
        .field("rot_speed", &foot_neutrals::rot_speed)
        .field("h", &foot_neutrals::h)
        .field("defender", &foot_neutrals::defender);
}

// foot_enemy --------------------------------------------------------------------------------

void foot_enemy::on_create() {
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

void foot_enemy::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    Vec3 ball = player_ball->position();
    Vec3 me = o.position();
    float dx = std::fabs(ball.x - me.x), dz = std::fabs(ball.z - me.z);
    if (dx < dist_ball && dz < dist_ball) {
        // One axis beyond d2 is enough to chase. With dist_ball = 6 and d2 = 1, offsets of 0.5 and
        // 4 chase, while 0.5 and 0.5 stand. The run flag follows the result both ways, but outside
        // the square it is left as it was.
        bool chasing = dx > d2 || dz > d2;
        if (chasing) o.set_position(engine::move_towards(me, ball, move * dt));
        a->set_bool("run", chasing);
    }
    // Runs outside the notice square as well, so the enemy faces the player at any distance.
    turn_towards(o, ball, dt * RotationSpeed, _direction, _lookRotation);
}

void foot_enemy::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("Player")) return;
    a->set_trigger("death");
    rb->add_force({x_force, force, 2 * force}, engine::ForceMode::impulse);
    // aaaa belongs to this one enemy: the text appears once for each, while the death trigger and
    // the push repeat with every contact.
    if (!aaaa) {
        runtime().instantiate(*p_text, object().position() + Vec3{0, 1, 0},
                              engine::Quat::identity());
        aaaa = true;
    }
}

void foot_enemy::describe(ClassInfo& c) {
    c.private_field("a", &foot_enemy::a)
        .private_field("rb", &foot_enemy::rb)
        .field("force", &foot_enemy::force)
        .field("x_force", &foot_enemy::x_force)
        .private_field("aaaa", &foot_enemy::aaaa)
        .field("player_ball", &foot_enemy::player_ball)
        .field("p_text", &foot_enemy::p_text)
        .field("move", &foot_enemy::move)
        .field("dist_ball", &foot_enemy::dist_ball)
        .field("d2", &foot_enemy::d2)
        .private_field("_direction", &foot_enemy::_direction)
        .private_field("_lookRotation", &foot_enemy::_lookRotation)
        .field("RotationSpeed", &foot_enemy::RotationSpeed);
}

// foot_goalchie -----------------------------------------------------------------------------

bool foot_goalchie::b = false;

void foot_goalchie::on_create() { a = get_component<engine::AnimationController>(); }

void foot_goalchie::on_frame() {
    auto& rt = runtime();
    if (rt.input().key_down(engine::Key::a)) {
        // Zeroed before the slide below, so the keeper stands still from this very frame;
        // reversing a zero speed later changes nothing.
        speed = 0;
        a->set_bool("run", true);
    }
    keeper_slide(object(), speed, b, rt.frame_time());
}

void foot_goalchie::describe(ClassInfo& c) {
    c.field("speed", &foot_goalchie::speed)
        .private_field("a", &foot_goalchie::a)
        .static_field("b", &foot_goalchie::b);
}

// foot_goal ---------------------------------------------------------------------------------

void foot_goal::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("ball")) return;
    finished_panel->set_active(true);
    splash->set_active(true);
    // Ends the slow motion that foot_footballer started before the shot.
    runtime().set_time_scale(1);
}

void foot_goal::describe(ClassInfo& c) {
    c.field("finished_panel", &foot_goal::finished_panel).field("splash", &foot_goal::splash);
}

// foot_cam ----------------------------------------------------------------------------------

bool foot_cam::b = false;

void foot_cam::on_frame() {
    // The values in braces are matched by position, so their order must be kept.
    fly_to_camera(object(), {footballer, cam_point, cam_point2, z_offset, move, RotationSpeed}, b,
                  _direction, _lookRotation);
}

void foot_cam::describe(ClassInfo& c) {
    c.field("footballer", &foot_cam::footballer)
        .field("cam_point", &foot_cam::cam_point)
        .field("cam_point2", &foot_cam::cam_point2)
        .field("z_offset", &foot_cam::z_offset)
        .field("move", &foot_cam::move)
        .private_field("_direction", &foot_cam::_direction)
        .private_field("_lookRotation", &foot_cam::_lookRotation)
        .field("RotationSpeed", &foot_cam::RotationSpeed)
        .static_field("b", &foot_cam::b);
}

// foot_round_watch ---------------------------------------------------------------------------

void foot_round_watch::on_frame() {
    auto& rt = runtime();
    if (won && won->active_self()) {
        // A slow ball may still score after the wait: the goal stands.
        if (lost && lost->active_self()) lost->set_active(false);
        // A win ends the watch for good as long as the panel stays active: no pad, no wait, no
        // lost panel.
        return;
    }
    // Placed after the win test, so a goal can still replace the lost panel.
    if (lost && lost->active_self()) return;
    if (kick_pad && !kick_pad->active_self() && foot_soccer::yo) kick_pad->set_active(true);
    // A negative m_kicked_at means no kick has been seen yet, so the time is taken once, on the
    // first frame after the kick.
    if (foot_soccer::aaaa && m_kicked_at < 0) m_kicked_at = rt.game_time();
    const bool off_pitch = ball && ball->position().y < -3;
    // With a kick at 12 and miss_seconds = 4, the round is lost once the time is past 16. Falling
    // below y = -3 loses it at once, even without a kick.
    const bool missed = m_kicked_at >= 0 && rt.game_time() - m_kicked_at > miss_seconds;
    if ((off_pitch || missed) && lost) lost->set_active(true);
}

void foot_round_watch::describe(ClassInfo& c) {
    c.field("ball", &foot_round_watch::ball)
        .field("kick_pad", &foot_round_watch::kick_pad)
        .field("won", &foot_round_watch::won)
        .field("lost", &foot_round_watch::lost)
        .field("miss_seconds", &foot_round_watch::miss_seconds);
}

// foot_team_colour ---------------------------------------------------------------------------

void foot_team_colour::on_create() {
    m_first = object().get_component_in_children<engine::Renderer>(true);
    // The starting colour counts as already seen, so the parts keep their own colours until the
    // first change.
    if (m_first) m_seen = m_first->material();
}

void foot_team_colour::on_frame() {
    if (!m_first) return;
    const engine::Color c = m_first->material();
    // Stops here while the colour is unchanged, so the parts are repainted only when the first
    // renderer takes on another colour.
    if (c == m_seen) return;
    m_seen = c;
    // Empty entries and parts without a renderer are skipped.
    for (const auto& p : parts)
        if (auto* r = p ? p->get_component<engine::Renderer>() : nullptr) r->set_material(c);
}

void foot_team_colour::describe(ClassInfo& c) { c.field("parts", &foot_team_colour::parts); }

ONESCREEN_COMPONENT(foot_footballer);
ONESCREEN_COMPONENT(foot_soccer);
ONESCREEN_COMPONENT(foot_defender);
ONESCREEN_COMPONENT(foot_neutrals);
ONESCREEN_COMPONENT(foot_enemy);
ONESCREEN_COMPONENT(foot_goalchie);
ONESCREEN_COMPONENT(foot_goal);
ONESCREEN_COMPONENT(foot_cam);
ONESCREEN_COMPONENT(foot_g);
ONESCREEN_COMPONENT(foot_team_colour);
ONESCREEN_COMPONENT(foot_round_watch);

} // namespace game
