// SPDX-License-Identifier: MIT
#include "games/duel/duel.hpp"

#include <cmath>
#include <string>

#include "frame/recurring_motion.hpp"
#include "games/duel/flags.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec3;

namespace {

/// Whether `a` and `b` lie strictly within `half` of each other in x and in z.
bool in_square(Vec3 a, Vec3 b, float half) {
    // Height is ignored, and the area is a square, not a circle: with half = 2, offsets of 1.9 in
    // both x and z pass although the points are about 2.7 apart.
    return std::fabs(a.x - b.x) < half && std::fabs(a.z - b.z) < half;
}

} // namespace

// move_duel_click -----------------------------------------------------------------------------

bool move_duel_click::b = false;
bool move_duel_click::c = false;

// The flags belong to the class and outlive one swordsman, so they are cleared here; if both were
// left over as true, he would skip the first opponent at once.
void move_duel_click::on_create() {
    x = 0;
    y = 0;
    a = get_component<engine::AnimationController>();
    b = false;
    c = false;
}

void move_duel_click::on_frame() {
    engine::SceneObject& me = object();
    const auto& in = runtime().input();
    const float dt = runtime().frame_time();
    // Points 0 to 4 are walked to. The fifth trigger makes x 5, which ends the walk even while the
    // button is held.
    if (in.button("Jump") && x <= 4) {
        if (engine::SceneObject* p = entry(duel_point, x)) {
            Vec3 here = me.position(), to = p->position();
            // Only x and z come from the duel point, so he keeps his own height. With move = 3 and
            // a frame of 0.02 s he advances at most 0.06.
            me.set_position(engine::move_towards(here, {to.x, here.y, to.z}, move * dt));
            a->set_bool("run", true);
        }
    }
    // Tested outside the walking branch, so releasing the button ends the run animation even after
    // the last point.
    if (in.button_up("Jump")) a->set_bool("run", false);

    const bool cover = in.button("Vertical");
    engine::SceneObject* foe = y < 2 ? entry(player_ball, y) : nullptr;
    if (foe && in_square(foe->position(), me.position(), dist_ball)) {
        if (cover) a->set_trigger("cover");
        // The flags choose the attack: neither set gives attack_1, c alone gives attack2, and with
        // b set none is triggered.
        if (!b && !c && !cover) a->set_trigger("attack_1");
        if (!b && c && !cover) a->set_trigger("attack2");
    }
    // A beaten opponent is left once the block ends, wherever the swordsman has walked while
    // blocking: only near its empty place, he would face it for good and walk past the next
    // opponent without a fight.
    if (foe && b && c && !cover) {
        // Both flags fall together with the step, so the next opponent is met with attack_1 again.
        // sword_player_hit moves its own gg on at the last hit, so while the block is held gg can
        // be 1 with y still 0.
        a->set_trigger("idlez");
        ++y;
        b = false;
        c = false;
    }

    if (y <= 2) {
        if (engine::SceneObject* face = entry(player_ball, y)) {
            LookStep s = turn_towards(me, face->position(), dt * RotationSpeed);
            _direction = s.direction;
            _lookRotation = s.look;
        }
    }
}

void move_duel_click::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("duel_trig")) return;
    // Each entry into a tagged trigger counts, whichever trigger it is; the fifth takes x from 4
    // to 5 and starts the ending.
    ++x;
    if (x > 4) {
        cam_duel::w = true;
        awesome->set_active(true);
    }
}

void move_duel_click::describe(ClassInfo& cl) {
    cl.field("duel_point", &move_duel_click::duel_point)
        .field("x", &move_duel_click::x)
        .field("move", &move_duel_click::move)
        .field("player_ball", &move_duel_click::player_ball)
        .field("y", &move_duel_click::y)
        .field("dist_ball", &move_duel_click::dist_ball)
        .field("awesome", &move_duel_click::awesome)
        .field("_direction", &move_duel_click::_direction)
        .field("_lookRotation", &move_duel_click::_lookRotation)
        .field("RotationSpeed", &move_duel_click::RotationSpeed)
        .private_field("a", &move_duel_click::a)
        .static_field("b", &move_duel_click::b)
        .static_field("c", &move_duel_click::c);
}

// sword_player_hit ----------------------------------------------------------------------------

void sword_player_hit::on_create() {
    // The first opponent takes 11 hits and the second 10, because the later reset is to 10. The
    // text is written only on a hit, so the counters first show 10 and 9.
    hit_count = 11;
    gg = 0;
}

// A hit is charged to enemy[gg], not to the object that was struck. The lists enemy and t run in
// parallel: one index must give an opponent and its counter.
void sword_player_hit::on_collision_begin(const engine::Collision& col) {
    if (!col.object || !col.object->compare_tag("enemy_duel")) return;
    // Both opponents beaten (or a scene with fewer of them or their counters): there is no
    // opponent left to count on, so the hit changes nothing.
    engine::SceneObject* foe = entry(enemy, gg);
    engine::TextLabel* counter = entry(t, gg);
    if (!foe || !counter) return;
    auto& rt = runtime();
    --hit_count;
    rt.instantiate(*enemy_hit_spark, foe->position(), Quat::identity());
    counter->text = std::to_string(hit_count);
    if (hit_count > 2) return;
    // From two hits left on, the swordsman uses attack2. For the first opponent that starts with
    // the ninth hit: 11 - 9 = 2.
    move_duel_click::c = true;
    if (hit_count == 1) {
        if (gg == 1) head_duel::b = true;
        return;
    }
    if (hit_count <= 0 && gg <= 1) {
        foe->set_active(false);
        rt.instantiate(*enemy_des_effect, foe->position(), Quat::identity());
        // c is already true here, and move_duel_click needs both flags before it goes on to its
        // next opponent.
        move_duel_click::b = true;
        hit_count = 10;
        ++gg;
        rt.instantiate(*p_t, object().position(), Quat::identity());
    }
}

void sword_player_hit::describe(ClassInfo& cl) {
    cl.field("hit_count", &sword_player_hit::hit_count)
        .field("gg", &sword_player_hit::gg)
        .field("enemy", &sword_player_hit::enemy)
        .field("t", &sword_player_hit::t)
        .field("enemy_hit_spark", &sword_player_hit::enemy_hit_spark)
        .field("enemy_des_effect", &sword_player_hit::enemy_des_effect)
        .field("p_t", &sword_player_hit::p_t);
}

// sword_enemy ---------------------------------------------------------------------------------

void sword_enemy::on_create() { a = get_component<engine::AnimationController>(); }

void sword_enemy::on_frame() {
    engine::SceneObject& me = object();
    const float dt = runtime().frame_time();
    const auto& in = runtime().input();
    Vec3 him = player_ball->position(), p = me.position();
    if (in_square(him, p, dist_ball)) {
        // Either axis beyond d2 is enough to come closer. With dist_ball = 5 and d2 = 1, offsets
        // of 3 and 0 make it run, while 0.5 and 0.5 make it stand. d2 must be below dist_ball, or
        // it never approaches.
        if (std::fabs(him.x - p.x) > d2 || std::fabs(him.z - p.z) > d2) {
            me.set_position(engine::move_towards(p, him, move * dt));
            a->set_bool("run", true);
        } else if (!in.button("Horizontal")) {
            a->set_bool("run", false);
            a->set_trigger("cover");
        }
        // Holding "Horizontal" blocks at any distance inside the square. The close branch above
        // leaves this case out, so the trigger is set once a frame.
        if (in.button("Horizontal")) a->set_trigger("cover");
    }
    LookStep s = turn_towards(me, him, dt * RotationSpeed);
    _direction = s.direction;
    _lookRotation = s.look;
}

void sword_enemy::describe(ClassInfo& cl) {
    cl.field("player_ball", &sword_enemy::player_ball)
        .field("move", &sword_enemy::move)
        .field("dist_ball", &sword_enemy::dist_ball)
        .field("d2", &sword_enemy::d2)
        .field("_direction", &sword_enemy::_direction)
        .field("_lookRotation", &sword_enemy::_lookRotation)
        .field("RotationSpeed", &sword_enemy::RotationSpeed)
        .private_field("a", &sword_enemy::a);
}

// head_duel -----------------------------------------------------------------------------------

bool head_duel::b = false;

void head_duel::on_create() {
    rb = get_component<engine::RigidBody>();
    b = false;
}

void head_duel::on_frame() {
    if (!b) return;
    // The head leaves its parent before physics takes over, so the body's movements no longer
    // carry it along. b stays set, so both calls repeat each frame.
    object().set_parent(nullptr);
    rb->set_kinematic(false);
}

void head_duel::describe(ClassInfo& cl) {
    cl.private_field("rb", &head_duel::rb).static_field("b", &head_duel::b);
}

// The door ------------------------------------------------------------------------------------

bool rotate_duel_door_hinge::b = false;

void rotate_duel_door_hinge::on_create() { b = false; }

void rotate_duel_door_hinge::on_frame() {
    // The difference is signed, so the door also keeps turning once he has passed it: with the
    // hinge at z = 10, both 7 (3) and 12 (-2) are below 4.
    if (object().position().z - player->position().z < k_open_distance && !b)
        object().rotate({0, rotate_speed * runtime().frame_time(), 0});
}

void rotate_duel_door_hinge::describe(ClassInfo& cl) {
    cl.field("player", &rotate_duel_door_hinge::player)
        .field("rotate_speed", &rotate_duel_door_hinge::rotate_speed)
        .static_field("b", &rotate_duel_door_hinge::b);
}

void door_duel::on_collision_begin(const engine::Collision& col) {
    if (col.object && col.object->compare_tag("wall")) rotate_duel_door_hinge::b = true;
}

// cam_duel ------------------------------------------------------------------------------------

bool cam_duel::w = false;

void cam_duel::on_create() { w = false; }

void cam_duel::on_frame() {
    engine::SceneObject& me = object();
    if (!w) {
        Vec3 p = me.position();
        // Only z follows the player; x and y stay as placed in the scene. A player at z = 20 puts
        // the camera at 16.5.
        me.set_position({p.x, p.y, player->position().z - k_behind});
        return;
    }
    const float dt = runtime().frame_time();
    // Two objects define the final view: cam_point_final2 is what the camera looks at,
    // cam_point_final is where it comes to stand.
    LookStep s = turn_towards(me, cam_point_final2->position(), dt * RotationSpeed);
    _direction = s.direction;
    _lookRotation = s.look;
    Vec3 end = cam_point_final->position();
    me.set_position(engine::move_towards(me.position(), end, move * dt));
    // The equality test relies on move_towards ending exactly on the point with its last step
    // instead of passing it.
    if (me.position() == end) blue_flagz::aa = true;
}

void cam_duel::describe(ClassInfo& cl) {
    cl.field("player", &cam_duel::player)
        .field("cam_point_final", &cam_duel::cam_point_final)
        .field("cam_point_final2", &cam_duel::cam_point_final2)
        .field("move", &cam_duel::move)
        .field("_direction", &cam_duel::_direction)
        .field("_lookRotation", &cam_duel::_lookRotation)
        .field("RotationSpeed", &cam_duel::RotationSpeed)
        .static_field("w", &cam_duel::w);
}

// balck_sword ---------------------------------------------------------------------------------

float balck_sword::greenz = 100;

void balck_sword::on_create() {
    green_fill = get_component<engine::Image>();
    greenz = 100;
}

void balck_sword::on_frame() {
    // The fill tested here is the one set at the end of the previous frame. With max_green = 100
    // the bar falls from 100 to 67 in 33 held frames: 0.68 still allows a step, 0.67 does not. per
    // appears on the frame after 67 is reached, since 0.68 itself is not below the limit.
    if (runtime().input().button("Submit") && green_fill->fill_amount() > 0.67f) greenz -= 1;
    if (green_fill->fill_amount() < 0.68f) per->set_active(true);
    green_fill->set_fill_amount(greenz / max_green);
}

void balck_sword::describe(ClassInfo& cl) {
    cl.field("max_green", &balck_sword::max_green)
        .field("per", &balck_sword::per)
        .private_field("green_fill", &balck_sword::green_fill)
        .static_field("greenz", &balck_sword::greenz);
}

ONESCREEN_COMPONENT(move_duel_click);
ONESCREEN_COMPONENT(sword_player_hit);
ONESCREEN_COMPONENT(sword_enemy);
ONESCREEN_COMPONENT(head_duel);
ONESCREEN_COMPONENT(rotate_duel_door_hinge);
ONESCREEN_COMPONENT(door_duel);
ONESCREEN_COMPONENT(cam_duel);
ONESCREEN_COMPONENT(balck_sword);
ONESCREEN_COMPONENT(change_duel_text_enemy);

} // namespace game
