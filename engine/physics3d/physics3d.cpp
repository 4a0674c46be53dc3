// SPDX-License-Identifier: MIT
// Components and module of the 3D physics. Fields are plain public members that game code
// writes directly, so the module reads them (and the objects' poses) before every step and
// passes on only what changed; bad values are refused there with an engine error. That read
// is the one thing done for every body and collider each step, so it compares fields in place
// and builds nothing; the rest follows what the world reports: bodies it moved, pairs that
// began or ended, and stays only for colliders whose components still take them.
#include "engine/physics3d/physics3d.hpp"

#include "engine/core/limits.hpp"
#include "engine/core/scene_loader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

using namespace physics3d;

namespace {

bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool same_params(const BodyDef& a, const BodyDef& b) {
    return a.mass == b.mass && a.drag == b.drag && a.angular_drag == b.angular_drag &&
           a.use_gravity == b.use_gravity && a.kinematic == b.kinematic && a.freeze == b.freeze &&
           a.centre_of_mass.has_value() == b.centre_of_mass.has_value() &&
           (!a.centre_of_mass || same(*a.centre_of_mass, *b.centre_of_mass)) &&
           a.continuous == b.continuous;
}
bool same(const JointDef& a, const JointDef& b) {
    return a.kind == b.kind && a.body == b.body && a.connected == b.connected &&
           same(a.anchor, b.anchor) && same(a.axis, b.axis) && a.swing_limit == b.swing_limit &&
           a.twist_limit == b.twist_limit && a.solver_iterations == b.solver_iterations;
}
std::uint64_t key(ColliderId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
Vec3 abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
std::string num(float v) { return std::to_string(v); }

// A non-finite field is replaced by `good` with an error; returns the value to use.
float checked(const Component& c, const char* field, PhysicsField<float>& value, float good,
              bool positive) {
    bool bad = !std::isfinite(value.get()) || (positive ? value <= 0 : value < 0);
    if (!bad) return value;
    Physics3D::report(c, std::string(field) + " " + num(value) + " refused, using " + num(good));
    value = good;
    return good;
}

// How this module's components watch their objects' placement.
constexpr int k_watch_body = 0x3d0b, k_watch_collider = 0x3d0c;

// Smallest edge or radius a collider gets: zero-size shapes break the collision tests.
constexpr float k_min_size = 1e-3f;

// Pose of `o` in the frame of its ancestor `base` (base's rotation, world units), composed from
// the local transforms between them: unlike a difference of world poses it does not change by
// rounding as the body moves, which would rebuild the body every step. False when `base` is not
// `o` or one of its ancestors.
bool pose_in(const SceneObject& base, const SceneObject& o, Vec3& r_position, Quat& r_rotation) {
    std::array<const SceneObject*, 16> chain;
    std::size_t n = 0;
    for (const SceneObject* x = &o; x != &base; x = x->parent()) {
        if (!x || n == chain.size()) return false;
        chain[n++] = x;
    }
    r_position = {};
    r_rotation = Quat{};
    while (n > 0) {
        const SceneObject& x = *chain[--n];
        r_position = r_position + r_rotation * scale(x.parent()->lossy_scale(), x.local_position());
        r_rotation = r_rotation * x.local_rotation();
    }
    return true;
}

} // namespace

// RigidBody ------------------------------------------------------------------------------

void RigidBody::describe(ClassInfo& c) {
    c.field("mass", &RigidBody::mass)
        .range(-limits::mass, limits::mass)
        .field("drag", &RigidBody::drag)
        .range(-limits::rate, limits::rate)
        .field("angular_drag", &RigidBody::angular_drag)
        .range(-limits::rate, limits::rate)
        .field("use_gravity", &RigidBody::use_gravity)
        .field("kinematic", &RigidBody::kinematic)
        .field("freeze_position_x", &RigidBody::freeze_position_x)
        .field("freeze_position_y", &RigidBody::freeze_position_y)
        .field("freeze_position_z", &RigidBody::freeze_position_z)
        .field("freeze_rotation_x", &RigidBody::freeze_rotation_x)
        .field("freeze_rotation_y", &RigidBody::freeze_rotation_y)
        .field("freeze_rotation_z", &RigidBody::freeze_rotation_z)
        .field("centre_of_mass", &RigidBody::centre_of_mass)
        .range(-limits::coordinate, limits::coordinate)
        .field("auto_centre_of_mass", &RigidBody::auto_centre_of_mass)
        .field("continuous", &RigidBody::continuous);
}
ONESCREEN_ENGINE_COMPONENT(RigidBody);

BodyDef RigidBody::def() const {
    BodyDef d;
    d.position = object().position();
    d.rotation = object().rotation();
    d.mass = mass;
    d.drag = drag;
    d.angular_drag = angular_drag;
    d.use_gravity = use_gravity;
    d.kinematic = kinematic;
    d.freeze = {freeze_position_x, freeze_position_y, freeze_position_z,
                freeze_rotation_x, freeze_rotation_y, freeze_rotation_z};
    if (!auto_centre_of_mass) d.centre_of_mass = centre_of_mass;
    d.continuous = continuous;
    d.user = const_cast<RigidBody*>(this);
    return d;
}

bool RigidBody::params_changed() const {
    const BodyDef& a = m_applied;
    return mass != a.mass || drag != a.drag || angular_drag != a.angular_drag ||
           use_gravity != a.use_gravity || kinematic != a.kinematic ||
           freeze_position_x != a.freeze.position_x || freeze_position_y != a.freeze.position_y ||
           freeze_position_z != a.freeze.position_z || freeze_rotation_x != a.freeze.rotation_x ||
           freeze_rotation_y != a.freeze.rotation_y || freeze_rotation_z != a.freeze.rotation_z ||
           auto_centre_of_mass == a.centre_of_mass.has_value() || !finite(centre_of_mass) ||
           (a.centre_of_mass && !same(centre_of_mass, *a.centre_of_mass)) ||
           continuous != a.continuous;
}

void RigidBody::on_enable() { physics().add_body(*this); }
void RigidBody::on_disable() { physics().remove_body(*this); }
void RigidBody::sync() {
    if (m_id) physics().sync_body(*this);
}

Vec3 RigidBody::velocity() const {
    if (!m_id) return m_pending_velocity.value_or(Vec3{});
    return physics().world().velocity(m_id);
}

void RigidBody::set_velocity(Vec3 v) {
    if (!finite(v)) return Physics3D::report(*this, "velocity " + to_string(v) + " refused");
    if (!m_id) {
        m_pending_velocity = v;
        return;
    }
    sync();
    physics().world().set_velocity(m_id, v);
}

Vec3 RigidBody::angular_velocity() const {
    if (!m_id) return m_pending_angular.value_or(Vec3{});
    return physics().world().angular_velocity(m_id);
}

void RigidBody::set_angular_velocity(Vec3 w) {
    if (!finite(w))
        return Physics3D::report(*this, "angular velocity " + to_string(w) + " refused");
    if (!m_id) {
        m_pending_angular = w;
        return;
    }
    sync();
    physics().world().set_angular_velocity(m_id, w);
}

void RigidBody::add_force(Vec3 f, ForceMode mode) {
    if (!finite(f)) return Physics3D::report(*this, "force " + to_string(f) + " refused");
    if (!m_id) {
        m_pending.push_back({f, mode, false});
        return;
    }
    sync();
    physics().world().add_force(m_id, f, mode);
}

void RigidBody::add_torque(Vec3 t, ForceMode mode) {
    if (!finite(t)) return Physics3D::report(*this, "torque " + to_string(t) + " refused");
    if (!m_id) {
        m_pending.push_back({t, mode, true});
        return;
    }
    sync();
    physics().world().add_torque(m_id, t, mode);
}

void RigidBody::set_centre_of_mass(Vec3 local) {
    if (!finite(local))
        return Physics3D::report(*this, "centre of mass " + to_string(local) + " refused");
    centre_of_mass = local;
    auto_centre_of_mass = false;
    sync();
}

Vec3 RigidBody::world_centre_of_mass() const {
    if (!m_id) return object().transform_point(auto_centre_of_mass ? Vec3{} : centre_of_mass.get());
    return physics().world().world_centre_of_mass(m_id);
}

void RigidBody::freeze_all(bool on) {
    freeze_position_x = freeze_position_y = freeze_position_z = on;
    freeze_rotation_x = freeze_rotation_y = freeze_rotation_z = on;
    sync();
}

bool RigidBody::sleeping() const { return m_id && physics().world().sleeping(m_id); }

void RigidBody::wake_up() {
    if (m_id) physics().world().wake(m_id);
}

// Colliders ------------------------------------------------------------------------------

void Collider::describe_base(ClassInfo& c) {
    c.field("trigger", &Collider::trigger)
        .field("center", &Collider::center)
        .range(-limits::coordinate, limits::coordinate)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("layer", &Collider::layer);
}

int Collider::effective_layer() const { return layer >= 0 ? layer.get() : object().layer(); }

void Collider::on_enable() { physics().add_collider(*this); }
void Collider::on_disable() { physics().remove_collider(*this, false); }
void Collider::on_destroy() { physics().remove_collider(*this, true); }

RigidBody* Collider::attached_body() const { return m_body; }

ColliderDef Collider::def(RigidBody* body) {
    SceneObject& o = object();
    Vec3 scale = abs(o.lossy_scale());
    ColliderDef d;
    d.shape = shape(scale);
    // Sizes: clamped away from zero, with one error until the value is fixed.
    bool bad = false;
    auto fix = [&](float& v) {
        if (!std::isfinite(v) || v < k_min_size) {
            bad = true;
            v = std::isfinite(v) ? std::max(std::fabs(v), k_min_size) : 1.0f;
        }
    };
    fix(d.shape.size.x);
    fix(d.shape.size.y);
    fix(d.shape.size.z);
    fix(d.shape.radius);
    fix(d.shape.height);
    if (bad && !m_warned)
        Physics3D::report(*this, "zero, negative or non-finite size clamped (scale " +
                                     to_string(o.lossy_scale()) + ")");
    m_warned = bad;
    Vec3 c = finite(center) ? center.get() : Vec3{};
    Vec3 at;
    Quat turn;
    if (body && pose_in(body->object(), o, at, turn)) {
        d.shape.position = at + turn * engine::scale(o.lossy_scale(), c);
        d.shape.rotation = turn.normalized();
        d.body = body->m_id;
    } else if (body) {
        Vec3 world_centre = o.transform_point(c);
        Quat world_rot = o.rotation();
        SceneObject& bo = body->object();
        Quat inv = bo.rotation().inverse();
        d.shape.position = inv * (world_centre - bo.position());
        d.shape.rotation = (inv * world_rot).normalized();
        d.body = body->m_id;
    } else {
        d.shape.position = o.transform_point(c);
        d.shape.rotation = o.rotation();
    }
    d.trigger = trigger;
    d.layer = effective_layer();
    d.friction = std::isfinite(friction.get()) ? std::max(friction.get(), 0.0f) : 0.6f;
    d.bounciness = std::isfinite(bounciness.get()) ? clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    d.user = this;
    return d;
}

bool Collider::unchanged() const {
    const SceneObject& o = object();
    const Seen& s = m_seen;
    if (!s.valid || o.parent() != m_parent || effective_layer() != s.layer ||
        trigger != s.trigger || !same(center, s.center) || friction != s.friction ||
        bounciness != s.bounciness)
        return false;
    // On its body's own object only the scale counts (the body moves it); elsewhere any move.
    // An object whose transform is as it was (a sleeping body's) has its scale as it was.
    if (m_body && &m_body->object() == &o) {
        const std::uint64_t version = o.world_transform_version();
        if (version != s.version) {
            if (!same(o.lossy_scale(), s.scale)) return false;
            s.version = version;
        }
    } else if (o.world_transform_version() != s.version) {
        return false;
    }
    ShapeDef now = shape(Vec3::one());
    return now.type == s.type && same(now.size, s.size) && now.radius == s.radius &&
           now.height == s.height && now.direction == s.direction;
}

void Collider::remember() {
    const SceneObject& o = object();
    m_seen.valid = true;
    m_seen.version = o.world_transform_version();
    m_seen.scale = o.lossy_scale();
    m_seen.center = center;
    m_seen.friction = friction;
    m_seen.bounciness = bounciness;
    m_seen.layer = effective_layer();
    m_seen.trigger = trigger;
    ShapeDef now = shape(Vec3::one());
    m_seen.type = now.type;
    m_seen.direction = now.direction;
    m_seen.size = now.size;
    m_seen.radius = now.radius;
    m_seen.height = now.height;
}

void BoxCollider::describe(ClassInfo& c) {
    describe_base(c);
    c.field("size", &BoxCollider::size).range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(BoxCollider);

ShapeDef BoxCollider::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::box;
    d.size = abs(scale(size, s));
    return d;
}

void SphereCollider::describe(ClassInfo& c) {
    describe_base(c);
    c.field("radius", &SphereCollider::radius).range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(SphereCollider);

ShapeDef SphereCollider::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::sphere;
    d.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return d;
}

void CapsuleCollider::describe(ClassInfo& c) {
    describe_base(c);
    c.field("radius", &CapsuleCollider::radius)
        .range(-limits::extent, limits::extent)
        .field("height", &CapsuleCollider::height)
        .range(-limits::extent, limits::extent)
        .field("direction", &CapsuleCollider::direction);
}
ONESCREEN_ENGINE_COMPONENT(CapsuleCollider);

ShapeDef CapsuleCollider::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::capsule;
    int axis = direction < 0 || direction > 2 ? 1 : direction.get();
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0   ? std::max(s.y, s.z)
                   : axis == 1 ? std::max(s.x, s.z)
                               : std::max(s.x, s.y);
    d.direction = axis;
    d.radius = std::fabs(radius) * across;
    d.height = std::max(std::fabs(height) * along, 2 * d.radius);
    return d;
}

CharacterMover::CharacterMover() { m_mover = true; }

void CharacterMover::describe(ClassInfo& c) {
    c.field("center", &Collider::center)
        .range(-limits::coordinate, limits::coordinate)
        .field("layer", &Collider::layer)
        .field("radius", &CharacterMover::radius)
        .range(-limits::extent, limits::extent)
        .field("height", &CharacterMover::height)
        .range(-limits::extent, limits::extent)
        .field("slope_limit", &CharacterMover::slope_limit)
        .field("skin_width", &CharacterMover::skin_width)
        .range(-limits::extent, limits::extent)
        .field("step_height", &CharacterMover::step_height)
        .range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(CharacterMover);

ShapeDef CharacterMover::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::capsule;
    d.radius = std::fabs(radius) * std::max(s.x, s.z);
    d.height = std::max(std::fabs(height) * s.y, 2 * d.radius);
    return d;
}

MoverDef CharacterMover::mover_def() const {
    SceneObject& o = object();
    ShapeDef s = shape(abs(o.lossy_scale()));
    MoverDef d;
    d.position = o.position();
    d.rotation = o.rotation();
    d.centre = o.rotation() * scale(finite(center) ? center.get() : Vec3{}, o.lossy_scale());
    d.radius = std::isfinite(s.radius) ? std::max(s.radius, k_min_size) : 0.5f;
    d.height = std::isfinite(s.height) ? std::max(s.height, 2 * d.radius) : 2.0f;
    d.slope_limit = std::isfinite(slope_limit) ? clamp(slope_limit, 0.0f, 90.0f) : 45.0f;
    d.skin = std::isfinite(skin_width) ? clamp(skin_width, 1e-4f, d.radius * 0.5f) : 0.02f;
    d.step_height = std::isfinite(step_height.get()) ? clamp(step_height, 0.0f, d.height) : 0.0f;
    d.layer = effective_layer();
    d.user = const_cast<CharacterMover*>(this);
    return d;
}

bool CharacterMover::move(Vec3 displacement) {
    if (!finite(displacement)) {
        Physics3D::report(*this, "move " + to_string(displacement) + " refused");
        return m_grounded;
    }
    if (!id()) {
        // Not in the world (disabled or inactive): a plain move.
        object().set_position(object().position() + displacement);
        return m_grounded;
    }
    Physics3D& p = physics();
    SceneObject& o = object();
    Vec3 at = o.position();
    if (!same(at, m_last_position)) p.world().set_mover_position(id(), at);
    MoveResult r = p.world().move(id(), displacement);
    o.set_position(r.position);
    m_last_position = o.position();
    m_grounded = r.below;
    m_sides = r.sides;
    m_above = r.above;
    float dt = runtime().frame_time();
    m_velocity = dt > 0 ? (m_last_position - at) / dt : Vec3{};
    return m_grounded;
}

// Joints ---------------------------------------------------------------------------------

void Joint::describe_base(ClassInfo& c) {
    c.field("connected_body", &Joint::connected_body)
        .field("anchor", &Joint::anchor)
        .range(-limits::coordinate, limits::coordinate)
        .field("solver_iterations", &Joint::solver_iterations)
        .range(1, 100);
}
void Joint::on_enable() { physics().add_joint(*this); }
void Joint::on_disable() { physics().remove_joint(*this); }

void FixedJoint::describe(ClassInfo& c) { describe_base(c); }
ONESCREEN_ENGINE_COMPONENT(FixedJoint);

JointDef FixedJoint::joint_def() const {
    JointDef d;
    d.kind = JointDef::Kind::fixed;
    d.anchor = finite(anchor) ? anchor : Vec3{};
    return d;
}

void BallJoint::describe(ClassInfo& c) {
    describe_base(c);
    c.field("axis", &BallJoint::axis)
        .field("swing_limit", &BallJoint::swing_limit)
        .field("twist_limit", &BallJoint::twist_limit);
}
ONESCREEN_ENGINE_COMPONENT(BallJoint);

JointDef BallJoint::joint_def() const {
    JointDef d;
    d.kind = JointDef::Kind::ball;
    d.anchor = finite(anchor) ? anchor : Vec3{};
    d.axis = finite(axis) && axis.normalized() != Vec3::zero() ? axis : Vec3::right();
    d.swing_limit = std::isfinite(swing_limit) ? clamp(swing_limit, 0.0f, 180.0f) : 180.0f;
    d.twist_limit = std::isfinite(twist_limit) ? clamp(twist_limit, 0.0f, 180.0f) : 180.0f;
    return d;
}

// Physics3D ------------------------------------------------------------------------------

ONESCREEN_MODULE(Physics3D);

namespace {
// Triggers have no stay moment: the world need not report their stays.
physics3d::WorldDef world_def() {
    physics3d::WorldDef d;
    d.trigger_stays = false;
    return d;
}
} // namespace

Physics3D::Physics3D(Runtime& runtime)
    : Module(runtime), m_world(world_def()), m_gravity(runtime.gravity()) {
    m_world.set_gravity(m_gravity);
}

Physics3D::~Physics3D() {
    for (RigidBody* b : m_bodies) b->m_id = {};
    for (Collider* c : m_colliders) c->m_id = {};
    for (Joint* j : m_joints) j->m_id = {};
}

Physics3D& Physics3D::of(Runtime& runtime) { return *runtime.module<Physics3D>(); }

void Physics3D::report(const Component& c, const std::string& what) {
    log_error("engine error: " + std::string(c.class_name()) + " on '" + c.object().path() +
              "': " + what);
}

void Physics3D::add_body(RigidBody& b) {
    if (b.m_id) return;
    checked(b, "mass", b.mass, b.m_good_mass > 0 ? b.m_good_mass : 1.0f, true);
    b.m_good_mass = b.mass;
    checked(b, "drag", b.drag, 0, false);
    checked(b, "angular_drag", b.angular_drag, 0.05f, false);
    if (!finite(b.centre_of_mass)) {
        report(b, "centre of mass " + to_string(b.centre_of_mass) + " refused");
        b.centre_of_mass = Vec3{};
    }
    BodyDef d = b.def();
    if (!finite(d.position) || !finite(d.rotation)) {
        report(b, "non-finite pose refused");
        d.position = {};
        d.rotation = {};
    }
    b.m_id = m_world.create_body(d);
    b.m_applied = d;
    b.m_last_position = b.object().position();
    b.m_last_rotation = b.object().rotation();
    b.m_seen_version = RigidBody::k_unseen;
    for (const RigidBody::Pending& p : b.m_pending) {
        if (p.torque)
            m_world.add_torque(b.m_id, p.amount, p.mode);
        else
            m_world.add_force(b.m_id, p.amount, p.mode);
    }
    b.m_pending.clear();
    if (b.m_pending_velocity) m_world.set_velocity(b.m_id, *b.m_pending_velocity);
    if (b.m_pending_angular) m_world.set_angular_velocity(b.m_id, *b.m_pending_angular);
    b.m_pending_velocity.reset();
    b.m_pending_angular.reset();
    m_bodies.push_back(&b);
    b.object().watch_placement(b, k_watch_body);
    // Colliders already in the world join the new body now, so that a force given right
    // away acts on the right mass and shape.
    reattach(b.object());
}

void Physics3D::remove_body(RigidBody& b) {
    if (!b.m_id) return;
    m_world.destroy_body(b.m_id); // its colliders stay, made static where they are
    b.m_id = {};
    std::erase(m_bodies, &b);
    b.object().unwatch_placement(b);
    for (Collider* c : m_colliders)
        if (c->m_body == &b) {
            c->m_body = nullptr;
            c->m_applied.body = {};
            c->m_applied.shape.position = Vec3{k_infinity, 0, 0}; // pose to be re-sent
            c->m_seen.valid = false;
            c->object().note_moved();
        }
    reattach(b.object());
}

void Physics3D::reattach(SceneObject& root) {
    for (Collider* c : root.get_components_in_children<Collider>(true)) {
        if (!c->m_id || c->m_mover) continue;
        RigidBody* body = c->object().get_component_in_parent<RigidBody>();
        if (body && !body->m_id) body = nullptr;
        if (body == c->m_body && c->m_applied.body == (body ? body->m_id : BodyId{})) continue;
        c->m_body = body;
        c->m_parent = c->object().parent();
        ColliderDef d = c->def(body);
        m_world.set_collider(c->m_id, d);
        m_world.set_stay_reports(c->m_id, true); // its body's object hears it now, or no more
        c->m_applied = d;
        c->m_seen.valid = false;
        c->object().note_moved();
    }
}

void Physics3D::sync_body(RigidBody& b) {
    checked(b, "mass", b.mass, b.m_good_mass, true);
    b.m_good_mass = b.mass;
    checked(b, "drag", b.drag, b.m_applied.drag, false);
    checked(b, "angular_drag", b.angular_drag, b.m_applied.angular_drag, false);
    if (!finite(b.centre_of_mass)) {
        report(b, "centre of mass " + to_string(b.centre_of_mass) + " refused");
        b.centre_of_mass = b.m_applied.centre_of_mass.value_or(Vec3{});
    }
    BodyDef d = b.def();
    if (!same_params(d, b.m_applied)) {
        m_world.set_body_params(b.m_id, d);
        b.m_applied = d;
    }
}

void Physics3D::add_collider(Collider& c) {
    if (c.m_id) return;
    if (c.m_mover) {
        MoverDef d = static_cast<CharacterMover&>(c).mover_def();
        if (!finite(d.position)) {
            report(c, "non-finite position refused");
            d.position = {};
        }
        c.m_id = m_world.create_mover(d);
        c.m_last_position = c.object().position();
        c.m_last_scale = c.object().lossy_scale();
    } else {
        RigidBody* body = c.object().get_component_in_parent<RigidBody>();
        if (body && !body->m_id) body = nullptr;
        c.m_body = body;
        c.m_parent = c.object().parent();
        ColliderDef d = c.def(body);
        if (!finite(d.shape.position) || !finite(d.shape.rotation)) {
            report(c, "non-finite pose refused");
            d.shape.position = {};
            d.shape.rotation = {};
        }
        c.m_id = m_world.create_collider(d);
        c.m_applied = d;
        c.m_seen.valid = false;
        c.m_last_position = c.object().position();
        c.m_last_rotation = c.object().rotation();
        c.m_last_scale = c.object().lossy_scale();
    }
    m_colliders.push_back(&c);
    c.object().watch_placement(c, k_watch_collider);
}

void Physics3D::remove_collider(Collider& c, bool destroyed) {
    if (c.m_id) {
        ColliderId id = c.m_id;
        m_world.destroy_collider(id);
        c.m_id = {};
        c.m_body = nullptr;
        std::erase(m_colliders, &c);
        c.object().unwatch_placement(c);
        if (!destroyed) {
            m_removed[key(id)] = Ref<Collider>(&c);
            return;
        }
        for (const ContactEvent& e : m_world.take_pending_ends(id)) deliver(e, {}, &c);
        return;
    }
    if (!destroyed) return;
    // Disabled earlier, destroyed now: its ends go out while it still exists.
    for (auto it = m_removed.begin(); it != m_removed.end();) {
        if (it->second.raw_unchecked() == &c) {
            ColliderId id{std::uint32_t(it->first >> 32), std::uint32_t(it->first)};
            for (const ContactEvent& e : m_world.take_pending_ends(id)) deliver(e, {}, &c);
            it = m_removed.erase(it);
        } else {
            ++it;
        }
    }
}

void Physics3D::add_joint(Joint& j) {
    if (std::find(m_joints.begin(), m_joints.end(), &j) == m_joints.end()) m_joints.push_back(&j);
    sync_joint(j);
}

void Physics3D::remove_joint(Joint& j) {
    if (j.m_id) m_world.destroy_joint(j.m_id);
    j.m_id = {};
    j.m_linked = false;
    std::erase(m_joints, &j);
}

Collider* Physics3D::collider_of(ColliderId id) const {
    if (void* u = m_world.collider_user(id)) return static_cast<Collider*>(u);
    auto it = m_removed.find(key(id));
    return it == m_removed.end() ? nullptr : it->second.raw();
}

RigidBody* Physics3D::body_of(BodyId id) const {
    return static_cast<RigidBody*>(m_world.body_user(id));
}

void Physics3D::sync_collider(Collider& c) {
    SceneObject& o = c.object();
    if (c.m_mover) {
        Vec3 p = o.position();
        Vec3 s = o.lossy_scale();
        MoverDef d = static_cast<CharacterMover&>(c).mover_def();
        ShapeDef& applied = c.m_applied.shape;
        if (!same(s, c.m_last_scale) || d.radius != applied.radius || d.height != applied.height ||
            !same(d.centre, applied.position) || d.layer != c.m_applied.layer ||
            d.step_height != c.m_applied_step) {
            if (!finite(d.position)) d.position = m_world.mover_position(c.m_id);
            m_world.set_mover(c.m_id, d);
            applied.radius = d.radius;
            applied.height = d.height;
            applied.position = d.centre;
            c.m_applied.layer = d.layer;
            c.m_applied_step = d.step_height;
            c.m_last_scale = s;
        } else if (!same(p, c.m_last_position)) {
            if (finite(p)) {
                m_world.set_mover_position(c.m_id, p);
            } else {
                report(c, "non-finite position refused");
                o.set_position(m_world.mover_position(c.m_id));
            }
        }
        c.m_last_position = o.position();
        return;
    }
    if (c.unchanged()) return;
    if (c.m_parent != o.parent()) {
        c.m_parent = o.parent();
        RigidBody* body = o.get_component_in_parent<RigidBody>();
        c.m_body = body && body->m_id ? body : nullptr;
    }
    // On its body's own object, the body has checked the pose and moves the collider with it.
    if (!c.m_body || &c.m_body->object() != &o) {
        Vec3 p = o.position();
        Quat q = o.rotation();
        if (!finite(p) || !finite(q)) {
            if (!c.m_body) { // a body's object is put back by the body
                report(c, "non-finite position or rotation refused");
                o.set_position(c.m_last_position);
                o.set_rotation(c.m_last_rotation);
            }
            return;
        }
        c.m_last_position = p;
        c.m_last_rotation = q;
    }
    ColliderDef d = c.def(c.m_body);
    const ColliderDef& a = c.m_applied;
    bool same_pose =
        same(d.shape.position, a.shape.position) && same(d.shape.rotation, a.shape.rotation);
    const ShapeDef& ds = d.shape;
    const ShapeDef& as = a.shape;
    bool same_rest = ds.type == as.type && same(ds.size, as.size) && ds.radius == as.radius &&
                     ds.height == as.height && ds.direction == as.direction && d.body == a.body &&
                     d.trigger == a.trigger && d.layer == a.layer && d.friction == a.friction &&
                     d.bounciness == a.bounciness;
    c.remember();
    if (same_pose && same_rest) return;
    // A static collider follows its object cheaply; anything else is rebuilt.
    if (!c.m_body && same_rest) {
        m_world.set_static_pose(c.m_id, d.shape.position, d.shape.rotation);
    } else {
        m_world.set_collider(c.m_id, d);
        if (d.body != a.body) m_world.set_stay_reports(c.m_id, true); // other recipients now
    }
    c.m_applied = d;
}

void Physics3D::sync_joint(Joint& j) {
    RigidBody* body = j.object().get_component<RigidBody>();
    if (body && !body->m_id) body = nullptr;
    RigidBody* to = j.connected_body.raw();
    if (to && !to->m_id) to = nullptr;
    if (!body) {
        if (j.m_id) m_world.destroy_joint(j.m_id);
        j.m_id = {};
        return;
    }
    JointDef d = j.joint_def();
    d.solver_iterations = std::clamp(j.solver_iterations, 1, 100);
    d.body = body->m_id;
    d.connected = to ? to->m_id : BodyId{};
    if (!j.m_id) {
        j.m_id = m_world.create_joint(d);
    } else if (!same(d, j.m_applied)) {
        JointDef passes_changed = j.m_applied;
        passes_changed.solver_iterations = d.solver_iterations;
        // More or fewer passes need no re-link, which would take the bodies' placement now.
        if (same(d, passes_changed))
            m_world.set_joint_iterations(j.m_id, d.solver_iterations);
        else
            m_world.set_joint(j.m_id, d);
    } else {
        return;
    }
    j.m_applied = d;
    j.m_linked_body = body;
    j.m_linked_to = to;
    j.m_linked = true;
}

void Physics3D::sync_before_step() {
    Vec3 g = runtime().gravity();
    if (!same(g, m_gravity)) {
        m_gravity = g;
        if (finite(g))
            m_world.set_gravity(g);
        else
            log_error("engine error: gravity " + to_string(g) + " refused");
    }
    // Bodies, colliders and their objects lie apart on the heap: fetching ahead what is read of
    // them (the fields and what follows them, the objects' transforms) hides the misses.
    auto fetch = [](const void* p, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += 64)
            __builtin_prefetch(static_cast<const char*>(p) + at);
    };
    const std::vector<SceneObject*>& moved = runtime().take_moved();
    if (PhysicsFieldWrites::writes == m_seen_writes) {
        // No field was written: only what moved (or joined, or lost its body) needs a look.
        ++m_step;
        m_moved_bodies.clear();
        m_moved_colliders.clear();
        for (SceneObject* o : moved)
            if (o) queue_moved(*o);
        for (RigidBody* b : m_moved_bodies) sync_pose(*b);
        for (Collider* c : m_moved_colliders) sync_collider(*c);
        m_looked_at = m_moved_bodies.size() + m_moved_colliders.size();
    } else {
        m_seen_writes = PhysicsFieldWrites::writes;
        m_looked_at = m_bodies.size() + m_colliders.size();
        const std::size_t n = m_bodies.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 32 < n) fetch(m_bodies[i + 32], 0, 192);
            if (i + 16 < n) fetch(&m_bodies[i + 16]->object(), 128, 192);
            RigidBody* b = m_bodies[i];
            if (b->params_changed()) sync_body(*b);
            sync_pose(*b);
        }
        const std::size_t nc = m_colliders.size();
        for (std::size_t i = 0; i < nc; ++i) {
            if (i + 32 < nc) {
                fetch(m_colliders[i + 32], 0, 192);
                // A subclass's shape fields follow the base's.
                fetch(m_colliders[i + 32], sizeof(Collider), sizeof(Collider) + 1);
            }
            if (i + 16 < nc) fetch(&m_colliders[i + 16]->object(), 64, 192);
            sync_collider(*m_colliders[i]);
        }
    }
    for (Joint* j : m_joints) sync_joint(*j);
}

void Physics3D::sync_pose(RigidBody& b) {
    SceneObject& o = b.object();
    const std::uint64_t version = o.world_transform_version();
    if (version == b.m_seen_version) return;
    b.m_seen_version = version;
    Vec3 p = o.position();
    Quat q = o.rotation();
    if (same(p, b.m_last_position) && same(q, b.m_last_rotation)) return;
    if (finite(p) && finite(q)) {
        m_world.set_body_pose(b.m_id, p, q);
    } else {
        report(b, "non-finite position or rotation refused");
        m_world.body_pose(b.m_id, p, q);
        o.set_position(p);
        o.set_rotation(q);
    }
    b.m_last_position = o.position();
    b.m_last_rotation = o.rotation();
    b.m_seen_version = o.world_transform_version();
}

void Physics3D::queue_moved(SceneObject& o) {
    if (o.placement_watchers() <= 0) return;
    for (const SceneObject::Watcher& w : o.placement_watchers_here()) {
        if (w.kind == k_watch_body) {
            auto* b = static_cast<RigidBody*>(w.component);
            if (b->m_id && b->m_visit != m_step) {
                b->m_visit = m_step;
                m_moved_bodies.push_back(b);
            }
        } else if (w.kind == k_watch_collider) {
            auto* c = static_cast<Collider*>(w.component);
            if (c->m_id && c->m_visit != m_step) {
                c->m_visit = m_step;
                m_moved_colliders.push_back(c);
            }
        }
    }
    for (SceneObject* child : o.children()) queue_moved(*child);
}

void Physics3D::sync_after_step() {
    for (BodyId id : m_world.moved_bodies()) {
        RigidBody* b = body_of(id);
        if (!b) continue;
        Vec3 p;
        Quat q;
        m_world.body_pose(id, p, q);
        // A body the step left where it was (all axes frozen, say) keeps its object where it
        // is now: a parent's body, written back before it, may have carried it along.
        if (same(p, b->m_last_position) && same(q, b->m_last_rotation)) continue;
        SceneObject& o = b->object();
        o.set_watched_pose(p, q);
        b->m_last_position = o.position();
        b->m_last_rotation = o.rotation();
        b->m_seen_version = o.world_transform_version();
    }
    for (BodyId id : m_world.refused_bodies())
        if (RigidBody* b = body_of(id))
            report(*b, "values too large: forces refused or the body put back");
}

void Physics3D::on_physics_step(float dt) {
    sync_before_step();
    m_world.step(dt);
    sync_after_step();
    // Handlers may add or remove colliders: the event list stays as it is until the next step.
    auto events = m_world.contact_events();
    auto points = m_world.contact_points();
    for (const ContactEvent& e : events) deliver(e, points, nullptr);
    m_removed.clear();
}

void Physics3D::deliver(const ContactEvent& e, std::span<const ContactPoint> points,
                        Collider* dying) {
    if (e.trigger && e.phase == ContactPhase::stay) return; // no stay moment for triggers
    // A removed side is found through its handle (it may be gone), or is the dying collider.
    auto side = [&](bool removed, ColliderId id, void* user) -> Collider* {
        if (!removed) return static_cast<Collider*>(user);
        if (user == dying) return dying;
        auto it = m_removed.find(key(id));
        return it == m_removed.end() ? nullptr : it->second.raw();
    };
    Collider* a = side(e.a_removed, e.a, e.user_a);
    Collider* b = side(e.b_removed, e.b, e.user_b);
    if (!a || !b) return;
    std::span<const ContactPoint> pts;
    if (e.point_count && e.first_point + e.point_count <= points.size())
        pts = points.subspan(e.first_point, e.point_count);
    // A stay comes when either side reports them; the other side's components have none to take.
    const bool stay = e.phase == ContactPhase::stay;
    if (!stay || m_world.stay_reports(e.a)) send(*a, *b, e, pts, true);
    if (!stay || m_world.stay_reports(e.b)) send(*b, *a, e, pts, false);
}

void Physics3D::send(Collider& self, Collider& other, const ContactEvent& e,
                     std::span<const ContactPoint> points, bool self_is_a) {
    if (self.object().destroying()) return;
    // Recipients: the collider's object and, when elsewhere, its body's object. Handlers may
    // add components (removal waits for the end of the frame), so the lists are read by index.
    SceneObject* objects[2] = {&self.object(), nullptr};
    RigidBody* own_body = self.m_body;
    if (own_body && &own_body->object() != &self.object()) objects[1] = &own_body->object();
    auto for_each_target = [&](auto&& fn) {
        for (SceneObject* o : objects) {
            if (!o) continue;
            const auto& list = o->components();
            for (std::size_t i = 0; i < list.size(); ++i) {
                Component* c = list[i].get();
                if (c->enabled() && o->active_in_hierarchy()) fn(c);
            }
        }
    };
    if (e.trigger) {
        for_each_target([&](Component* c) {
            if (e.phase == ContactPhase::begin)
                runtime().guarded(*c, [&] { c->on_trigger_enter(other); });
            else
                runtime().guarded(*c, [&] { c->on_trigger_exit(other); });
        });
        return;
    }

    std::array<Contact, 16> local;
    std::size_t count = std::min(points.size(), local.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ContactPoint& p = points[i];
        local[i] = {p.point, self_is_a ? p.normal : -p.normal, p.separation};
    }
    Collision col;
    col.collider = &other;
    col.body = other.m_body;
    col.object = &other.object();
    col.own_collider = &self;
    col.contacts = std::span<const Contact>(local.data(), count);
    Vec3 v_self = own_body ? m_world.velocity(own_body->m_id) : Vec3{};
    Vec3 v_other = col.body ? m_world.velocity(col.body->m_id) : Vec3{};
    col.relative_velocity = v_self - v_other;
    bool continues = false; // a recipient still takes continue moments
    for_each_target([&](Component* c) {
        switch (e.phase) {
        case ContactPhase::begin:
            runtime().guarded(*c, [&] { c->on_collision_begin(col); });
            break;
        case ContactPhase::stay:
            if (!c->wants_collision_continue()) break;
            runtime().guarded(*c, [&] { c->on_collision_continue(col); });
            continues = continues || c->wants_collision_continue();
            break;
        case ContactPhase::end:
            runtime().guarded(*c, [&] { c->on_collision_end(col); });
            break;
        }
    });
    // None left: the world stops reporting this collider's stays until a component joins.
    if (e.phase == ContactPhase::stay && !continues && self.m_id)
        m_world.set_stay_reports(self.m_id, false);
}

void Physics3D::on_component_live_changed(Component& c) {
    // A component that may take continue moments is now on an object: that object's colliders,
    // and those of a body on it, report stays again.
    if (m_colliders.empty() || !c.wants_collision_continue() || !c.enabled()) return;
    SceneObject& o = c.object();
    if (!o.active_in_hierarchy()) return;
    for (const auto& x : o.components()) {
        if (auto* col = dynamic_cast<Collider*>(x.get())) {
            if (col->m_id) m_world.set_stay_reports(col->m_id, true);
        } else if (auto* rb = dynamic_cast<RigidBody*>(x.get())) {
            if (rb->m_id) m_world.set_stay_reports(rb->m_id, true);
        }
    }
}

void Physics3D::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log_error("engine error: layers " + std::to_string(a) + " and " + std::to_string(b) +
                  " refused: layers are 0..31");
        return;
    }
    m_world.set_layers_collide(a, b, collide);
}

bool Physics3D::layers_collide(int a, int b) const { return m_world.layers_collide(a, b); }

void Physics3D::on_scene_unloaded() {
    // The next scene brings its own layer settings.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) m_world.set_layers_collide(a, b, true);
}

namespace {
[[maybe_unused]] const bool k_layers_section = register_scene_section(
    SceneSection{"physics", check_layer_pairs,
                 [](Runtime& runtime, const Json& value) {
                     for (auto [a, b] : read_layer_pairs(value))
                         Physics3D::of(runtime).set_layers_collide(a, b, false);
                 },
                 "ignore_layers"});
} // namespace

std::optional<engine::RayHit> Physics3D::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                                  std::uint32_t mask, bool hit_triggers) {
    auto hit = m_world.ray_cast(origin, direction, max_distance, mask, hit_triggers);
    if (!hit) return std::nullopt;
    engine::RayHit out;
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    out.collider = static_cast<Collider*>(hit->collider_user);
    out.body = static_cast<RigidBody*>(hit->body_user);
    out.object = out.collider ? &out.collider->object() : nullptr;
    return out;
}

std::optional<engine::RayHit> Physics3D::ray_cast(const Ray& ray, float max_distance,
                                                  std::uint32_t mask, bool hit_triggers) {
    return ray_cast(ray.origin, ray.direction, max_distance, mask, hit_triggers);
}

} // namespace engine

namespace engine {
Physics3D& RigidBody::physics() const {
    if (!m_physics) m_physics = &Physics3D::of(runtime());
    return *m_physics;
}
Physics3D& Collider::physics() const {
    if (!m_physics) m_physics = &Physics3D::of(runtime());
    return *m_physics;
}
Physics3D& Joint::physics() const {
    if (!m_physics) m_physics = &Physics3D::of(runtime());
    return *m_physics;
}
} // namespace engine
