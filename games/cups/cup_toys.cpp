// SPDX-License-Identifier: MIT
#include "games/cups/cup_toys.hpp"

#include "engine/physics3d/physics3d.hpp"
#include "engine/render/camera.hpp"

#include <stdexcept>

namespace game {

using engine::ClassInfo;
using engine::Vec3;

void cupvscannon::on_frame() {
    auto& rt = runtime();
    h = rt.input().axis("Horizontal");
    g = rt.input().axis("Vertical");
    float dt = rt.frame_time();
    // The vertical axis turns the object about x and the horizontal axis about y. Scaling by the
    // frame time makes this a rate: at speed 90, full input over a 0.02 s frame turns it 1.8
    // degrees.
    object().rotate({g * speed * dt, h * speed * dt, 0});
}

void cupvscannon::describe(ClassInfo& c) {
    c.field("speed", &cupvscannon::speed)
        .private_field("h", &cupvscannon::h)
        .private_field("g", &cupvscannon::g);
}

void cup_cannon::on_create() { rb = get_component<engine::RigidBody>(); }

void cup_cannon::on_frame() {
    auto& rt = runtime();
    if (!rt.input().key_down(engine::Key::z)) return;
    // Has to come before the impulse, because a kinematic body does not respond to forces.
    rb->set_kinematic(false);
    engine::SceneObject* puff =
        rt.instantiate(*smoke, object().position(), engine::Quat::identity());
    smoke_instance = puff;
    rt.destroy(*puff, 1);
    rb->add_force({0, force_y, force_z}, engine::ForceMode::impulse);
}

void cup_cannon::describe(ClassInfo& c) {
    c.private_field("rb", &cup_cannon::rb)
        .field("force_y", &cup_cannon::force_y)
        .field("force_z", &cup_cannon::force_z)
        .field("smoke", &cup_cannon::smoke)
        .field("smoke_instance", &cup_cannon::smoke_instance);
}

bool make_fall_cup::b = false;

void make_fall_bottom_touch::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("cup_bottom_touch")) return;
    // The flag is class-wide, so one touch releases every make_fall_cup and also lets cup_catch
    // start judging, without a reference to either.
    make_fall_cup::b = true;
    hitz->set_active(true);
    hand->set_parent(nullptr, true);
}

void make_fall_bottom_touch::describe(ClassInfo& c) {
    c.field("hitz", &make_fall_bottom_touch::hitz).field("hand", &make_fall_bottom_touch::hand);
}

void make_fall_cup::on_create() {
    rb = get_component<engine::RigidBody>();
    // A static outlives the scene's objects, so without this a cup created after an earlier
    // release would start already let go.
    b = false;
}

void make_fall_cup::on_frame() {
    if (!b) return;
    rb->freeze_all(false);
    // Set on the runtime rather than on this body, so it is not limited to the released cup.
    runtime().set_gravity({0, -30, -0.5f});
}

void make_fall_cup::describe(ClassInfo& c) {
    c.private_field("rb", &make_fall_cup::rb).static_field("b", &b);
}

void hit_cup_fall::on_create() { rb = get_component<engine::RigidBody>(); }

void hit_cup_fall::on_frame() {
    float dt = runtime().frame_time();
    // Replaces the whole velocity every frame, so gravity and knocks cannot build up speed and z
    // is put back to 0.
    rb->set_velocity({x * dt, y * dt, 0});
}

void hit_cup_fall::describe(ClassInfo& c) {
    c.private_field("rb", &hit_cup_fall::rb)
        .field("x", &hit_cup_fall::x)
        .field("y", &hit_cup_fall::y);
}

namespace {
// Reported as an engine error for the component, like a missing reference.
const engine::Camera& main_camera(engine::Runtime& rt) {
    auto* cam = engine::Camera::main(rt);
    if (!cam) throw std::runtime_error("the scene has no main camera");
    return *cam;
}
} // namespace

Vec3 cup_drag::pointer_world() const {
    engine::Vec2 p = runtime().input().pointer_position();
    return main_camera(runtime()).screen_to_world({p.x, p.y, mzcoord});
}

void cup_drag::on_pointer_down() {
    // The depth must be stored first, since pointer_world() reads it. The offset then keeps the
    // cup from jumping to the pointer: with the cup at x 2 and the press at x 1.5 it is 0.5, so a
    // pointer moved to 3 puts the cup at 3.5.
    mzcoord = main_camera(runtime()).world_to_screen(object().position()).z;
    moffset = object().position() - pointer_world();
}

void cup_drag::on_pointer_drag() {
    Vec3 w = pointer_world();
    Vec3 own = object().position();
    // Only x and y follow the pointer; the cup keeps its current world z.
    object().set_position({w.x + moffset.x, w.y + moffset.y, own.z});
}

void cup_drag::describe(ClassInfo& c) {
    c.private_field("moffset", &cup_drag::moffset).private_field("mzcoord", &cup_drag::mzcoord);
}

void cup_catch::on_create() { rb = get_component<engine::RigidBody>(); }

bool cup_catch::part_of_catcher(const engine::SceneObject* o) const {
    return o && (o == catcher.get() || catcher->is_ancestor_of(*o));
}

void cup_catch::on_collision_begin(const engine::Collision& c) {
    // Counts contacts instead of setting a flag, so a cup touching two parts of the catcher still
    // counts as on it after leaving one.
    if (part_of_catcher(c.object)) ++on_catcher;
}

void cup_catch::on_collision_end(const engine::Collision& c) {
    if (part_of_catcher(c.object) && on_catcher > 0) --on_catcher;
}

void cup_catch::end(const engine::Ref<engine::SceneObject>& panel) {
    ended = true;
    panel->set_active(true);
}

void cup_catch::on_frame() {
    // A held cup is motionless too, so judging before the release would end the round as a miss.
    if (ended || !make_fall_cup::b) return;
    if (object().position().y < floor_y) return end(lost);
    // One frame at speed 0.1 or more restarts the count, so a brief pause at the top of a bounce
    // is not taken for rest. With settle 0.5 and frames of 0.125 s, the fourth slow frame in a row
    // is judged.
    still = rb->velocity().length() < 0.1f ? still + runtime().frame_time() : 0;
    if (still < settle) return;
    // Contact alone is not enough: with the catcher at y 1 and above 0.5, a touching cup at y 1.2
    // is a miss and one at 1.5 is caught.
    bool on_top = object().position().y >= catcher->position().y + above;
    end(on_catcher > 0 && on_top ? won : lost);
}

void cup_catch::describe(ClassInfo& c) {
    c.field("catcher", &cup_catch::catcher)
        .field("won", &cup_catch::won)
        .field("lost", &cup_catch::lost)
        .field("above", &cup_catch::above)
        .field("settle", &cup_catch::settle)
        .field("floor_y", &cup_catch::floor_y)
        .private_field("rb", &cup_catch::rb)
        .private_field("on_catcher", &cup_catch::on_catcher)
        .private_field("still", &cup_catch::still)
        .private_field("ended", &cup_catch::ended);
}

void cup_on_spot::on_pointer_up() {
    // The distance includes z, so being off in depth counts as well. A release outside the radius
    // changes nothing and the cup can be dragged again.
    if (distance(object().position(), spot->position()) <= radius) panel->set_active(true);
}

void cup_on_spot::describe(ClassInfo& c) {
    c.field("spot", &cup_on_spot::spot)
        .field("panel", &cup_on_spot::panel)
        .field("radius", &cup_on_spot::radius);
}

ONESCREEN_COMPONENT(cupvscannon);
ONESCREEN_COMPONENT(cup_cannon);
ONESCREEN_COMPONENT(make_fall_bottom_touch);
ONESCREEN_COMPONENT(make_fall_cup);
ONESCREEN_COMPONENT(hit_cup_fall);
ONESCREEN_COMPONENT(cup_drag);
ONESCREEN_COMPONENT(cup_catch);
ONESCREEN_COMPONENT(cup_on_spot);

} // namespace game
