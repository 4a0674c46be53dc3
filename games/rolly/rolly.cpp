// SPDX-License-Identifier: MIT
#include "games/rolly/rolly.hpp"

#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec3;

namespace {

// A collision without an object counts as no match, so callers can dereference hit.object after a
// true result.
bool from(const engine::Collision& c, std::string_view tag) {
    return c.object && c.object->compare_tag(tag);
}

/// Forward along its own z by speed × frame time; returns the horizontal input read.
float drive(engine::SceneObject& o, float speed) {
    auto& rt = o.runtime();
    o.translate({0, 0, speed * rt.frame_time()});
    return rt.input().axis("Horizontal");
}

// Yaw only, scaled by frame time: 90 degrees per second at input 0.5 over 0.02 s turns the object
// 0.9 degrees.
void turn(engine::SceneObject& o, float rot_speed, float h) {
    o.rotate({0, rot_speed * h * o.runtime().frame_time(), 0});
}

/// The small car lands on the vehicle's roof: it rides along, kinematic and stopped; the
/// vehicle leans back with its heading turned to world +z and its rotation frozen.
void land_on_roof(engine::SceneObject& vehicle, engine::RigidBody& rb, engine::SceneObject& small) {
    // Parented before it is placed and before the vehicle leans, so the small car takes on the
    // lean and every later move of the vehicle.
    small.set_parent(&vehicle);
    small.set_position(vehicle.position() + rolly_carrier::k_roof_offset);
    // Kinematic, so that physics does not pull the small car away from its parent. A small car
    // without a rigid body is accepted.
    if (auto* small_rb = small.get_component<engine::RigidBody>()) small_rb->set_kinematic(true);
    // rolly_car::on_frame keeps running while carried; without a speed of 0 it would drive the
    // small car forward off the roof.
    rolly_car::speed = 0;
    // Only the roll is kept. A vehicle that arrives with a yaw of 30 degrees snaps to 0, which
    // lines it up with the world +z push that follows.
    vehicle.set_euler_angles({rolly_carrier::k_lean, 0, vehicle.euler_angles().z});
    rb.freeze_rotation_x = rb.freeze_rotation_y = rb.freeze_rotation_z = true;
}

} // namespace

// rolly_carrier -------------------------------------------------------------------------------

void rolly_carrier::on_create() {
    rb = get_component<engine::RigidBody>();
    b = c = d = false;
    spin() = -200;
}

// The flags only ever go from false to true here: b ends steering and starts the push, c starts
// the skid marks and d starts the spin. Driving by translation goes on through all of them until
// speed becomes 0.
void rolly_carrier::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& me = object();
    h = drive(me, speed);
    if (!b) turn(me, rot_speed, h);
    // The offsets are not rotated with the vehicle. They still fall to its left and right because
    // landing has turned it to face +z.
    if (c) {
        rt.instantiate(*screech, me.position() + k_skid_left, Quat::identity());
        rt.instantiate(*screech, me.position() + k_skid_right, Quat::identity());
    }
    // Comes on top of the translation in drive. At speed 6 the force is 30, and it vanishes at the
    // barrier because speed is then 0.
    if (b) rb->add_force({0, 0, k_push_factor * speed});
    // At -200 degrees per second and 0.02 s the small car turns by -4 degrees a frame about its
    // own z. Setting rolly_car::q tells it that the next touch of the ground counts as the
    // landing.
    if (d) {
        rolly->rotate({0, 0, spin() * rt.frame_time()});
        rolly_car::q = true;
    }
    frame_extra();
    if (rt.input().key_down(engine::Key::q)) s->set_active(true);
}

// The tags are tested independently. Landing and throw each have a guard flag, because contact
// with the same object can be reported more than once.
void rolly_carrier::on_collision_begin(const engine::Collision& hit) {
    auto& rt = runtime();
    engine::SceneObject& me = object();
    const Vec3 at = me.position() + k_effect_offset;
    if (from(hit, "other_cars")) {
        rt.instantiate(*q, at, Quat::identity());
        rt.instantiate(*t, at, Quat::identity());
    }
    if (from(hit, "splash_cube")) rt.instantiate(*t, at, Quat::identity());
    // Without the test of c, a repeated contact would parent, place and level everything again.
    if (from(hit, "rolly_car") && !c) {
        smoke->set_active(true);
        b = true;
        land_on_roof(me, *rb, *hit.object);
        c = true;
    }
    // The hit object here is the barrier, so the small car is reached through the rolly field.
    // That field must name the car that landed, and it must have a rigid body, as the pointer is
    // used unchecked.
    if (from(hit, "rolly_leave") && !d) {
        rolly->set_parent(nullptr);
        auto* small_rb = rolly->get_component<engine::RigidBody>();
        // Has to come before the impulse: a kinematic body does not respond to forces.
        small_rb->set_kinematic(false);
        small_rb->add_force(k_throw, engine::ForceMode::impulse);
        // Both this and the zero speed are needed to stop the vehicle. Kinematic ends the physical
        // motion, while drive moves it by translation and would carry on.
        rb->set_kinematic(true);
        speed = 0;
        camera_follows_rolly();
        d = true;
    }
}

// C is the concrete class because rolly_rot is declared there and not in the base, so each vehicle
// registers its own static.
template <class C> void rolly_carrier::describe_carrier(ClassInfo& c) {
    c.field("speed", &C::speed)
        .field("rot_speed", &C::rot_speed)
        .field("h", &C::h)
        .private_field("rb", &C::rb)
        .field("q", &C::q)
        .field("t", &C::t)
        .field("s", &C::s)
        .field("smoke", &C::smoke)
        .field("screech", &C::screech)
        .field("rolly", &C::rolly)
        .private_field("b", &C::b)
        .private_field("c", &C::c)
        .private_field("d", &C::d)
        .static_field("rolly_rot", &C::rolly_rot);
}

float b_d_car::rolly_rot = -200;

void b_d_car::camera_follows_rolly() { b_d_cam::b = true; }

// At z -100 neither group is shown, at -50 only startz_cars, and at 3 both. Nothing here hides a
// group again.
void b_d_car::frame_extra() {
    float z = object().position().z;
    if (z > k_cross_z) cross_cars->set_active(true);
    if (z > k_startz_z) startz_cars->set_active(true);
}

void b_d_car::describe(ClassInfo& c) {
    describe_carrier<b_d_car>(c);
    c.field("cross_cars", &b_d_car::cross_cars).field("startz_cars", &b_d_car::startz_cars);
}

float chariot_player::rolly_rot = -200;

void chariot_player::camera_follows_rolly() { chariot_cam::b = true; }

void chariot_player::describe(ClassInfo& c) { describe_carrier<chariot_player>(c); }

// rolly_car -----------------------------------------------------------------------------------

float rolly_car::speed = 2;
bool rolly_car::q = false;

// Both values are class-wide and outlive the object. Without the reset, a small car created after
// an earlier one was carried would start at speed 0.
void rolly_car::on_create() {
    speed = 2;
    q = false;
}

void rolly_car::on_frame() { object().translate({0, 0, speed * runtime().frame_time()}); }

void rolly_car::on_collision_begin(const engine::Collision& c) {
    if (from(c, "Player")) s->set_active(true);
    // Only the bumper car's spin is stopped: the chariot reads a value of its own.
    if (from(c, "ground") && q) b_d_car::rolly_rot = 0;
}

void rolly_car::describe(ClassInfo& c) {
    c.field("s", &rolly_car::s)
        .static_field("speed", &rolly_car::speed)
        .static_field("q", &rolly_car::q);
}

// Cameras -------------------------------------------------------------------------------------

template <int Offset> void rolly_follow_cam<Offset>::follow(bool thrown) {
    engine::SceneObject& cam = object();
    Vec3 p = (thrown ? *rolly : *car).position();
    float back = thrown ? k_rolly_offset : static_cast<float>(Offset);
    cam.set_position({p.x, cam.position().y, p.z - back});
}

bool b_d_cam::b = false;

void b_d_cam::describe(ClassInfo& c) {
    c.field("car", &b_d_cam::car).field("rolly", &b_d_cam::rolly).static_field("b", &b_d_cam::b);
}

bool chariot_cam::b = false;

void chariot_cam::describe(ClassInfo& c) {
    c.field("car", &chariot_cam::car)
        .field("rolly", &chariot_cam::rolly)
        .static_field("b", &chariot_cam::b);
}

// push_car ------------------------------------------------------------------------------------

void push_car::on_create() {
    rb = get_component<engine::RigidBody>();
    b = c = d = false;
}

// Moves by velocity where the carriers translate. The velocity is overwritten each frame with
// forward times speed, so gravity and earlier pushes do not build up from frame to frame.
void push_car::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& me = object();
    h = rt.input().axis("Horizontal");
    g = rt.input().axis("Vertical");
    rb->set_velocity(me.forward() * speed);
    const float dt = rt.frame_time();
    // Until the small car lands, the vertical axis pitches and the horizontal axis rolls the
    // vehicle. Afterwards the input is still read but no longer used, and the push takes its
    // place.
    if (!b)
        me.rotate({rot_speed * g * dt, 0, -rot_speed * h * dt});
    else
        rb->add_force({0, 0, rolly_carrier::k_push_factor * speed});
}

// Uses the same landing as the carriers, but the barrier branch neither unparents nor throws, so
// the small car stays on the roof.
void push_car::on_collision_begin(const engine::Collision& hit) {
    if (from(hit, "rolly_car") && !c) {
        b = true;
        land_on_roof(object(), *rb, *hit.object);
        c = true;
    }
    if (from(hit, "rolly_leave") && !d) {
        rb->set_kinematic(true);
        speed = 0;
        // This vehicle shares the bumper car's camera class, so the flag is set there directly.
        b_d_cam::b = true;
        d = true;
    }
}

void push_car::describe(ClassInfo& c) {
    c.field("speed", &push_car::speed)
        .field("rot_speed", &push_car::rot_speed)
        .field("h", &push_car::h)
        .field("g", &push_car::g)
        .private_field("rb", &push_car::rb)
        .private_field("b", &push_car::b)
        .private_field("c", &push_car::c)
        .private_field("d", &push_car::d);
}

// Turns first and moves afterwards, so the aim is taken from the position before this frame's step
// and corrected in the next frame.
void push_car_cam::on_frame() {
    LookStep s = turn_towards(object(), car->position(), runtime().frame_time() * RotationSpeed);
    _direction = s.direction;
    _lookRotation = s.look;
    object().set_position(engine::move_towards(object().position(), car_cam_movepoint->position(),
                                               move * runtime().frame_time()));
}

void push_car_cam::describe(ClassInfo& c) {
    c.field("car", &push_car_cam::car)
        .field("car_cam_movepoint", &push_car_cam::car_cam_movepoint)
        .field("move", &push_car_cam::move)
        .field("RotationSpeed", &push_car_cam::RotationSpeed)
        .private_field("_lookRotation", &push_car_cam::_lookRotation)
        .private_field("_direction", &push_car_cam::_direction);
}

// Drives before turning, so a change of heading shows in the movement one frame later.
void roller_car2::on_frame() {
    h = drive(object(), speed);
    turn(object(), rot_speed, h);
}

void roller_car2::describe(ClassInfo& c) {
    c.field("speed", &roller_car2::speed)
        .field("rot_speed", &roller_car2::rot_speed)
        .field("h", &roller_car2::h);
}

ONESCREEN_COMPONENT(b_d_car);
ONESCREEN_COMPONENT(chariot_player);
ONESCREEN_COMPONENT(rolly_car);
ONESCREEN_COMPONENT(b_d_cam);
ONESCREEN_COMPONENT(chariot_cam);
ONESCREEN_COMPONENT(push_car);
ONESCREEN_COMPONENT(push_car_cam);
ONESCREEN_COMPONENT(roller_car2);

} // namespace game
