// SPDX-License-Identifier: MIT
#include "games/wax/wax.hpp"

#include "frame/fly_to_camera.hpp"
#include "frame/recruit.hpp"
#include "frame/stacked_boxes.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// wax_men ------------------------------------------------------------------------------------

void wax_men::on_create() {
    rb = get_component<engine::RigidBody>();
    a = get_component<engine::AnimationController>();
}

void wax_men::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    h = rt.input().axis("Horizontal");
    // Forward motion needs no input, and full sideways input is twice as fast: at speed 5 and a
    // 0.02 s frame, 0.1 forward and 0.2 sideways.
    o.translate({2 * speed * h * dt, 0, speed * dt});
    o.rotate(Vec3{0, rot_speed * h * dt, 0});
    a->set_bool("run", true);
}

void wax_men::describe(ClassInfo& c) {
    c.private_field("rb", &wax_men::rb)
        .field("speed", &wax_men::speed)
        .field("rot_speed", &wax_men::rot_speed)
        .field("h", &wax_men::h)
        .private_field("a", &wax_men::a);
}

// wax_neutrals -------------------------------------------------------------------------------

void wax_neutrals::on_create() {
    // When no renderer is found, r keeps its earlier value.
    if (auto* renderer = switch_on_first_renderer(object())) r = renderer;
    a = get_component<engine::AnimationController>();
}

void wax_neutrals::on_frame() {
    auto& rt = runtime();
    h = rt.input().axis("Horizontal");
    // Does not depend on b or c, so figures turn with the input before joining, in the stack and
    // after being knocked off.
    object().rotate(Vec3{0, rot_speed * h * rt.frame_time(), 0});
}

void wax_neutrals::on_collision_begin(const engine::Collision& col) {
    engine::SceneObject& other = *col.object;
    engine::SceneObject& o = object();
    // b admits a figure once; further contacts with the runner neither raise the counter nor move
    // the figure up again.
    if (other.compare_tag("Player") && !b) {
        ++stacked_boxes;
        r->set_material(m);
        Vec3 at = other.position();
        // The counter is raised first, so the first figure sits one level above the object it
        // touched, not inside it. With y_offset 1.5, a count of 3 puts the figure 4.5 higher.
        o.set_position({at.x, at.y + y_offset * float(stacked_boxes), at.z});
        o.set_parent(defender.get(), true);
        a->set_bool("run", true);
        o.set_euler_angles(other.euler_angles());
        b = true;
    }
    if (other.compare_tag("enemy")) {
        runtime().destroy(o);
        // This branch goes by the tag, so clearing it keeps the same enemy from taking a second
        // figure.
        other.set_tag("Untagged");
    }
    // c lets a figure give its level back only once, however many obstacles it meets. b stays set,
    // so a figure that had joined cannot join again.
    if (other.compare_tag("obstacle") && !c) {
        o.set_parent(nullptr);
        --stacked_boxes;
        c = true;
    }
}

void wax_neutrals::describe(ClassInfo& c) {
    c.field("m", &wax_neutrals::m)
        .private_field("r", &wax_neutrals::r)
        .private_field("a", &wax_neutrals::a)
        .field("rot_speed", &wax_neutrals::rot_speed)
        .field("h", &wax_neutrals::h)
        .field("y_offset", &wax_neutrals::y_offset)
        .field("defender", &wax_neutrals::defender)
        .field("b", &wax_neutrals::b)
        .field("c", &wax_neutrals::c);
}

// wax_cam ------------------------------------------------------------------------------------

bool wax_cam::b = false;

void wax_cam::on_frame() {
    // The braces fill the settings by position, so the order of the three objects and the three
    // floats matters; swapping two of the same type would still compile. The last two arguments
    // are members, so their values last from frame to frame.
    fly_to_camera(object(), {footballer, cam_point, cam_point2, z_offset, move, RotationSpeed}, b,
                  _direction, _lookRotation);
}

void wax_cam::describe(ClassInfo& c) {
    c.field("footballer", &wax_cam::footballer)
        .field("cam_point", &wax_cam::cam_point)
        .field("cam_point2", &wax_cam::cam_point2)
        .field("z_offset", &wax_cam::z_offset)
        .static_field("b", &wax_cam::b)
        .field("move", &wax_cam::move)
        .private_field("_lookRotation", &wax_cam::_lookRotation)
        .private_field("_direction", &wax_cam::_direction)
        .field("RotationSpeed", &wax_cam::RotationSpeed);
}

ONESCREEN_COMPONENT(wax_men);
ONESCREEN_COMPONENT(wax_neutrals);
ONESCREEN_COMPONENT(wax_cam);

} // namespace game
