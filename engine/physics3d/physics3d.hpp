// SPDX-License-Identifier: MIT
// 3D physics for scene objects: the RigidBody, collider, joint and CharacterMover components,
// and the Physics3D module (one per Runtime) that owns the Bullet world, steps it by the
// engine's fixed step, keeps objects and bodies in step and sends contacts and triggers to
// the components of the objects involved.
// Depends on engine/core and the Bullet backend (bullet_world.hpp).
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/core/tracked.hpp"
#include "engine/physics3d/bullet_world.hpp"

#include <limits>
#include <optional>
#include <span>
#include <unordered_map>

namespace engine {

using physics3d::ForceMode;

class RigidBody;
class Physics3D;

/// Counts writes to the fields of bodies and colliders that the world mirrors: while none was
/// written, a step looks only at the objects that moved.
struct PhysicsFieldWrites {
    static inline std::uint64_t writes = 0;
};
template <class T> using PhysicsField = Tracked<T, PhysicsFieldWrites>;

/// One point of a contact, as seen from the receiving collider.
struct Contact {
    Vec3 point{};
    Vec3 normal{};      ///< unit, pointing from the other collider towards the receiver
    float separation{}; ///< negative while penetrating
};

/// What a collision moment receives. Pointers are valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    RigidBody* body = nullptr;         ///< the other collider's body, or null for a static one
    SceneObject* object = nullptr;     ///< the other collider's object
    Collider* own_collider = nullptr;  ///< the receiver's collider in this contact
    std::span<const Contact> contacts; ///< empty in an end
    /// Velocity of the receiver's body minus the other's, at the moment of the step.
    Vec3 relative_velocity{};
};

/// Result of a ray cast.
struct RayHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* body = nullptr; ///< null for a static collider
    SceneObject* object = nullptr;
};

/// Default mask: every layer but the "ignore ray casts" one.
constexpr std::uint32_t k_default_ray_mask = physics3d::k_default_ray_mask;
constexpr float k_infinity = std::numeric_limits<float>::infinity();

/// A body moved by the 3D world. Colliders on its object and on descendants without a body of
/// their own make up its shape; its object follows it after each step, and moving the object
/// moves it (a kinematic body then pushes what lies in its way).
class RigidBody : public Component {
public:
    PhysicsField<float> mass = 1;             ///< kg, > 0
    PhysicsField<float> drag = 0;             ///< 1/s: velocity decays as exp(-drag·t)
    PhysicsField<float> angular_drag = 0.05f; ///< 1/s
    PhysicsField<bool> use_gravity = true;
    /// Moved only through its object; switching to it stops the body.
    PhysicsField<bool> kinematic = false;
    PhysicsField<bool> freeze_position_x = false, freeze_position_y = false,
                       freeze_position_z = false;
    PhysicsField<bool> freeze_rotation_x = false, freeze_rotation_y = false,
                       freeze_rotation_z = false;
    /// Centre of mass in the object's own axes; used when `auto_centre_of_mass` is false
    /// (setting it through set_centre_of_mass clears that flag).
    PhysicsField<Vec3> centre_of_mass{};
    PhysicsField<bool> auto_centre_of_mass = true;
    /// Continuous collision for fast bodies (shots, thrown things): it does not pass through
    /// thin walls, and triggers it flies through between two steps still see it enter and
    /// leave. Off by default: slow bodies do not need it.
    PhysicsField<bool> continuous = false;

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    /// Degrees per second, world axes.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 degrees_per_second);
    /// Applied at the next physics step, at the centre of mass, world axes.
    void add_force(Vec3 force, ForceMode mode = ForceMode::force);
    /// Torque in N·m (impulse: N·m·s; acceleration: rad/s²; velocity change: rad/s).
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
    void set_centre_of_mass(Vec3 local);
    Vec3 world_centre_of_mass() const;
    void set_kinematic(bool on) {
        kinematic = on;
        sync();
    }
    /// Freezes (or frees) every position and rotation axis.
    void freeze_all(bool on);
    bool sleeping() const;
    void wake_up();
    /// Puts a body at rest to sleep at the next step rather than after the world's wait: it
    /// stops costing the solver and wakes, as any sleeping body, when something moving touches
    /// it or it is pushed. One faster than the sleep thresholds, or touching awake bodies, stays
    /// awake.
    void sleep();

    static void describe(ClassInfo& c);
    void on_enable() override;
    void on_disable() override;

    /// Pushes changed fields to the world now (a step also takes them once they were written).
    void sync();
    physics3d::BodyId id() const { return m_id; }

private:
    friend class Physics3D;
    friend class Collider;
    // The module, looked up once: a lookup by type costs a hash on every call.
    Physics3D& physics() const;
    physics3d::BodyDef def() const;
    /// A field differs from what was applied (or is bad): the test run after any field write.
    bool params_changed() const;
    // What that test reads comes first, next to the fields, so that it costs few cache lines.
    physics3d::BodyDef m_applied{};
    physics3d::BodyId m_id{};
    /// The object's world transform version when its pose was last compared: the pose is read
    /// again only once that changes (k_unseen: at the next step in any case).
    static constexpr std::uint64_t k_unseen = ~std::uint64_t(0);
    std::uint64_t m_seen_version = k_unseen;
    std::uint64_t m_visit = 0; ///< the step that last queued it for a look
    mutable Physics3D* m_physics = nullptr;
    Vec3 m_last_position{};
    Quat m_last_rotation{};
    float m_good_mass = 1;
    // Forces and velocities given before the body joined the world (added this frame).
    struct Pending {
        Vec3 amount;
        ForceMode mode;
        bool torque;
    };
    std::vector<Pending> m_pending;
    std::optional<Vec3> m_pending_velocity, m_pending_angular;
};

/// Base of the colliders. A collider whose object (or an ancestor) has a RigidBody is part of
/// that body; otherwise it is static. Its layer is `layer`, or its object's layer.
class Collider : public Component {
public:
    /// Overlaps are reported as triggers and nothing is pushed.
    PhysicsField<bool> trigger = false;
    PhysicsField<Vec3> center{}; ///< offset in the object's own axes (scaled with it)
    PhysicsField<float> friction = 0.6f;
    PhysicsField<float> bounciness = 0;
    /// Collision layer 0..31 for the layer filter and ray-cast masks; -1 (the default) takes
    /// the object's. A body's colliders may lie on different layers: each meets the others
    /// by its own.
    PhysicsField<int> layer = -1;

    /// `layer`, or the object's layer when that is below zero.
    int effective_layer() const;

    /// The body it is part of, or null.
    RigidBody* attached_body() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    physics3d::ColliderId id() const { return m_id; }

protected:
    /// The shape with sizes scaled by the object's scale; pose not set.
    virtual physics3d::ShapeDef shape(Vec3 scale) const = 0;
    static void describe_base(ClassInfo& c);

private:
    friend class Physics3D;
    friend class CharacterMover;
    // The module, looked up once: a lookup by type costs a hash on every call.
    Physics3D& physics() const;
    physics3d::ColliderDef def(RigidBody* body);
    /// What def() was last built from is still so: the object's placement, layer and parent,
    /// and the fields (read as written, before any clamping).
    bool unchanged() const;
    void remember();
    // What unchanged() reads comes first, next to the fields, so that it costs few cache lines.
    RigidBody* m_body = nullptr;
    SceneObject* m_parent = nullptr; ///< the object's parent when the body was looked up
    struct Seen {
        bool valid = false;
        bool trigger = false;
        int layer = 0;
        // Brought forward when a check finds a moved object's scale as it was.
        mutable std::uint64_t version = 0;
        Vec3 scale{};
        Vec3 center{};
        float friction = 0, bounciness = 0;
        // The shape at scale one.
        physics3d::ShapeType type{};
        int direction = 0;
        Vec3 size{};
        float radius = 0, height = 0;
    } m_seen;
    physics3d::ColliderId m_id{};
    std::uint64_t m_visit = 0; ///< the step that last queued it for a look
    bool m_mover = false;
    float m_applied_step = -1; ///< a mover's step height as last given to the world
    bool m_warned = false;
    mutable Physics3D* m_physics = nullptr;
    physics3d::ColliderDef m_applied{};
    Vec3 m_last_position{};
    Quat m_last_rotation{};
    Vec3 m_last_scale{};
};

class BoxCollider : public Collider {
public:
    PhysicsField<Vec3> size = Vec3{1, 1, 1}; ///< edge lengths before scaling
    static void describe(ClassInfo& c);

protected:
    physics3d::ShapeDef shape(Vec3 scale) const override;
};

class SphereCollider : public Collider {
public:
    PhysicsField<float> radius = 0.5f; ///< scaled by the largest scale axis
    static void describe(ClassInfo& c);

protected:
    physics3d::ShapeDef shape(Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
public:
    PhysicsField<float> radius = 0.5f;
    PhysicsField<float> height = 2;  ///< total, caps included
    PhysicsField<int> direction = 1; ///< axis: 0 = x, 1 = y, 2 = z
    static void describe(ClassInfo& c);

protected:
    physics3d::ShapeDef shape(Vec3 scale) const override;
};

/// An upright capsule moved by displacements, sliding along what it meets. It is not moved by
/// the world: bodies bump into it, triggers see it as a body.
class CharacterMover : public Collider {
public:
    CharacterMover();
    PhysicsField<float> radius = 0.5f;
    PhysicsField<float> height = 2;
    float slope_limit = 45; ///< degrees: steeper surfaces are walls
    float skin_width = 0.02f;
    /// Ledges up to this high (world units) are stepped onto when walking into them; higher
    /// ones stop the mover. 0 climbs nothing.
    PhysicsField<float> step_height = 0.3f;

    /// Moves the object by `displacement` now; returns the new ground-contact flag.
    bool move(Vec3 displacement);
    /// Touched ground within the slope limit in the last move.
    bool grounded() const { return m_grounded; }
    bool touched_sides() const { return m_sides; }
    bool touched_above() const { return m_above; }
    /// The last move divided by the frame time.
    Vec3 velocity() const { return m_velocity; }

    static void describe(ClassInfo& c);

protected:
    physics3d::ShapeDef shape(Vec3 scale) const override;

private:
    friend class Physics3D;
    physics3d::MoverDef mover_def() const;
    bool m_grounded = false, m_sides = false, m_above = false;
    Vec3 m_velocity{};
};

/// Base of the joints: ties the object's body to `connected_body`, or to the world where it
/// is when that is empty. Changing `connected_body` at run time re-links it at the next step.
class Joint : public Component {
public:
    Ref<RigidBody> connected_body;
    Vec3 anchor{}; ///< in the object's own axes
    /// Solver passes over the joint each step: more hold it tighter under load, and cost.
    int solver_iterations = 40;

    void on_enable() override;
    void on_disable() override;

protected:
    virtual physics3d::JointDef joint_def() const = 0;
    static void describe_base(ClassInfo& c);

private:
    friend class Physics3D;
    // The module, looked up once: a lookup by type costs a hash on every call.
    Physics3D& physics() const;
    mutable Physics3D* m_physics = nullptr;
    physics3d::JointId m_id{};
    physics3d::JointDef m_applied{};
    RigidBody* m_linked_body = nullptr;
    RigidBody* m_linked_to = nullptr;
    bool m_linked = false;
};

class FixedJoint : public Joint {
public:
    static void describe(ClassInfo& c);

protected:
    physics3d::JointDef joint_def() const override;
};

/// A ball-and-socket joint whose `axis` may swing `swing_limit` degrees off its rest direction
/// and twist `twist_limit` degrees about itself each way (180 and 180: free).
class BallJoint : public Joint {
public:
    Vec3 axis{1, 0, 0};
    float swing_limit = 40;
    float twist_limit = 20;
    static void describe(ClassInfo& c);

protected:
    physics3d::JointDef joint_def() const override;
};

/// The 3D world of one Runtime.
class Physics3D : public Module {
public:
    explicit Physics3D(Runtime& runtime);
    ~Physics3D() override;
    Physics3D(const Physics3D&) = delete;
    Physics3D& operator=(const Physics3D&) = delete;
    /// The Physics3D of `runtime` (always there: the module is linked into every program).
    static Physics3D& of(Runtime& runtime);

    /// Nearest hit within `max_distance` on the layers of `mask`. A zero direction hits
    /// nothing; a collider containing the origin is not hit.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance = k_infinity,
                                   std::uint32_t mask = k_default_ray_mask,
                                   bool hit_triggers = true);
    /// A ray made by a camera (a screen-point ray).
    std::optional<RayHit> ray_cast(const Ray& ray, float max_distance = k_infinity,
                                   std::uint32_t mask = k_default_ray_mask,
                                   bool hit_triggers = true);

    /// Whether colliders on layers `a` and `b` (0..31) touch, push each other and overlap as
    /// triggers; all layers do by default. Ray casts go by their own masks. A change applies
    /// at the next step and wakes sleeping bodies; a layer outside 0..31 is refused. Every
    /// scene load starts from the default and applies its file's
    /// "physics": {"ignore_layers": [[a, b], ...]}.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    /// Bodies and colliders whose fields or poses the last step compared with the world's: all
    /// of them after a field was written, else only those on objects that moved.
    std::size_t looked_at() const { return m_looked_at; }

    physics3d::BulletWorld& world() { return m_world; }
    Collider* collider_of(physics3d::ColliderId id) const;

    void on_physics_step(float dt) override;
    void on_component_live_changed(Component& c) override;
    void on_scene_unloaded() override;

    // Called by the components.
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider, bool destroyed);
    void add_joint(Joint& joint);
    void remove_joint(Joint& joint);
    void sync_body(RigidBody& body);
    /// A field of a body or collider was written since the last step compared them all.
    bool fields_written() const { return PhysicsFieldWrites::writes != m_seen_writes; }
    /// Engine error naming the component's object.
    static void report(const Component& c, const std::string& what);

private:
    void sync_before_step();
    /// Pushes a body's changed object pose to the world (or puts back a non-finite one).
    void sync_pose(RigidBody& b);
    /// Queues the bodies and colliders on `o` and below for this step's look.
    void queue_moved(SceneObject& o);
    void sync_after_step();
    void sync_collider(Collider& c);
    void sync_joint(Joint& j);
    void deliver(const physics3d::ContactEvent& e, std::span<const physics3d::ContactPoint> points,
                 Collider* dying);
    void reattach(SceneObject& root);
    void send(Collider& self, Collider& other, const physics3d::ContactEvent& e,
              std::span<const physics3d::ContactPoint> points, bool self_is_a);
    RigidBody* body_of(physics3d::BodyId id) const;

    physics3d::BulletWorld m_world;
    std::vector<RigidBody*> m_bodies;
    std::vector<Collider*> m_colliders;
    std::vector<Joint*> m_joints;
    /// PhysicsFieldWrites::writes at the last look at every body and collider; while it stays,
    /// only what is on objects that moved is looked at.
    std::uint64_t m_seen_writes = ~std::uint64_t(0);
    std::uint64_t m_step = 0;
    std::size_t m_looked_at = 0;
    std::vector<RigidBody*> m_moved_bodies;
    std::vector<Collider*> m_moved_colliders;
    /// Colliders taken out of the world whose contact ends are still to be sent.
    std::unordered_map<std::uint64_t, Ref<Collider>> m_removed;
    Vec3 m_gravity{};
};

} // namespace engine
