// SPDX-License-Identifier: MIT
#include "games/chair/chair.hpp"

namespace game {

using engine::Key;
using engine::Quat;
using engine::Vec3;

// Plays a 2D scene whose parts signal each other through shared flags instead of references. The
// bomb sets `chair_enemy::d`, which each enemy polls in its own frame to swap itself for a
// ragdoll, and the camera sets `chair_char::b` when its zoom is done, which starts the hero's run.
// `chair_enemy::c` is shared by all enemies, so one ball hit uses it up for the others too. Being
// static, the flags belong to no object and outlive those that set them. The board works
// differently: its tap component holds a reference to the falling part and drives that part's `b`
// directly.
bool chair_enemy::c = false;
bool chair_enemy::d = false;
bool chair_char::b = false;

namespace {
bool pressed(const engine::Component& c, Key k) { return c.runtime().input().key_down(k); }
} // namespace

// The bomb
// -----------------------------------------------------------------------------------------

void chair_b::on_collision_begin_2d(const engine::Collision2D& col) {
    if (!col.object->compare_tag("Player")) return;
    const Vec3 at = object().position();
    runtime().instantiate(*boom_ex, at, Quat{});
    g = runtime().instantiate(*boom, at, Quat{});
    // Only the `boom` copy is given a lifetime here, half a second; the `boom_ex` copy is left to
    // itself.
    runtime().destroy(*g, 0.5f);
    object().set_active(false);
    chair_enemy::d = true;
}

void chair_b::describe(engine::ClassInfo& c) {
    c.field("boom", &chair_b::boom)
        .field("boom_ex", &chair_b::boom_ex)
        .private_field("g", &chair_b::g);
}

// Enemies
// ------------------------------------------------------------------------------------------

void chair_enemy::knock_out() {
    // The position is read after removal has been requested, so this order relies on destroy not
    // taking effect within the call.
    runtime().destroy(object());
    runtime().instantiate(*splash, object().position(), Quat{});
}

void chair_enemy::on_frame() {
    if (pressed(*this, Key::x)) knock_out();
    // `d` stays set, so `yoyo` guards against a second ragdoll should another frame run before the
    // enemy is gone.
    if (d && !yoyo) {
        runtime().instantiate(*enemy_ragdoll, object().position(), Quat{});
        yoyo = true;
        runtime().destroy(object());
    }
}

void chair_enemy::on_collision_begin_2d(const engine::Collision2D& col) {
    // Tests the shared `c` before anything else happens, so after the first hit further balls
    // leave every enemy standing.
    if (!col.object->compare_tag("blue_balls") || c) return;
    knock_out();
    c = true;
}

void chair_enemy::describe(engine::ClassInfo& cls) {
    cls.field("splash", &chair_enemy::splash)
        .field("enemy_ragdoll", &chair_enemy::enemy_ragdoll)
        .private_field("yoyo", &chair_enemy::yoyo)
        .static_field("c", &chair_enemy::c)
        .static_field("d", &chair_enemy::d);
}

void chair_enemy_ragdoll::on_create() { a = get_component<engine::AnimationController>(); }

void chair_enemy_ragdoll::on_frame() {
    if (!pressed(*this, Key::q)) return;
    a->clear_controller();
    object().set_parent(nullptr, true);
}

void chair_enemy_ragdoll::describe(engine::ClassInfo& c) {
    c.private_field("a", &chair_enemy_ragdoll::a);
}

// Camera and hero
// ----------------------------------------------------------------------------------

void chair_cam::on_create() { cam = get_component<engine::Camera>(); }

void chair_cam::on_frame() {
    // One press is enough: `b` stays set and the pan and zoom go on by themselves.
    if (pressed(*this, Key::z)) b = true;
    if (!b) return;
    engine::SceneObject& o = object();
    Vec3 at = o.position();
    // Pans along x only; y and z are the camera's own.
    o.set_position(engine::move_towards(at, {cam_point->position().x, at.y, at.z},
                                        move * runtime().frame_time()));
    // The zoom goes by frames, not seconds, and does not wait for the pan. From a size of 5, 22
    // steps of 0.07 bring it to 3.46, and the following frame, finding it below 3.5, lets the hero
    // run.
    if (cam->orthographic_size > k_zoomed)
        cam->orthographic_size -= k_zoom_step;
    else if (cam->orthographic_size < k_zoomed)
        chair_char::b = true;
}

void chair_cam::describe(engine::ClassInfo& c) {
    c.field("cam_point", &chair_cam::cam_point)
        .field("move", &chair_cam::move)
        .private_field("cam", &chair_cam::cam)
        .private_field("b", &chair_cam::b);
}

void chair_char::on_create() { a = get_component<engine::AnimationController>(); }

void chair_char::on_frame() {
    if (b) a->set_bool("run", true);
}

void chair_char::describe(engine::ClassInfo& c) {
    c.private_field("a", &chair_char::a).static_field("b", &chair_char::b);
}

// Boards, scene control and thrown parts
// -------------------------------------------------------------

void chair_domino_1::on_frame() {
    // The negative turn about z is clockwise, the direction in which chair_board_tap measures the
    // fall.
    if (b) object().rotate(Vec3{0, 0, 1}, -100 * runtime().frame_time());
}

void chair_domino_1::on_collision_begin_2d(const engine::Collision2D& col) {
    if (col.object->compare_tag("Player")) b = false;
}

void chair_domino_1::describe(engine::ClassInfo& c) { c.field("b", &chair_domino_1::b); }

void chair_board_tap::on_pointer_down() {
    // Only the first tap counts, so a board that has come to rest cannot be set falling again.
    if (m_tapped) return;
    m_tapped = true;
    board->b = true;
}

void chair_board_tap::on_frame() {
    // Once `b` is cleared, by the "Player" or by the test below, the angle is no longer watched.
    if (!m_tapped || !board->b) return;
    // Turning clockwise from upright, the z angle runs down from 360.
    const float z = board->object().euler_angles().z;
    // A z angle of 268 means 92 degrees turned, enough for a `fall_angle` of 90. Zero is handled
    // apart, as 360 - 0 would read as a full turn.
    const float turned = z > 0 ? 360 - z : 0;
    // The upper limit rejects a board leaning slightly the other way: a z angle of 5 gives 355,
    // which is not a fall.
    if (turned >= fall_angle && turned < 180) board->b = false;
}

void chair_board_tap::describe(engine::ClassInfo& c) {
    c.field("board", &chair_board_tap::board)
        .field("fall_angle", &chair_board_tap::fall_angle)
        .private_field("m_tapped", &chair_board_tap::m_tapped);
}

void chair_overall::on_frame() {
    runtime().set_time_scale(1);
    // The fixed step is derived from the time scale, so the scale is set first; at 1 the step is
    // 0.02 s.
    runtime().set_fixed_step(runtime().time_scale() * 0.02f);
    if (pressed(*this, Key::c)) level_finish_panel->set_active(true);
    // Everything below answers to the mouse release alone, so the C key has to be tested above
    // this return.
    if (!runtime().input().mouse_button_up(0)) return;
    // One hint per click.
    if (x == 1) {
        aa->set_active(false);
        x = 2;
    } else if (x == 2) {
        bb->set_active(false);
        x = 3;
    } else if (x == 3) {
        // `x` stays at 3, so later clicks only hide the last hint again.
        cc->set_active(false);
    }
}

void chair_overall::describe(engine::ClassInfo& c) {
    c.field("level_finish_panel", &chair_overall::level_finish_panel)
        .field("aa", &chair_overall::aa)
        .field("bb", &chair_overall::bb)
        .field("cc", &chair_overall::cc)
        .private_field("x", &chair_overall::x);
}

void chair_spine::on_create() { rb = get_component<engine::RigidBody2D>(); }

void chair_spine::on_frame() {
    if (!b) {
        // Thrown once, up and to the left; without `b` the impulse would be added every frame and
        // the part would keep gaining speed.
        rb->add_force({-100, 100}, engine::ForceMode2D::impulse);
        b = true;
    }
    // Each frame asks for the removal 0.6 s on; the runtime keeps the first, earliest request.
    runtime().destroy(*this, k_life);
}

void chair_spine::describe(engine::ClassInfo& c) {
    c.private_field("rb", &chair_spine::rb).private_field("b", &chair_spine::b);
}

ONESCREEN_COMPONENT(chair_b);
ONESCREEN_COMPONENT(chair_enemy);
ONESCREEN_COMPONENT(chair_enemy_ragdoll);
ONESCREEN_COMPONENT(chair_cam);
ONESCREEN_COMPONENT(chair_char);
ONESCREEN_COMPONENT(chair_domino_1);
ONESCREEN_COMPONENT(chair_board_tap);
ONESCREEN_COMPONENT(chair_overall);
ONESCREEN_COMPONENT(chair_spine);

} // namespace game
