// SPDX-License-Identifier: MIT
#include "games/prototypes/prototypes.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/anim/animation_controller.hpp"
#include "engine/input/touch_field.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/camera.hpp"
#include "frame/kick_meters.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// Drives small toy scenes with behaviours that mostly stand alone: `on_create` fetches the body or
// animator on the same object, and `on_frame` turns input or elapsed time into movement. Two reach
// further: `zorb_ball` writes its distance into `kick_meters::tttt`, and `sling_gate` switches a
// `drag_boom` on and off around each press. Spawning and spinning run on repeating calls instead
// of frames. The bee sets gravity for the whole runtime, so other bodies in its scene fall at the
// same rate.
void bee_script::on_create() {
    rb = get_component<engine::RigidBody>();
    runtime().set_gravity({0, -30, 0});
}

void bee_script::on_frame() {
    // Height speed is read back so that gravity keeps acting, while forward speed is forced to 4.
    // A flap replaces the fall speed instead of adding to it: falling at -15 or at -2, the bee
    // leaves at 10 and, without drag, rises about 1.7 units.
    rb->set_velocity({0, rb->velocity().y, k_forward});
    if (runtime().input().button_down("Fire1")) rb->set_velocity({0, k_flap, rb->velocity().z});
}

void bee_script::describe(ClassInfo& c) { c.private_field("rb", &bee_script::rb); }

void zorb_ball::on_create() { rb = get_component<engine::RigidBody>(); }

void zorb_ball::on_frame() {
    float h = runtime().input().axis("Horizontal");
    rb->add_torque({0, 0, -h * speed});
    float z = object().position().z;
    // The cast drops the fraction towards zero: z 12.9 shows as 12, and -0.5 as 0.
    kick_meters::tttt = static_cast<int>(z);
    if (z > finish_line->position().z) snapshot_ui->set_active(true);
}

void zorb_ball::describe(ClassInfo& c) {
    c.field("speed", &zorb_ball::speed)
        .private_field("rb", &zorb_ball::rb)
        .field("finish_line", &zorb_ball::finish_line)
        .field("snapshot_ui", &zorb_ball::snapshot_ui)
        .field("end_wall", &zorb_ball::end_wall);
}

// The body flung on release is the dragged object's own: without one the release would have
// nothing to move.
void drag_boom::on_create() { rb = get_component<engine::RigidBody>(); }

void drag_boom::on_frame() {
    auto& rt = runtime();
    auto& in = rt.input();
    // The drag is measured from where the object stood at the press, not from where the pointer
    // was.
    if (in.mouse_button_down(0)) startpos = object().position();
    if (in.mouse_button(0)) {
        auto* cam = engine::Camera::main(rt);
        if (!cam) throw std::runtime_error("the scene has no main camera");
        engine::Vec2 p = in.pointer_position();
        Vec3 w = cam->screen_to_world({p.x, p.y, 0});
        endpos = w + Vec3{0, k_height, 0};
        // The world y under the pointer becomes the object's z, so moving the pointer up the
        // screen slides the object across the floor at constant height.
        object().set_position({w.x, k_height, w.y});
        forceatplayer = endpos - startpos;
    }
    // Uses the drag stored by the last held frame. The velocity replaces the old one and has no
    // upward part: a drag of 2 in x with `forcefactor` 5 leaves at 10 in x.
    if (in.mouse_button_up(0))
        rb->set_velocity({forceatplayer.x * forcefactor, 0, forcefactor * forceatplayer.z});
}

void drag_boom::describe(ClassInfo& c) {
    c.private_field("startpos", &drag_boom::startpos)
        .private_field("endpos", &drag_boom::endpos)
        .private_field("forceatplayer", &drag_boom::forceatplayer)
        .private_field("rb", &drag_boom::rb)
        .field("forcefactor", &drag_boom::forcefactor);
}

void boom_script::on_create() {
    rb = get_component<engine::RigidBody>();
    // Both speeds are captured once, before `on_frame` starts overwriting `z_speed`; a later
    // change to `z_speed` lasts only until the next side test. With `z_speed` 1, the object moves
    // at -1 beyond the line and at 1 before it.
    minus_z_speed1 = -z_speed;
    minus_z_speed2 = z_speed;
}

void boom_script::on_frame() {
    float dt = runtime().frame_time();
    object().translate({x_speed * dt, 0, z_speed * dt});
    rb->add_force({force * dt, 0, 0});
    float x = object().position().x;
    // The side is tested after this frame's move and push, so the new speed and force first act in
    // the next frame. Exactly on the line neither branch runs and the previous values stay.
    if (x > k_line) {
        z_speed = minus_z_speed1;
        force = -k_push;
    } else if (x < k_line) {
        z_speed = minus_z_speed2;
        force = k_push;
    }
}

void boom_script::describe(ClassInfo& c) {
    c.field("x_speed", &boom_script::x_speed)
        .field("z_speed", &boom_script::z_speed)
        .field("force", &boom_script::force)
        .field("minus_z_speed1", &boom_script::minus_z_speed1)
        .field("minus_z_speed2", &boom_script::minus_z_speed2)
        .field("m_d", &boom_script::m_d)
        .field("m_u", &boom_script::m_u)
        .field("minus_x_speed", &boom_script::minus_x_speed)
        .private_field("rb", &boom_script::rb);
}

// The member starts at 0, which would cancel every drag.
void fire_walls_touch_move::on_create() { speedmodifier = 0.01f; }

void fire_walls_touch_move::on_frame() {
    auto& in = runtime().input();
    if (in.touch_count() < 1) return;
    touch = in.touch(0);
    // Only the first finger counts, and only in frames where it moved. A movement of 50 pixels
    // shifts the wall by 0.5 units in x.
    if (touch.phase != engine::TouchPhase::moved) return;
    Vec3 p = object().position();
    object().set_position({p.x + touch.delta.x * speedmodifier, p.y, p.z});
}

void fire_walls_touch_move::describe(ClassInfo& c) {
    c.private_field("touch", &fire_walls_touch_move::touch)
        .private_field("speedmodifier", &fire_walls_touch_move::speedmodifier);
}

void h_m::on_frame() {
    object().translate({speed * runtime().frame_time(), 0, 0});
    float x = object().position().x;
    // Below 95 the flag stops a second reversal while the object is still on its way back. Turned
    // at 94, it may be at 94.5 in the next frame; without `b` it would turn again and head
    // outwards. The flag clears once x is strictly between the two edges.
    if (x > k_high || (x < k_low && !b)) {
        speed = -speed;
        b = true;
    }
    if (x > k_low && x < k_high) b = false;
}

void h_m::describe(ClassInfo& c) { c.field("speed", &h_m::speed).private_field("b", &h_m::b); }

void trajectory::on_create() {
    // An interval of 0.1 s gives ten copies a second. If the template carries `des_trajectory`,
    // with its life of 10 s, about 100 of them exist at once.
    call_repeating("spawn", 0, k_interval, [this] {
        runtime().instantiate(*t, object().position(), engine::Quat::identity());
    });
}

void trajectory::describe(ClassInfo& c) { c.field("t", &trajectory::t); }

// The engine keeps the first pending request, so asking every frame removes the object 10 s
// after the first ask.
void des_trajectory::on_frame() { runtime().destroy(object(), k_life); }

void pressure_main::on_frame() {
    // One copy is made per frame, so the number follows the frame rate: 60 a second at 60 frames
    // per second.
    runtime().instantiate(*ball, object().position(), engine::Quat::identity());
}

void pressure_main::describe(ClassInfo& c) { c.field("ball", &pressure_main::ball); }

void pole_forward::on_frame() { object().translate({0, s * runtime().frame_time(), 0}); }

void pole_forward::describe(ClassInfo& c) { c.field("s", &pole_forward::s); }

void mixer_script::on_frame() { object().rotate({0, 0, k_rate * runtime().frame_time()}); }

void rotatecamera::on_frame() { object().rotate({0, k_rate * runtime().frame_time(), 0}); }

void rotation::on_start() { clickOn(); }

// Without this the repeating call could go on turning an object whose spinner is switched off.
void rotation::on_disable() { cancel_calls(); }

// The angles are degrees per call, not per second. At an interval of 0.0167 s, a `yRotation` of 1
// turns the object by about 60 degrees a second.
void rotation::rotate() {
    Vec3 e = object().local_euler_angles();
    object().set_local_euler_angles(e + Vec3{xRotation, yRotation, zRotation});
}

void rotation::clickOn() {
    call_repeating("rotate", 0, k_interval, [this] { rotate(); });
}

void rotation::clickOff() { cancel_calls(); }

void rotation::describe(ClassInfo& c) {
    c.field("xRotation", &rotation::xRotation)
        .field("yRotation", &rotation::yRotation)
        .field("zRotation", &rotation::zRotation)
        .operation("rotate", &rotation::rotate)
        .operation("clickOn", &rotation::clickOn)
        .operation("clickOff", &rotation::clickOff);
}

void man_walk::on_create() { a = get_component<engine::AnimationController>(); }

void man_walk::on_frame() {
    a->set_bool("walk", true);
    object().translate({0, 0, speed * runtime().frame_time()});
}

void man_walk::describe(ClassInfo& c) {
    c.private_field("a", &man_walk::a).field("speed", &man_walk::speed);
}

// Only the position is copied; the object keeps its own rotation.
void move_char_hand::on_frame() { object().set_position(hand->position()); }

void move_char_hand::describe(ClassInfo& c) { c.field("hand", &move_char_hand::hand); }

void sling_gate::on_frame() {
    auto& rt = runtime();
    const auto& in = rt.input();
    if (in.mouse_button_down(0)) {
        // Disarmed first, so a press over the interface, or without a main camera, leaves the
        // sling off.
        m_armed = false;
        if (auto* cam = engine::Camera::main(rt); cam && !in.pointer_over_interface()) {
            engine::Vec2 p = in.pointer_position();
            Vec3 w = cam->screen_to_world({p.x, p.y, 0});
            // Decided once per press and then held: with x bounds 0 to 4, a press at 3 stays armed
            // even when the pointer is dragged to 9. The bounds themselves count as inside.
            m_armed = w.x >= min.x && w.x <= max.x && w.y >= min.y && w.y <= max.y;
        }
    }
    // In the release frame `m_armed` is still true, so the sling stays enabled long enough to see
    // the button go up and fling; `on_late_frame` switches it off afterwards.
    if (sling) sling->set_enabled(m_armed);
}

void sling_gate::on_late_frame() {
    // After the sling has seen this frame's release.
    if (runtime().input().mouse_button(0)) return;
    m_armed = false;
    if (sling) sling->set_enabled(false);
}

void sling_gate::describe(ClassInfo& c) {
    c.field("sling", &sling_gate::sling)
        .field("min", &sling_gate::min)
        .field("max", &sling_gate::max);
}

void bee_ledge_loop::on_frame() {
    engine::SceneObject& o = object();
    Vec3 p = o.position();
    // Any overshoot is dropped: with `to_z` 100 and `from_z` 0, a body at 100.3 goes to 0, not
    // 0.3. `from_z` must not lie beyond `to_z`, or the body would be put back every frame.
    if (p.z > to_z) o.set_position({p.x, p.y, from_z});
}

void bee_ledge_loop::describe(ClassInfo& c) {
    c.field("from_z", &bee_ledge_loop::from_z).field("to_z", &bee_ledge_loop::to_z);
}

ONESCREEN_COMPONENT(bee_script);
ONESCREEN_COMPONENT(zorb_ball);
ONESCREEN_COMPONENT(drag_boom);
ONESCREEN_COMPONENT(boom_script);
ONESCREEN_COMPONENT(fire_walls_touch_move);
ONESCREEN_COMPONENT(h_m);
ONESCREEN_COMPONENT(trajectory);
ONESCREEN_COMPONENT(des_trajectory);
ONESCREEN_COMPONENT(pressure_main);
ONESCREEN_COMPONENT(pole_forward);
ONESCREEN_COMPONENT(mixer_script);
ONESCREEN_COMPONENT(rotatecamera);
ONESCREEN_COMPONENT(rotation);
ONESCREEN_COMPONENT(man_walk);
ONESCREEN_COMPONENT(move_char_hand);
ONESCREEN_COMPONENT(sling_gate);
ONESCREEN_COMPONENT(bee_ledge_loop);

} // namespace game
