// SPDX-License-Identifier: MIT
#include "games/holdrun/holdrun.hpp"

#include "frame/ambient.hpp"
#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {

// x indexes duel_point from 0 to 5; at 6 the course is done and both running and tipping over end.
constexpr int k_points = 6;
constexpr int k_lookouts = 4;
constexpr float k_flat_margin = 0.05f;

} // namespace

// inf_move ------------------------------------------------------------------------------------

void inf_move::on_create() {
    x = 0;
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

// Order matters: holding Q stands the runner up and clears b before the tip test, while a release
// sets b so that the first tip falls in the same frame.
void inf_move::on_frame() {
    engine::SceneObject& me = object();
    const auto& in = runtime().input();
    const float dt = runtime().frame_time();
    if (in.key(engine::Key::q) && x <= k_points - 1) {
        if (engine::SceneObject* p = entry(duel_point, x)) {
            Vec3 here = me.position(), to = p->position();
            // The point's height is replaced by the runner's own, so the run stays level; a step
            // is at most move * dt, 0.1 units at move 5 and a 0.02 s frame.
            me.set_position(engine::move_towards(here, {to.x, here.y, to.z}, move * dt));
            LookStep s = turn_towards(me, to, dt * RotationSpeed);
            _direction = s.direction;
            _lookRotation = s.look;
        }
        a->set_bool("run", true);
        // Comes after the turn to drop any pitch and roll but keep the heading; it also lifts a
        // fallen runner upright in one frame.
        me.set_euler_angles({0, me.euler_angles().y, 0});
        b = false;
    }
    if (in.key_up(engine::Key::q)) {
        a->set_bool("run", false);
        // From upright, 10 degrees a frame reaches 90 in nine frames, whatever the frame time.
        b = true;
    }
    // Euler angles read back at a pitch of 90 degrees (a figure lying flat) are good to a few
    // hundredths of a degree only: without the margin a lying runner would tip on past 90.
    if (me.euler_angles().x < 90 - k_flat_margin && b && x <= k_points - 1)
        me.set_euler_angles(me.euler_angles() + Vec3{k_tip_degrees, 0, 0});
    // These are tested every frame against the current x, and nothing in this method undoes them
    // once x moves on.
    if (x == 2) w->set_active(true);
    if (x == 3) warning_symbol::b = true;
    if (x == 4) inf_enemy::turn_back = true;
    if (x == 6) last_panel->set_active(true);
}

void inf_move::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("duel_trig")) return;
    // Counted first so that the check below sees the new x; removing a passed trigger keeps it
    // from counting twice.
    ++x;
    // The trigger that takes the runner to the last panel stays.
    if (x != k_points) runtime().destroy(other.object());
}

void inf_move::describe(ClassInfo& c) {
    c.field("duel_point", &inf_move::duel_point)
        .field("x", &inf_move::x)
        .field("move", &inf_move::move)
        .field("RotationSpeed", &inf_move::RotationSpeed)
        .field("b", &inf_move::b)
        .field("w", &inf_move::w)
        .field("last_panel", &inf_move::last_panel)
        .private_field("a", &inf_move::a)
        .private_field("rb", &inf_move::rb)
        .private_field("_lookRotation", &inf_move::_lookRotation)
        .private_field("_direction", &inf_move::_direction);
}

// inf_enemy -----------------------------------------------------------------------------------

bool inf_enemy::b = false;
bool inf_enemy::turn_back = false;

void inf_enemy::on_create() {
    // The two flags belong to the class, so a new watcher clears what an earlier one left set.
    y = 0;
    b = false;
    turn_back = false;
}

void inf_enemy::on_frame() {
    engine::SceneObject& me = object();
    if (b || turn_back) {
        // turn_back wins over looking round, and works even if the play button was never pressed.
        engine::SceneObject* target = turn_back ? back_point.get() : entry(player_ball, y);
        if (target) {
            LookStep s =
                turn_towards(me, target->position(), runtime().frame_time() * RotationSpeed);
            _direction = s.direction;
            _lookRotation = s.look;
        }
    }
    // The next lookout is chosen only when the rotation exactly equals the last look computed; the
    // remainder wraps y from 3 to 0.
    if (me.rotation() == _lookRotation) y = (y + 1) % k_lookouts;
}

void inf_enemy::describe(ClassInfo& c) {
    c.field("player_ball", &inf_enemy::player_ball)
        .field("back_point", &inf_enemy::back_point)
        .field("RotationSpeed", &inf_enemy::RotationSpeed)
        .field("y", &inf_enemy::y)
        .private_field("_lookRotation", &inf_enemy::_lookRotation)
        .private_field("_direction", &inf_enemy::_direction)
        .static_field("b", &inf_enemy::b)
        .static_field("turn_back", &inf_enemy::turn_back);
}

// inf_cam, play_button_duel
// ---------------------------------------------------------------------------

void inf_cam::on_frame() {
    Vec3 p = object().position();
    object().set_position({p.x, p.y, player->position().z - k_behind});
}

void inf_cam::describe(ClassInfo& c) { c.field("player", &inf_cam::player); }

void play_button_duel::Click_play_duel() {
    object().set_active(false);
    // Being class-wide, the flag reaches the watcher's on_frame without the button holding a
    // reference to it.
    inf_enemy::b = true;
}

void play_button_duel::describe(ClassInfo& cl) {
    cl.operation("Click_play_duel", &play_button_duel::Click_play_duel);
}

ONESCREEN_COMPONENT(inf_move);
ONESCREEN_COMPONENT(inf_enemy);
ONESCREEN_COMPONENT(inf_cam);
ONESCREEN_COMPONENT(play_button_duel);

} // namespace game
