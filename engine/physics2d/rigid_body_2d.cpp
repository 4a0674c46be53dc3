// SPDX-License-Identifier: MIT
#include "engine/physics2d/rigid_body_2d.hpp"

#include "engine/core/limits.hpp"

#include "engine/physics2d/physics_2d.hpp"
#include "engine/physics2d/pose_2d.hpp"

namespace engine {

using physics2d::World;

// ---------------------------------------------------------------------------------------------
// Scene data codecs

namespace {
// Connects a scene component to its body in the 2D world, and turns body types and centres of mass
// into scene data and back. Setters store the value in the component first and pass it on when a
// body exists, so a value set early can still be read and dumped. Motion getters prefer the live
// body and fall back to the stored value or the object's transform. The first enable asks
// Physics2D to add the body and later ones put the existing body back; disabling only takes it out
// of the simulation.
struct TypeName {
    BodyType2D type;
    const char* name;
};
constexpr TypeName k_type_names[] = {{BodyType2D::dynamic, "dynamic"},
                                     {BodyType2D::kinematic, "kinematic"},
                                     {BodyType2D::fixed, "static"}};
} // namespace

// An empty result accepts the value. load relies on this having passed, as it converts to a string
// without looking at the JSON type.
std::string FieldCodec<BodyType2D>::check(const Json& j, const FieldContext&) {
    if (j.is_string())
        for (const TypeName& t : k_type_names)
            if (j.get<std::string>() == t.name) return "";
    return "expected \"dynamic\", \"kinematic\" or \"static\"";
}

// A name outside the table leaves v as it was.
void FieldCodec<BodyType2D>::load(BodyType2D& v, const Json& j, const FieldContext&) {
    for (const TypeName& t : k_type_names)
        if (j.get<std::string>() == t.name) v = t.type;
}

Json FieldCodec<BodyType2D>::dump(const BodyType2D& v) {
    for (const TypeName& t : k_type_names)
        if (t.type == v) return t.name;
    // Reached only by a value missing from k_type_names, so a new body type needs a row there to
    // be saved.
    return nullptr;
}

std::string FieldCodec<CenterOfMass2D>::check(const Json& j, const FieldContext& ctx) {
    if (j.is_string() && j.get<std::string>() == "auto") return "";
    if (FieldCodec<Vec2>::check(j, ctx).empty()) return "";
    return "expected \"auto\" or [x, y]";
}

// Any string counts as automatic here; check is what limits it to "auto". The point is left alone
// in that case.
void FieldCodec<CenterOfMass2D>::load(CenterOfMass2D& v, const Json& j, const FieldContext& ctx) {
    v.automatic = j.is_string();
    if (!v.automatic) FieldCodec<Vec2>::load(v.point, j, ctx);
}

Json FieldCodec<CenterOfMass2D>::dump(const CenterOfMass2D& v) {
    return v.automatic ? Json("auto") : FieldCodec<Vec2>::dump(v.point);
}

// ---------------------------------------------------------------------------------------------
// RigidBody2D

void RigidBody2D::describe(ClassInfo& c) {
    // The strings are the keys in scene data and differ from some member names: "drag" fills
    // m_linear_drag.
    c.field("body_type", &RigidBody2D::m_body_type)
        .field("mass", &RigidBody2D::m_mass)
        .range(-limits::mass, limits::mass)
        .field("gravity_scale", &RigidBody2D::m_gravity_scale)
        .range(-limits::rate, limits::rate)
        .field("velocity", &RigidBody2D::m_velocity)
        .range(-limits::rate, limits::rate)
        .field("angular_velocity", &RigidBody2D::m_angular_velocity)
        .field("centre_of_mass", &RigidBody2D::m_center_of_mass)
        .range(-limits::coordinate, limits::coordinate)
        .field("drag", &RigidBody2D::m_linear_drag)
        .range(-limits::rate, limits::rate)
        .field("angular_drag", &RigidBody2D::m_angular_drag)
        .range(-limits::rate, limits::rate)
        .field("freeze_rotation", &RigidBody2D::m_freeze_rotation)
        .field("can_sleep", &RigidBody2D::m_can_sleep)
        .field("continuous", &RigidBody2D::m_continuous);
}
ONESCREEN_ENGINE_COMPONENT(RigidBody2D);

// Both are needed: the module pointer can be set while no body exists yet.
bool RigidBody2D::in_world() const { return m_physics && m_body; }

void RigidBody2D::on_enable() {
    // Without a module the component stays inert, and the next enable looks again.
    if (!m_physics) m_physics = Physics2D::of(runtime());
    if (!m_physics) return;
    if (m_body) {
        World& w = m_physics->world();
        // Enabled before set_pose, because for a static body that call reads the shapes'
        // broad-phase boxes, which Box2D keeps only for enabled bodies.
        w.set_enabled(m_body, true);
        m_simulated = true;
        // The object may have been moved while the body was out of the world.
        m_synced_position = object().position();
        // Position and rotation are stored exactly as read, since same_placement compares them
        // exactly and takes any difference for a move by the game.
        m_synced_rotation = object().rotation();
        w.set_pose(m_body, m_synced_position.xy(), physics2d::twist_degrees(m_synced_rotation));
        return;
    }
    m_physics->add(*this);
}

void RigidBody2D::on_disable() {
    m_simulated = false;
    // The body keeps its id, so on_enable can switch it back on instead of adding a new one.
    if (in_world()) m_physics->world().set_enabled(m_body, false);
}

void RigidBody2D::on_destroy() {
    // A negative index means the component is not registered with the module.
    if (m_physics && m_index >= 0) m_physics->remove(*this);
}

void RigidBody2D::set_body_type(BodyType2D type) {
    m_body_type = type;
    if (in_world()) m_physics->world().set_type(m_body, type);
}

void RigidBody2D::set_mass(float mass) {
    // Written as a negation so that NaN is refused too; the old mass stays in force.
    if (!(mass > 0)) {
        log_error("engine error: " + object().path() + ": RigidBody2D mass " +
                  std::to_string(mass) + " refused (must be positive)");
        return;
    }
    m_mass = mass;
    if (!in_world()) return;
    Vec2 c = m_center_of_mass.point;
    // A null centre asks the world for the shapes' centroid. Passing the centre again each time
    // keeps a set one from being lost.
    m_physics->world().set_mass(m_body, m_mass, m_center_of_mass.automatic ? nullptr : &c);
}

float RigidBody2D::inertia() const {
    if (!in_world()) return 0;
    m_physics->sync();
    return m_physics->world().mass_info(m_body).inertia;
}

Vec2 RigidBody2D::center_of_mass() const {
    // Box2D keeps no mass for bodies it does not move: a set centre is still the answer.
    if (!in_world() || !m_center_of_mass.automatic) return m_center_of_mass.point;
    m_physics->sync();
    return m_physics->world().mass_info(m_body).local_center;
}

void RigidBody2D::set_center_of_mass(Vec2 local) {
    m_center_of_mass = {false, local};
    if (in_world()) m_physics->world().set_mass(m_body, m_mass, &local);
}

void RigidBody2D::reset_center_of_mass() {
    m_center_of_mass = {};
    if (in_world()) m_physics->world().set_mass(m_body, m_mass, nullptr);
}

Vec2 RigidBody2D::world_center_of_mass() const {
    if (!in_world()) return object().position().xy();
    m_physics->sync();
    return m_physics->world().world_center(m_body);
}

void RigidBody2D::set_gravity_scale(float scale) {
    m_gravity_scale = scale;
    if (in_world()) m_physics->world().set_gravity_scale(m_body, scale);
}

Vec2 RigidBody2D::velocity() const {
    // The stored value can lag behind the body, whose velocity an impulse changes at once.
    return in_world() ? m_physics->world().velocity(m_body) : m_velocity;
}

void RigidBody2D::set_velocity(Vec2 velocity) {
    m_velocity = velocity;
    if (in_world()) m_physics->world().set_velocity(m_body, velocity);
}

float RigidBody2D::angular_velocity() const {
    return in_world() ? m_physics->world().angular_velocity(m_body) : m_angular_velocity;
}

void RigidBody2D::set_angular_velocity(float degrees_per_second) {
    m_angular_velocity = degrees_per_second;
    if (in_world()) m_physics->world().set_angular_velocity(m_body, degrees_per_second);
}

void RigidBody2D::set_linear_drag(float drag) {
    m_linear_drag = drag;
    // The world takes both drags together, so the angular one is passed along unchanged.
    if (in_world()) m_physics->world().set_drag(m_body, m_linear_drag, m_angular_drag);
}

void RigidBody2D::set_angular_drag(float drag) {
    m_angular_drag = drag;
    if (in_world()) m_physics->world().set_drag(m_body, m_linear_drag, m_angular_drag);
}

void RigidBody2D::set_freeze_rotation(bool freeze) {
    m_freeze_rotation = freeze;
    // Matches Box2D, which zeroes the spin when rotation is fixed. Unfreezing does not bring it
    // back.
    if (freeze) m_angular_velocity = 0;
    if (in_world()) m_physics->world().set_freeze_rotation(m_body, freeze);
}

Vec2 RigidBody2D::position() const {
    return in_world() ? m_physics->world().position(m_body) : object().position().xy();
}

float RigidBody2D::rotation() const {
    return in_world() ? m_physics->world().angle(m_body)
                      : physics2d::twist_degrees(object().rotation());
}

void RigidBody2D::add_force(Vec2 force, ForceMode2D mode) {
    if (in_world()) m_physics->world().add_force(m_body, force, mode);
}

void RigidBody2D::add_relative_force(Vec2 force, ForceMode2D mode) {
    // Turned by the body's angle at the time of the call: at 90 degrees, (1, 0) becomes (0, 1).
    // Later turning does not redirect it.
    if (in_world()) add_force(physics2d::rotated(force, rotation()), mode);
}

void RigidBody2D::add_force_at_position(Vec2 force, Vec2 point, ForceMode2D mode) {
    if (in_world()) m_physics->world().add_force_at(m_body, force, point, mode);
}

void RigidBody2D::add_torque(float torque, ForceMode2D mode) {
    if (in_world()) m_physics->world().add_torque(m_body, torque, mode);
}

// A body outside the world counts as not sleeping.
bool RigidBody2D::sleeping() const { return in_world() && !m_physics->world().awake(m_body); }

void RigidBody2D::wake_up() {
    if (in_world()) m_physics->world().set_awake(m_body, true);
}

void RigidBody2D::sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep.
    if (in_world()) m_physics->world().set_awake(m_body, false);
}

} // namespace engine
