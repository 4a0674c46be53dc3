// SPDX-License-Identifier: MIT
// The 3D physics backend over Bullet: bodies, colliders, triggers, joints, character movers,
// ray casts and the per-step contact diff. It knows nothing of scene objects: the Physics3D
// module (physics3d.hpp) maps components onto it through the ids and user pointers below.
// Depends on Bullet (private to the bullet_*.cpp files) and engine/core/math.hpp only.
// Lacks: soft bodies.
#pragma once

#include "engine/core/math.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine::physics3d {

/// Handle to a body, collider or joint: slot index plus generation; generation 0 is "none",
/// and a handle whose slot was freed is detected as stale.
template <class Tag> struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const Id&) const = default;
};
using BodyId = Id<struct BodyTag>;
using ColliderId = Id<struct ColliderTag>;
using JointId = Id<struct JointTag>;

/// How a force or torque is applied at the next step (all amounts in world axes).
enum class ForceMode {
    force = 0,           ///< continuous force in newtons over one step (scaled by mass)
    acceleration = 1,    ///< continuous acceleration, mass ignored
    impulse = 2,         ///< instant impulse in N·s (scaled by mass)
    velocity_change = 3, ///< instant change of velocity, mass ignored
};

/// Per-axis freezes in world axes.
struct Freeze {
    bool position_x = false, position_y = false, position_z = false;
    bool rotation_x = false, rotation_y = false, rotation_z = false;
    bool operator==(const Freeze&) const = default;
};

/// Body parameters; the pose is that of the body's scene object (not of its centre of mass).
struct BodyDef {
    Vec3 position{};
    Quat rotation{};
    float mass = 1.0f;          ///< kilograms, > 0 (bad values refused by the caller)
    float drag = 0.0f;          ///< 1/s: velocity decays as exp(-drag·t); 0 for none
    float angular_drag = 0.05f; ///< 1/s, as drag for the angular velocity
    bool use_gravity = true;
    bool kinematic = false; ///< moved only by its pose target; pushes dynamic bodies
    Freeze freeze{};
    /// Centre of mass in the object's own axes; unset means the origin of the object.
    std::optional<Vec3> centre_of_mass{};
    /// Continuous collision: a body that moves farther in a step than about half its smallest
    /// extent is stopped where its sweep meets a solid, and the triggers its sweep crosses get
    /// an enter and an exit. Costs a sweep per fast step; slow and sleeping bodies cost nothing.
    bool continuous = false;
    void* user = nullptr;
};

enum class ShapeType { box, sphere, capsule };

/// A collision shape with its pose relative to its owner: the body's object frame for a
/// collider on a body, the world for a static collider. Sizes are final (scale applied).
struct ShapeDef {
    ShapeType type = ShapeType::box;
    Vec3 size{1, 1, 1};  ///< box: full edge lengths
    float radius = 0.5f; ///< sphere and capsule
    float height = 2.0f; ///< capsule: total height including both caps
    int direction = 1;   ///< capsule axis: 0 = x, 1 = y, 2 = z
    Vec3 position{};     ///< pose relative to the owner
    Quat rotation{};
};

struct ColliderDef {
    ShapeDef shape{};
    BodyId body{}; ///< none: a static collider
    bool trigger = false;
    int layer = 0;           ///< 0..31: ray-cast masks and the layer filter; others meet all
    float friction = 0.6f;   ///< a body with several colliders uses its first solid one's
    float bounciness = 0.0f; ///< restitution, 0..1
    void* user = nullptr;
};

struct JointDef {
    enum class Kind { fixed, ball } kind = Kind::fixed;
    BodyId body{};
    BodyId connected{};         ///< none: anchored to the world
    Vec3 anchor{};              ///< in the body object's own axes
    Vec3 axis{1, 0, 0};         ///< twist axis of a ball joint, body's own axes
    float swing_limit = 180.0f; ///< ball joint: degrees the axis may swing off its rest direction
    float twist_limit = 180.0f; ///< ball joint: degrees of twist about the axis each way
    /// Solver passes over the joint each step (1..100; the contacts get the world's 10).
    int solver_iterations = 40;
};

/// A capsule moved by displacements; it blocks bodies like a kinematic body.
struct MoverDef {
    Vec3 position{}; ///< its object's position
    Quat rotation{}; ///< its object's rotation; the capsule stays upright in world y
    Vec3 centre{};   ///< capsule centre relative to the object, world axes
    float radius = 0.5f;
    float height = 2.0f;       ///< total height including caps
    float slope_limit = 45.0f; ///< degrees: steeper hits are walls
    float skin = 0.02f;        ///< gap kept to what it touches
    /// Ledges up to this high above the capsule's bottom are stepped onto by a move along the
    /// ground; higher ones are walls. 0: none.
    float step_height = 0.3f;
    int layer = 0;
    void* user = nullptr;
};

/// What the last move of a mover touched.
struct MoveResult {
    bool below = false; ///< ground within the slope limit: the ground-contact flag
    bool sides = false;
    bool above = false;
    Vec3 position{}; ///< new object position
};

struct ContactPoint {
    Vec3 point{};       ///< world position (midway between the two surfaces)
    Vec3 normal{};      ///< unit normal pointing from collider b towards collider a
    float separation{}; ///< negative while penetrating
};

enum class ContactPhase { begin, stay, end };

/// One touching or overlapping collider pair in a step. a has the lower creation number.
struct ContactEvent {
    ContactPhase phase = ContactPhase::begin;
    bool trigger = false;
    ColliderId a{}, b{};
    void* user_a = nullptr;
    void* user_b = nullptr;
    bool a_removed = false, b_removed = false; ///< the collider was removed since the last step
    std::uint32_t first_point = 0, point_count = 0; ///< into BulletWorld::contact_points()
};

struct RayHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    ColliderId collider{};
    BodyId body{}; ///< none for a static collider
    void* collider_user = nullptr;
    void* body_user = nullptr;
};

/// A body the last step moved (its user pointer), with its object's new pose.
struct MovedBody {
    void* user = nullptr;
    Vec3 position{};
    Quat rotation{};
};

/// Layer 2 is skipped by default ray casts.
constexpr std::uint32_t k_ignore_ray_layer = 2;
constexpr std::uint32_t k_default_ray_mask = ~(1u << k_ignore_ray_layer);

/// World-wide settings, fixed at creation.
struct WorldDef {
    Vec3 gravity{0, -9.81f, 0};
    float sleep_linear = 0.2f;  ///< m/s below which a body may sleep
    float sleep_angular = 0.2f; ///< rad/s
    /// Points farther apart than this are predictions, not contacts.
    float contact_tolerance = 0.0f;
    /// Report stays of trigger pairs too (begins and ends always are).
    bool trigger_stays = true;
};

class BulletWorld {
public:
    explicit BulletWorld(const WorldDef& def = {});
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// Takes effect at the next step; sleeping bodies wake.
    void set_gravity(Vec3 g);
    Vec3 gravity() const;

    /// One step of `dt` seconds: pending forces, kinematic targets, simulation, contact diff.
    void step(float dt);
    /// Contacts and triggers of the last step: ends (those of removed colliders first), then
    /// begins and stays in the order of Bullet's contact manifolds. A stay is left out when
    /// neither collider reports stays (see set_stay_reports).
    std::span<const ContactEvent> contact_events() const { return events_; }
    std::span<const ContactPoint> contact_points() const { return points_; }
    /// Takes out the ends not yet sent that involve `id` (removed since the last step), so
    /// they can be delivered while the collider's owner still exists.
    std::vector<ContactEvent> take_pending_ends(ColliderId id);
    /// Bodies whose forces were refused (they would overflow) or that left the finite numbers
    /// and were put back, in the last step.
    std::span<const BodyId> refused_bodies() const { return refused_; }
    /// Bodies the last step moved (awake and not kinematic) and their poses, to be written back:
    /// taken while the step's loop over the bodies has them at hand.
    std::span<const MovedBody> moved_bodies() const { return moved_; }

    // Bodies.
    BodyId create_body(const BodyDef& def);
    void destroy_body(BodyId id);
    bool valid(BodyId id) const;
    /// Updates mass, drags, gravity use, kinematic switch, freezes and centre of mass; the pose
    /// and velocities are kept (a body switched to kinematic stops).
    void set_body_params(BodyId id, const BodyDef& def);
    /// Teleports a body (the object pose); a kinematic body is moved towards it over the next
    /// step instead, so that it pushes what lies in its way. A kinematic move too far to be
    /// safe stops just past the first dynamic body or trigger its path meets and goes on in the
    /// next step, so it cannot pass through a thin body unseen.
    void set_body_pose(BodyId id, Vec3 position, Quat rotation);
    void body_pose(BodyId id, Vec3& r_position, Quat& r_rotation) const;
    Vec3 velocity(BodyId id) const;
    void set_velocity(BodyId id, Vec3 v);
    /// Degrees per second.
    Vec3 angular_velocity(BodyId id) const;
    void set_angular_velocity(BodyId id, Vec3 degrees_per_second);
    /// At the centre of mass, applied at the next step; wakes the body.
    void add_force(BodyId id, Vec3 f, ForceMode mode);
    /// Torque in N·m (or rad/s² for acceleration, rad/s for velocity change), world axes.
    void add_torque(BodyId id, Vec3 t, ForceMode mode);
    /// World position of the centre of mass.
    Vec3 world_centre_of_mass(BodyId id) const;
    bool sleeping(BodyId id) const;
    void wake(BodyId id);
    /// Puts a dynamic body under the sleep thresholds to sleep at the next step, without the
    /// world's wait; its island sleeps only if all its bodies would. Faster ones stay awake.
    void sleep(BodyId id);
    /// False for static ground, sleeping and kinematic bodies: those need no pose write-back.
    bool moved_by_simulation(BodyId id) const;
    void* body_user(BodyId id) const;
    std::size_t body_count() const;

    // Colliders.
    ColliderId create_collider(const ColliderDef& def);
    /// Removes it; its open contacts end at the next step with a_removed/b_removed set.
    void destroy_collider(ColliderId id);
    bool valid(ColliderId id) const;
    /// Replaces shape, trigger flag, layer and material; the contacts it has go on.
    void set_collider(ColliderId id, const ColliderDef& def);
    /// Pose of a static collider's shape (world), e.g. after its object moved.
    void set_static_pose(ColliderId id, Vec3 position, Quat rotation);
    BodyId collider_body(ColliderId id) const;
    void* collider_user(ColliderId id) const;
    /// Whether stays of the collider's pairs are reported (a pair's are while either collider
    /// asks); on for a new collider. Begins and ends always are.
    void set_stay_reports(ColliderId id, bool on);
    bool stay_reports(ColliderId id) const;
    /// The same for every collider of a body.
    void set_stay_reports(BodyId id, bool on);

    /// Whether colliders on layers `a` and `b` (0..31) meet: touch, push and overlap triggers.
    /// All pairs meet by default. A change applies at the next step and wakes sleeping bodies;
    /// layers outside 0..31 are ignored.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    // Character movers (colliders of their own kind).
    ColliderId create_mover(const MoverDef& def);
    void set_mover(ColliderId id, const MoverDef& def);
    /// Moves by `displacement` at once, sliding along what it meets.
    MoveResult move(ColliderId id, Vec3 displacement);
    /// Places it without sweeping.
    void set_mover_position(ColliderId id, Vec3 position);
    Vec3 mover_position(ColliderId id) const;

    // Joints.
    JointId create_joint(const JointDef& def);
    void destroy_joint(JointId id);
    bool valid(JointId id) const;
    /// Re-links it: the connected body's anchor is taken where the anchor is now.
    void set_joint(JointId id, const JointDef& def);
    /// Changes only the solver passes of a joint, keeping its link as it was made.
    void set_joint_iterations(JointId id, int iterations);
    /// False while one of its bodies is gone: a joint of a destroyed body goes slack.
    bool joint_active(JointId id) const;

    /// Nearest hit along a ray from `origin` in `direction` (any length) within
    /// `max_distance` (infinite is allowed) on the layers of `mask`. Colliders that contain the
    /// origin are not hit. A zero direction hits nothing.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                   std::uint32_t mask = k_default_ray_mask,
                                   bool hit_triggers = true) const;

    /// Bullet's own world, for the baseline benchmark and tests that need to look inside.
    ::btDiscreteDynamicsWorld* native();

    struct Impl;

private:
    Impl& im() const; // the world, made on first use
    WorldDef def_;
    mutable std::unique_ptr<Impl> impl_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> points_;
    std::vector<BodyId> refused_;
    std::vector<MovedBody> moved_;
};

/// True when every component is finite.
inline bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace engine::physics3d
