// SPDX-License-Identifier: MIT
#include "games/kick/kick.hpp"

#include <cmath>
#include <string>

#include "engine/core/round_state.hpp"
#include "frame/turn_towards.hpp"

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Vec3;

namespace {
// Plays a round in which static flags carry messages between components. The fallers turn keys
// into flags, the spines spend theirs on impulses, and the camera and the on-screen controls read
// theirs to change target or visibility. Obstacles and the main spine write to meters declared
// elsewhere, and the shrinking ring closes the round by stopping time. Since the flags are
// class-wide, the list at the end of the code names them as state of the round.
const Vec3 k_kick{0, 0, 250};
// Three hits add 3 * 33.1 = 99.3 to the meter.
constexpr float k_ouch = 33.1f;
// A world-space offset, 10 up and 7 back along z, so the camera does not swing round when its
// target turns.
const Vec3 k_cam_offset{0, 10, -7};

// Takes the flag by reference and clears it, so one request gives one impulse however many frames
// follow. Requests repeated before the spine runs merge into one.
void kick_once(bool& due, engine::RigidBody& rb) {
    if (!due) return;
    rb.add_force(k_kick, engine::ForceMode::impulse);
    due = false;
}
} // namespace

// Spines ------------------------------------------------------------------------------------

bool kick_spine::b = false;
bool kick_spine::c = false;

void kick_spine::on_create() { rb = get_component<engine::RigidBody>(); }

// The two flags are spent separately, so if both are due in one frame both impulses are added.
void kick_spine::on_frame() {
    kick_once(b, *rb);
    kick_once(c, *rb);
    // Truncation drops the fraction towards zero: 12.9 counts as 12 and -0.5 as 0.
    kick_meters::tttt = static_cast<int>(std::trunc(object().position().z));
}

void kick_spine::describe(ClassInfo& cl) {
    cl.private_field("rb", &kick_spine::rb)
        .static_field("b", &kick_spine::b)
        .static_field("c", &kick_spine::c);
}

// Each N has its own flag, so a kick for one further character leaves the other alone.
template <int N> bool kick_spine_io<N>::b = false;

template <int N> void kick_spine_io<N>::on_frame() { kick_once(b, *rb); }

template <int N> void kick_spine_io<N>::describe(ClassInfo& c) {
    c.private_field("rb", &kick_spine_io<N>::rb).static_field("b", &kick_spine_io<N>::b);
}

// Walkers -----------------------------------------------------------------------------------

void kick_walker::walk() {
    auto& rt = runtime();
    h = rt.input().axis("Horizontal");
    // The steer and the forward step are independent: with front_speed at 0 the character stops
    // advancing but can still be steered.
    object().translate({h * speed * rt.frame_time(), 0, front_speed});
}

// Leaves a copy of the smoke where the character stands and ends its forward walk.
void kick_walker::leave_smoke() {
    runtime().instantiate(*smoke, object().position(), engine::Quat::identity());
    front_speed = 0;
}

void kick_walker::describe(ClassInfo& c) {
    c.field("h", &kick_walker::h)
        .field("speed", &kick_walker::speed)
        .field("front_speed", &kick_walker::front_speed)
        .field("smoke", &kick_walker::smoke)
        .private_field("a", &kick_walker::a);
}

// Set by the Z key or by kick_ground; nothing in the frame code clears it, so the walk stays over
// for the round.
bool kick_faller::qqqq = false;

void kick_faller::on_frame() {
    const engine::Input& in = runtime().input();
    // Walking comes before the keys, so on the frame of the kick the smoke appears where that last
    // step ended.
    walk();
    if (in.key_down(Key::z)) {
        kick_spine::b = true;
        leave_smoke();
        kick_hand::b = kick_cam::b = qqqq = true;
    }
    // Tested every frame, not just on Z, because kick_ground can raise the flag from a collision.
    if (qqqq) a->clear_controller();
    if (in.key_down(Key::x)) kick_spine::c = true;
    if (in.key_down(Key::s)) s->set_active(true);
}

void kick_faller::describe(ClassInfo& c) {
    kick_walker::describe(c);
    c.field("s", &kick_faller::s).static_field("qqqq", &kick_faller::qqqq);
}

// Clears its own animation directly and raises only the flag of its own N; the main character's
// flag and the camera are left untouched.
template <int N> void kick_faller_io<N>::on_frame() {
    const engine::Input& in = runtime().input();
    walk();
    if (in.key_down(Key::z)) {
        a->clear_controller();
        kick_spine_io<N>::b = true;
        leave_smoke();
    }
    // Also gets the character walking again after Z has set front_speed to 0.
    if (in.key_down(Key::x)) front_speed = 0.2f;
}

// Hand, camera, ground, obstacles -------------------------------------------------------------

bool kick_cam::b = false;

void kick_cam::on_frame() {
    engine::SceneObject& o = object();
    // Until the flag is raised the camera follows player_ball2, and afterwards player_ball.
    Vec3 target = (b ? player_ball : player_ball2)->position();
    o.set_position(target + k_cam_offset);
    turn_towards(o, target, runtime().frame_time() * RotationSpeed, _direction, _lookRotation);
}

void kick_cam::describe(ClassInfo& c) {
    c.field("player_ball", &kick_cam::player_ball)
        .field("player_ball2", &kick_cam::player_ball2)
        .field("RotationSpeed", &kick_cam::RotationSpeed)
        .private_field("_direction", &kick_cam::_direction)
        .private_field("_lookRotation", &kick_cam::_lookRotation)
        .static_field("b", &kick_cam::b);
}

// Touching the ground ends the walk as Z does and moves the camera to the body, but requests no
// kick.
void kick_ground::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("Player")) return;
    kick_faller::qqqq = true;
    kick_cam::b = true;
}

void kick_obs::on_collision_begin(const engine::Collision& c) {
    // The flag belongs to this obstacle, so several contacts with the same one fill the bar and
    // show the effect once.
    if (!c.object->compare_tag("Player") || b) return;
    kick_fill::greenz += k_ouch;
    b = true;
    runtime().instantiate(*ouch, c.object->position(), engine::Quat::identity());
}

void kick_obs::describe(ClassInfo& c) { c.field("b", &kick_obs::b).field("ouch", &kick_obs::ouch); }

// Bar, label, ring, rank ------------------------------------------------------------------------

void kick_last::on_frame() {
    engine::SceneObject& o = object();
    // The lerp ends at 0.99, just under the limit tested here, so the ring can pass it without
    // hitting the end value exactly: a fraction of 0.5 gives 2.495, and about 0.997 reaches 1.
    // After that the scale is no longer written here and the other branch runs each frame. A ring
    // that starts at 1 or less ends the round on its first frame.
    if (o.local_scale().x > 1) {
        o.set_local_scale(
            engine::lerp(Vec3{4, 4, 4}, Vec3{0.99f, 0.99f, 0.99f}, kick_bob(runtime(), speed)));
    } else {
        p->set_active(false);
        rank->set_active(true);
        runtime().set_time_scale(0);
    }
}

void kick_last::describe(ClassInfo& c) {
    c.field("speed", &kick_last::speed).field("p", &kick_last::p).field("rank", &kick_last::rank);
}

void kick_controls::on_frame() {
    const bool walking = !kick_faller::qqqq;
    const bool over = rank->active_self();
    // Each control is switched only when its state differs from the wanted one. An active rank
    // panel hides both.
    if (kick->active_self() != (walking && !over)) kick->set_active(walking && !over);
    if (again->active_self() != (!walking && !over)) again->set_active(!walking && !over);
}

void kick_controls::describe(ClassInfo& c) {
    c.field("kick", &kick_controls::kick)
        .field("again", &kick_controls::again)
        .field("rank", &kick_controls::rank);
}

void kick_rank::on_frame() {
    engine::SceneObject& o = object();
    Vec3 p = o.position();
    float mark = rank_mark->position().x;
    // Moves only towards smaller x and stops at the mark. Each step starts from the current place,
    // so the gap shrinks by a fraction: from 10 with the mark at 0, two steps of 0.5 give 5 and
    // then 2.5.
    if (p.x > mark)
        o.set_position(engine::lerp(p, Vec3{mark, p.y, p.z}, kick_bob(runtime(), speed)));
}

void kick_rank::describe(ClassInfo& c) {
    c.field("speed", &kick_rank::speed).field("rank_mark", &kick_rank::rank_mark);
}

ONESCREEN_COMPONENT(kick_controls);
ONESCREEN_COMPONENT(kick_faller);
ONESCREEN_COMPONENT(kick_faller_io1);
ONESCREEN_COMPONENT(kick_faller_io2);
ONESCREEN_COMPONENT(kick_spine);
ONESCREEN_COMPONENT(kick_spine_io1);
ONESCREEN_COMPONENT(kick_spine_io2);
ONESCREEN_COMPONENT(kick_cam);
ONESCREEN_COMPONENT(kick_ground);
ONESCREEN_COMPONENT(kick_obs);
ONESCREEN_COMPONENT(kick_last);
ONESCREEN_COMPONENT(kick_rank);
ONESCREEN_COMPONENT(kick_parts);

// The kick's class-wide values: every flag and meter is one round's. The hand's `b` is also
// the chop's, which declares nothing of its own for it.
ONESCREEN_ROUND_STATE(kick) {
    // The templated spine is listed once for each N, because every instantiation owns a separate
    // flag. A new N needs its own entry.
    state.round(kick_spine::b)
        .round(kick_spine::c)
        .round(kick_spine_io<1>::b)
        .round(kick_spine_io<2>::b)
        .round(kick_faller::qqqq)
        .round(kick_cam::b);
}

} // namespace game
