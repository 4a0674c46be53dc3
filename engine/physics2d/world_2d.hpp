// SPDX-License-Identifier: MIT
// The 2D physics world over Box2D 2.4: bodies and shapes behind generation-checked handles,
// stepping with sub-steps where Box2D's per-step motion limits would clamp a fast body, and
// contact events (begin, stay, end) collected in Box2D's own deterministic order.
// Depends on engine/core/math.hpp only; Box2D stays inside world_2d.cpp.
// Lacks: ray and overlap queries, polygon and edge shapes.
#pragma once

#include "engine/core/math.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

/// How a 2D body moves. `fixed` never moves by itself (it can still be placed), `kinematic`
/// moves only by the velocity it is given, `dynamic` is moved by forces, gravity and contacts.
enum class BodyType2D { dynamic, kinematic, fixed };

/// How a force or torque is applied to a 2D body.
enum class ForceMode2D {
    /// Accumulates over the calls made before the next physics step and acts during that step
    /// only (newtons, or newton-metres for a torque).
    force,
    /// Changes the velocity at once by impulse / mass (or torque impulse / inertia).
    impulse,
};

} // namespace engine

namespace engine::physics2d {

/// Handle of a body in a World. Zero generation is the null handle; a destroyed body's handle
/// goes stale and every call through it is ignored.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

/// Handle of a shape in a World; stale once the shape or its body is destroyed.
struct ShapeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ShapeId&) const = default;
};

/// Handle of a joint in a World; stale once the joint or one of its bodies is destroyed.
struct JointId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const JointId&) const = default;
};

/// Creation parameters of a joint between `body` and `connected` (none: the world).
struct JointDef {
    /// hinge: the two turn freely (or within limits) about the anchor; weld: they hold their
    /// relative placement.
    enum class Kind { hinge, weld } kind = Kind::hinge;
    BodyId body;
    BodyId connected;
    /// World point both bodies are pinned at, taken where they are now.
    Vec2 anchor{};
    /// Hinge: keep the angle of `body` relative to `connected` (0 as created, degrees,
    /// counter-clockwise) within [lower, upper].
    bool use_limits = false;
    float lower = 0;
    float upper = 0;
    /// Whether the two bodies still touch each other.
    bool collide_connected = false;
};

/// Creation parameters of a body. Angles in degrees, angular velocity in degrees per second.
struct BodyDef {
    BodyType2D type = BodyType2D::dynamic;
    Vec2 position{};
    float angle = 0;
    Vec2 velocity{};
    float angular_velocity = 0;
    /// Total mass in kilograms; must be positive (smaller values are raised to 1e-4).
    float mass = 1;
    float gravity_scale = 1;
    /// Velocity damping per second: v *= 1 / (1 + step * drag). 0 keeps the velocity.
    float linear_drag = 0;
    float angular_drag = 0;
    bool freeze_rotation = false;
    /// Bodies at rest fall asleep after half a second. A pair of which no body is awake gets
    /// no stay events, but stays touching (no end) until one of them moves away.
    bool can_sleep = true;
    /// Continuous collision against other dynamic bodies (fixed ones are always continuous).
    bool bullet = false;
    /// Opaque value for the owner of the world.
    std::uintptr_t user = 0;
};

enum class ShapeKind { circle, box };

/// Creation parameters of a shape. Geometry is in the body's own space.
struct ShapeDef {
    ShapeKind kind = ShapeKind::circle;
    /// Circle radius.
    float radius = 0.5f;
    /// Full width and height of a box.
    Vec2 size{1, 1};

    /// Centre of the shape in the body's own space.
    Vec2 offset{};
    /// Box rotation about its centre, degrees.
    float angle = 0;
    float friction = 0.4f;
    /// Restitution, 0 (no bounce) to 1.
    float bounciness = 0;
    /// A trigger overlaps but never pushes; its contacts are begin and end only.
    bool trigger = false;
    /// A disabled shape is out of the world (no contacts, no mass share) but keeps its handle.
    bool enabled = true;
    /// 0..31: shapes on layers that do not meet (World::set_layers_collide) never touch;
    /// other values meet every layer.
    int layer = 0;
    std::uintptr_t user = 0;
};

/// Largest half-size, radius and offset from the body's origin a shape keeps (scene units).
inline constexpr float k_max_shape_extent = 1e5f;
/// Smallest half-size or radius: Box2D refuses a box thinner than its skin.
inline constexpr float k_min_shape_extent = 1e-3f;

/// `def` with the geometry Box2D can take: sizes and offset clamped to the limits above (NaN
/// to the smallest), and a shape far from its body's origin at least 1e-5 of that distance
/// across, so float rounding cannot collapse its corners. Sizes are made positive.
ShapeDef safe_shape(const ShapeDef& def);
/// Names what `safe_shape` had to change ("size", "radius", "offset"), or null when nothing.
const char* unsafe_shape_field(const ShapeDef& def);

enum class ContactPhase { begin, stay, end };

/// One change (or continuation) of a touching pair. Begin and end events come in the order the
/// world saw them; stay events follow, in the world's contact order.
struct ContactEvent {
    ShapeId a, b;
    ContactPhase phase = ContactPhase::begin;
    /// Either shape is a trigger; trigger pairs have no points.
    bool trigger = false;
    int point_count = 0;
    /// World points and their separations (negative when overlapping).
    Vec2 points[2]{};
    float separations[2]{};
    /// World normal pointing from a towards b.
    Vec2 normal{};
    /// Velocity of b's centre of mass minus a's when the event was recorded.
    Vec2 relative_velocity{};
};

/// Mass properties as a body has them now.
struct MassInfo {
    float mass = 0;
    /// Centre of mass in the body's own space.
    Vec2 local_center{};
    /// Rotational inertia about the centre of mass, kg m^2.
    float inertia = 0;
};

/// A 2D physics world. Not thread-safe. Calls with a stale handle do nothing and return
/// defaults.
class World {
public:
    explicit World(Vec2 gravity = {0, -9.81f});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void set_gravity(Vec2 gravity);
    Vec2 gravity() const;

    /// Whether shapes on layers `a` and `b` (0..31) touch, push and overlap as triggers; all
    /// layers meet by default. Pairs that stop meeting end at the next step; sleeping bodies on
    /// the two layers wake. Layers outside 0..31 are ignored.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    /// Advances by `dt` seconds. Box2D moves a body at most 2 units and a quarter turn per
    /// step; when a body is faster than that, the step is split into up to
    /// `k_max_substeps` sub-steps so its velocity is kept, not clamped. Forces accumulated
    /// since the last step act over the whole of `dt`, then are cleared.
    void step(float dt);
    static constexpr int k_max_substeps = 16;
    /// Sub-steps used by the last step (1 in the usual case).
    int last_substeps() const;
    /// Bodies that moved in the last step (awake at its start or end), in a stable order.
    /// Valid until the next step or the next destroy_body.
    std::span<const BodyId> moved() const;

    BodyId create_body(const BodyDef& def = {});
    /// Destroys the body and all its shapes; their touching pairs get end events.
    void destroy_body(BodyId id);
    bool is_valid(BodyId id) const;
    std::uintptr_t user(BodyId id) const;
    /// A disabled body is out of the world with its shapes (pairs end) and keeps its state.
    void set_enabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    ShapeId create_shape(BodyId body, const ShapeDef& def);
    void destroy_shape(ShapeId id);
    bool is_valid(ShapeId id) const;
    std::uintptr_t user(ShapeId id) const;
    BodyId body(ShapeId id) const;
    const ShapeDef* shape_def(ShapeId id) const;
    /// Changes geometry, material and trigger flag in place: pairs that still touch go on
    /// without an end and a new begin. The kind cannot change.
    void update_shape(ShapeId id, const ShapeDef& def);
    void set_enabled(ShapeId id, bool enabled);
    bool enabled(ShapeId id) const;
    /// Moves a shape to another body (its pairs end; new ones begin at the next step).
    void move_shape(ShapeId id, BodyId body);
    /// Whether the shape's solid pairs get stay events (on for a new shape). A pair gets them
    /// while either of its shapes has them on.
    void set_stay_reports(ShapeId id, bool on);

    // Body state. Angles in degrees, angular velocities in degrees per second.
    Vec2 position(BodyId id) const;
    float angle(BodyId id) const;
    /// Places the body (teleport) and wakes it. A fixed body (moved here, or its shapes
    /// added, enabled or changed) wakes the bodies it then reaches, which Box2D would
    /// otherwise leave asleep and out of touch with it.
    void set_pose(BodyId id, Vec2 position, float angle);
    /// Velocity of the centre of mass.
    Vec2 velocity(BodyId id) const;
    void set_velocity(BodyId id, Vec2 velocity);
    float angular_velocity(BodyId id) const;
    void set_angular_velocity(BodyId id, float degrees_per_second);
    /// Only dynamic bodies take forces; others ignore them.
    void add_force(BodyId id, Vec2 force, ForceMode2D mode);
    void add_force_at(BodyId id, Vec2 force, Vec2 world_point, ForceMode2D mode);
    /// Torque in newton-metres (force) or newton-metre-seconds (impulse); counter-clockwise
    /// positive, as the angle.
    void add_torque(BodyId id, float torque, ForceMode2D mode);

    BodyType2D type(BodyId id) const;
    void set_type(BodyId id, BodyType2D type);
    void set_gravity_scale(BodyId id, float scale);
    float gravity_scale(BodyId id) const;
    void set_drag(BodyId id, float linear, float angular);
    void set_freeze_rotation(BodyId id, bool freeze);
    void set_bullet(BodyId id, bool bullet);
    bool awake(BodyId id) const;
    void set_awake(BodyId id, bool awake);

    /// Sets the total mass and, if `center` is given, the centre of mass in the body's own
    /// space. Without a centre the shapes' centroid is used. The inertia about the centre of
    /// mass comes from the shapes (uniform density, triggers included) scaled to `mass`; with
    /// no shape the body turns like a unit-radius disc of that mass. Moving the centre keeps
    /// that inertia and makes the body turn about the new point.
    void set_mass(BodyId id, float mass, const Vec2* center = nullptr);
    MassInfo mass_info(BodyId id) const;
    /// Centre of mass in world space.
    Vec2 world_center(BodyId id) const;

    /// A joint, made now from where its bodies are. Invalid when a body is missing or they are
    /// the same.
    JointId create_joint(const JointDef& def);
    /// Destroying either body destroys the joint too (its handle goes stale).
    void destroy_joint(JointId id);
    bool is_valid(JointId id) const;
    /// Angle of the joint's body relative to the connected one since the joint was made,
    /// degrees; 0 for a weld or a stale handle.
    float joint_angle(JointId id) const;
    int joint_count() const;

    /// Events since the last clear_events(): those of the steps, and the end events of pairs
    /// broken between steps (a shape disabled or destroyed, a body disabled). Breaking a pair
    /// while walking them appends to the list and may move it: walk by index, re-reading
    /// events(), and copy an event before running code that can break pairs.
    std::span<const ContactEvent> events() const;
    void clear_events();

    int body_count() const;
    int awake_body_count() const;
    /// Pairs touching now.
    int touching_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::physics2d
