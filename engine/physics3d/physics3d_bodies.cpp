// SPDX-License-Identifier: MIT
// Rigid bodies and their sync: the RigidBody component, a body made or rebuilt when its
// fields change, its object's pose passed to the world before a step and the moved bodies'
// poses written back after it.
#include "engine/physics3d/physics3d_detail.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

// RigidBody ------------------------------------------------------------------------------

void RigidBody::describe(ClassInfo& c) {
    // The ranges bound magnitude only: a negative mass or drag lies inside them, so add_body() and
    // sync_body() still pass these values through checked() before the world gets them.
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

// Snapshot of the fields and the object's pose in the world's terms. add_body() creates from it,
// and sync_body() compares it with m_applied, the snapshot last handed over.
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
    // Left empty when the centre is automatic, so has_value() on an applied def tells which mode
    // the world was given.
    if (!auto_centre_of_mass) d.centre_of_mass = centre_of_mass;
    d.continuous = continuous;
    // The world hands this pointer back through body_user() and moved_bodies(), where it is cast
    // to RigidBody* again, so it must be exactly this type.
    d.user = const_cast<RigidBody*>(this);
    return d;
}

// Compares field by field with the last applied def and leaves the pose to sync_pose(). The centre
// test with == finds a disagreement: auto true while the applied def holds a centre gives true ==
// true, so changed. A non-finite centre counts as changed even in automatic mode, which brings it
// to sync_body() to be refused. A NaN mass does too, since NaN differs from everything.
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
// Before the body has joined there is nothing to push: add_body() reads the fields when it creates
// the body.
void RigidBody::sync() {
    // While no field was written since the last step looked at every body, none changed.
    if (m_id && physics().fields_written()) physics().sync_body(*this);
}

Vec3 RigidBody::velocity() const {
    // Before joining, the getter answers with what was set and is waiting, or zero, so a set
    // followed by a get agrees.
    if (!m_id) return m_pending_velocity.value_or(Vec3{});
    return physics().world().velocity(m_id);
}

void RigidBody::set_velocity(Vec3 v) {
    if (!finite(v)) return Physics3D::report(*this, "velocity " + to_string(v) + " refused");
    if (!m_id) {
        // A later call replaces the waiting velocity, whereas waiting forces pile up in m_pending.
        m_pending_velocity = v;
        return;
    }
    // Field writes go first: if kinematic was just switched, the world must know before it
    // receives the velocity, because that switch stops the body.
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
        // Kept as separate entries rather than summed, since each has its own mode and torque
        // flag; add_body() replays them in call order.
        m_pending.push_back({f, mode, false});
        return;
    }
    // With mass = 2 written just before this call, the world has to learn the new mass before it
    // takes the force.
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
    // Without clearing the flag, def() would leave the centre out and the value just written would
    // have no effect.
    auto_centre_of_mass = false;
    sync();
}

Vec3 RigidBody::world_centre_of_mass() const {
    // Outside the world no centre has been worked out from the colliders, so the automatic case
    // falls back to the object's origin.
    if (!m_id) return object().transform_point(auto_centre_of_mass ? Vec3{} : centre_of_mass.get());
    return physics().world().world_centre_of_mass(m_id);
}

void RigidBody::freeze_all(bool on) {
    freeze_position_x = freeze_position_y = freeze_position_z = on;
    freeze_rotation_x = freeze_rotation_y = freeze_rotation_z = on;
    // One push after the six writes, so the world does not see a half-frozen body.
    sync();
}

bool RigidBody::sleeping() const { return m_id && physics().world().sleeping(m_id); }

void RigidBody::wake_up() {
    if (m_id) physics().world().wake(m_id);
}

// Unlike forces and velocities, a request made before the body has joined is dropped, not kept for
// later.
void RigidBody::sleep() {
    if (m_id) physics().world().sleep(m_id);
}

// Brings a body into the world: bad fields are replaced first, then the body is created, what was
// asked of it beforehand is replayed, and colliders are attached last. A body that already has an
// id is left alone, so a repeated call adds no second entry to m_bodies.
void Physics3D::add_body(RigidBody& b) {
    if (b.m_id) return;
    // m_good_mass outlives a disable, so a bad mass found on enabling again falls back to the last
    // one that stood, not to 1.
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
    // Taken from the object, not from d: after a refused pose the two differ, and the next
    // sync_pose() must still find the object's bad values and put them right.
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
    // This entry is how queue_moved() finds the body from its object; remove_body() must take it
    // out again.
    b.object().watch_placement(b, k_watch_body);
    // Colliders already in the world join the new body now, so that a force given right
    // away acts on the right mass and shape.
    reattach(b.object());
}

void Physics3D::remove_body(RigidBody& b) {
    if (!b.m_id) return;
    m_world.destroy_body(b.m_id); // its colliders stay, made static where they are
    // Cleared before reattach(), which may still find this component on the object and treats a
    // body without an id as none.
    b.m_id = {};
    std::erase(m_bodies, &b);
    b.object().unwatch_placement(b);
    // Goes through the whole list by m_body rather than down the hierarchy, so a collider that has
    // since been moved elsewhere in the scene does not keep a pointer to this body.
    for (Collider* c : m_colliders)
        if (c->m_body == &b) {
            c->m_body = nullptr;
            // With both links empty, reattach() skips a collider that finds no other body;
            // note_moved() then has it looked at in the next step.
            c->m_applied.body = {};
            c->m_applied.shape.position = Vec3{k_infinity, 0, 0}; // pose to be re-sent
            c->m_seen.valid = false;
            c->object().note_moved();
        }
    reattach(b.object());
}

// Looks up again which body each collider under root belongs to and tells the world at once.
// Colliders outside the world and movers are passed over.
void Physics3D::reattach(SceneObject& root) {
    for (Collider* c : root.get_components_in_children<Collider>(true)) {
        if (!c->m_id || c->m_mover) continue;
        RigidBody* body = c->object().get_component_in_parent<RigidBody>();
        if (body && !body->m_id) body = nullptr;
        // The pointer says what the component was linked to, the id what the world was last told;
        // both must match before the collider can be skipped.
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

// Refused values go back to the last applied ones, not to defaults: a NaN drag on a body running
// with 0.2 has 0.2 as its fallback. The body must be in the world already.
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
    // A field may have been written with its old value, or a bad one just put back; the world is
    // then left untouched.
    if (!same_params(d, b.m_applied)) {
        m_world.set_body_params(b.m_id, d);
        b.m_applied = d;
    }
}

RigidBody* Physics3D::body_of(BodyId id) const {
    return static_cast<RigidBody*>(m_world.body_user(id));
}

// Filters twice: an unchanged transform version ends it without reading the pose, and a new
// version with the same position and rotation ends it before the world is called.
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
        // Overwrites p and q with the world's own pose, which then replaces the object's bad one.
        m_world.body_pose(b.m_id, p, q);
        o.set_position(p);
        o.set_rotation(q);
    }
    // Read back from the object, since the next comparison is with what it returns: rounding in
    // the setters must not look like a move. The version is taken again because the setters may
    // have changed it.
    b.m_last_position = o.position();
    b.m_last_rotation = o.rotation();
    b.m_seen_version = o.world_transform_version();
}

void Physics3D::queue_moved(SceneObject& o) {
    // The count has to cover descendants as well, as returning here also skips the recursion
    // below.
    if (o.placement_watchers() <= 0) return;
    for (const SceneObject::Watcher& w : o.placement_watchers_here()) {
        if (w.kind == k_watch_body) {
            auto* b = static_cast<RigidBody*>(w.component);
            // When a parent and its child are both in the moved list, the child is reached twice;
            // the step number stamped here queues it once. m_step is 1 at the first such pass, so
            // the initial 0 does not match.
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
    const std::span<const MovedBody> all = m_world.moved_bodies();
    // At i = 0 the component of body 16 is fetched; at i = 8 its object is, by which time the
    // component needed to find that object should have arrived.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Fetched ahead: each body's component, then its object.
        if (i + 16 < all.size() && all[i + 16].user) {
            const auto* ahead = static_cast<const RigidBody*>(all[i + 16].user);
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->m_last_position, 1);
        }
        if (i + 8 < all.size() && all[i + 8].user) {
            const char* o = reinterpret_cast<const char*>(
                &static_cast<const RigidBody*>(all[i + 8].user)->object());
            __builtin_prefetch(o, 1);
            __builtin_prefetch(o + 64, 1);
        }
        const MovedBody& moved = all[i];
        auto* b = static_cast<RigidBody*>(moved.user);
        if (!b) continue;
        const Vec3 p = moved.position;
        const Quat q = moved.rotation;
        // A body the step left where it was (all axes frozen, say) keeps its object where it
        // is now: a parent's body, written back before it, may have carried it along.
        if (same(p, b->m_last_position) && same(q, b->m_last_rotation)) continue;
        SceneObject& o = b->object();
        o.set_watched_pose(p, q);
        // Recording the written pose and version makes the next sync_pose() see no change;
        // otherwise the world's own result would be sent back to it as if game code had moved the
        // object.
        b->m_last_position = o.position();
        b->m_last_rotation = o.rotation();
        b->m_seen_version = o.world_transform_version();
    }
    for (BodyId id : m_world.refused_bodies())
        if (RigidBody* b = body_of(id))
            report(*b, "values too large: forces refused or the body put back");
}

} // namespace engine
