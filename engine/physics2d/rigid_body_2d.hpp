// SPDX-License-Identifier: MIT
// RigidBody2D: a scene object's body in the 2D world. The object lives in the x-y plane and
// turns about z; the Physics2D module keeps its transform and the body in step both ways.
#pragma once

#include <vector>

#include "engine/core/registry.hpp"
#include "engine/physics2d/world_2d.hpp"

namespace engine {

class Physics2D;
class Collider2D;

/// Scene data: "dynamic", "kinematic" or "static".
template <> struct FieldCodec<BodyType2D> {
    static constexpr const char* type_name = "body type";
    static std::string check(const Json& j, const FieldContext&);
    static void load(BodyType2D& v, const Json& j, const FieldContext&);
    static Json dump(const BodyType2D& v);
    static void copy(const BodyType2D& from, BodyType2D& to, const CopyMap&) { to = from; }
};

/// Centre of mass as scene data: "auto" (the colliders' centroid) or [x, y] in the body's own
/// space.
struct CenterOfMass2D {
    bool automatic = true;
    Vec2 point{};
};

template <> struct FieldCodec<CenterOfMass2D> {
    static constexpr const char* type_name = "centre of mass";
    static std::string check(const Json& j, const FieldContext&);
    static void load(CenterOfMass2D& v, const Json& j, const FieldContext&);
    static Json dump(const CenterOfMass2D& v);
    static void copy(const CenterOfMass2D& from, CenterOfMass2D& to, const CopyMap&) { to = from; }
};

/// A body in the 2D world. Colliders on its object and on descendants without a body of their
/// own move with it. Angles are degrees, angular velocities degrees per second,
/// counter-clockwise (turning +x towards +y) positive. Box2D moves only dynamic bodies by
/// contacts: two non-dynamic bodies never touch, not even through a trigger.
class RigidBody2D : public Component {
public:
    /// Changing the type keeps the placement; a static body loses its velocity.
    BodyType2D body_type() const { return m_body_type; }
    void set_body_type(BodyType2D type);

    /// Kilograms, default 1; must be positive.
    float mass() const { return m_mass; }
    void set_mass(float mass);
    /// Rotational inertia about the centre of mass: the colliders' shape scaled to the mass,
    /// or that of a unit-radius disc when there are none.
    float inertia() const;

    /// Centre of mass in the body's own space.
    Vec2 center_of_mass() const;
    /// Sets the centre of mass in the body's own space: the body then turns about it. The
    /// inertia about the centre stays what the colliders give.
    void set_center_of_mass(Vec2 local);
    /// Back to the colliders' centroid.
    void reset_center_of_mass();
    Vec2 world_center_of_mass() const;

    float gravity_scale() const { return m_gravity_scale; }
    void set_gravity_scale(float scale);

    /// Velocity of the centre of mass, units per second. Box2D caps motion per step; fast
    /// bodies get sub-steps instead, so speeds below 32 units and 1 440 degrees per fixed
    /// step (1 600 units and 72 000 degrees per second at 0.02 s) are kept as given.
    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);

    /// Per-second damping, default 0: v *= 1 / (1 + step * drag) each step.
    float linear_drag() const { return m_linear_drag; }
    void set_linear_drag(float drag);
    float angular_drag() const { return m_angular_drag; }
    void set_angular_drag(float drag);
    /// A frozen body never turns (infinite inertia); freezing stops its spin.
    bool freeze_rotation() const { return m_freeze_rotation; }
    void set_freeze_rotation(bool freeze);

    /// The body's place in the plane and its angle about z (degrees).
    Vec2 position() const;
    float rotation() const;

    /// Force mode accumulates over the calls made before the next physics step, which it acts
    /// through; impulse mode changes the velocity at once. Only dynamic bodies take forces.
    void add_force(Vec2 force, ForceMode2D mode = ForceMode2D::force);
    /// A force along the body's own axes.
    void add_relative_force(Vec2 force, ForceMode2D mode = ForceMode2D::force);
    /// A force at a world point, which also turns the body.
    void add_force_at_position(Vec2 force, Vec2 point, ForceMode2D mode = ForceMode2D::force);
    /// Newton-metres (force) or newton-metre-seconds (impulse): the angular velocity changes
    /// by torque / inertia radians per second (per second, in force mode).
    void add_torque(float torque, ForceMode2D mode = ForceMode2D::force);

    bool sleeping() const;
    void wake_up();
    void sleep();

    /// The colliders that move with this body.
    const std::vector<Collider2D*>& attached_colliders() const { return m_attached; }

    static void describe(ClassInfo& c);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Physics2D;
    friend class Collider2D;

    bool in_world() const;

    // Scene values; velocity and angular velocity are refreshed after every step.
    BodyType2D m_body_type = BodyType2D::dynamic;
    float m_mass = 1;
    float m_gravity_scale = 1;
    Vec2 m_velocity{};
    float m_angular_velocity = 0;
    CenterOfMass2D m_center_of_mass{};
    float m_linear_drag = 0;
    float m_angular_drag = 0;
    bool m_freeze_rotation = false;
    bool m_can_sleep = true;
    bool m_continuous = false;

    // Kept by Physics2D.
    Physics2D* m_physics = nullptr;
    physics2d::BodyId m_body;
    int m_index = -1;
    /// The body is in the world's simulation (not disabled with its component or object).
    bool m_simulated = false;
    Vec3 m_synced_position{};
    Quat m_synced_rotation{};
    Vec3 m_synced_scale{};
    /// The object's transform version when the above were last synced, for a root object
    /// (whose version moves with every change of its world placement); k_unsynced otherwise.
    static constexpr std::uint64_t k_unsynced = ~std::uint64_t{0};
    std::uint64_t m_synced_version = k_unsynced;
    std::vector<Collider2D*> m_attached;
};

} // namespace engine
