// SPDX-License-Identifier: MIT
// Bodies and their sync: making and rebuilding a rigid body from its solid colliders, its
// parameters, pose, velocities and pending forces, and the sweeps that stop a kinematic body
// given a far pose at the first thing its path meets.
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

// Turns Bullet's swept-sphere test on or off for a body. Erasing the slot first keeps it in
// `continuous` at most once however often this is called. It reads the body's current collision
// shape, so it has to run after that shape is set.
void BulletWorld::Impl::apply_ccd(std::uint32_t slot) {
    BodyRec& b = bodies.values[slot];
    const bool on = b.def.continuous && !b.def.kinematic && !b.solids.empty();
    std::erase(continuous, slot);
    if (!on) {
        // A zero threshold is how Bullet switches the swept test off; the radius is cleared with
        // it.
        b.rb->setCcdMotionThreshold(0);
        b.rb->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    // The floor keeps the threshold above zero for a flat or tiny shape, since zero would disable
    // the sweep. A smallest extent of 0.2 gives a threshold of 0.1 and a sphere radius of 0.09,
    // which fits inside the thinnest side.
    const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), 1e-3f);
    b.rb->setCcdMotionThreshold(0.5f * smallest);
    b.rb->setCcdSweptSphereRadius(0.45f * smallest);
    continuous.push_back(slot);
}

// Makes the rigid body on the first call and refits the same one later, so pointers to it hold.
// The body is out of the Bullet world while its shape, mass and flags change, and goes back in at
// the end with a matching group and mask. The body's own origin stays where it was, even when the
// centre of mass moves.
void BulletWorld::Impl::rebuild_body(std::uint32_t slot) {
    BodyRec& b = bodies.values[slot];
    // Read before `b.com` is replaced below: the stored world transform is the object pose times
    // the old centre of mass.
    btTransform obj = b.rb ? object_pose(b) : pose(b.def.position, b.def.rotation);
    if (b.in_world) world.removeRigidBody(b.rb.get());
    b.in_world = false;

    // Centre of mass: given, or the volume-weighted centre of the solid shapes.
    btVector3 centre(0, 0, 0);
    if (b.def.centre_of_mass) {
        centre = to_bt(*b.def.centre_of_mass);
    } else if (!b.solids.empty()) {
        float total = 0;
        for (std::uint32_t s : b.solids) {
            const ShapeDef& sh = colliders.values[s].def.shape;
            float v = sh.type == ShapeType::box ? sh.size.x * sh.size.y * sh.size.z
                                                : sh.radius * sh.radius * sh.radius;
            // The floor keeps `total` above zero, so the division below is defined even when each
            // shape has no volume.
            v = std::max(v, 1e-9f);
            // With weights 1 at x = 0 and 3 at x = 4 the centre is (0 + 12) / 4 = 3.
            centre += to_bt(sh.position) * v;
            total += v;
        }
        centre /= total;
    }
    btTransform old_com = b.com;
    b.com = btTransform(btQuaternion::getIdentity(), centre);
    b.com_offset = !(centre == btVector3(0, 0, 0));

    btCollisionShape* shape = nullptr;
    // An existing rigid body may still point at the compound freed here, so nothing may read its
    // shape before setCollisionShape below.
    b.compound.reset();
    if (b.solids.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else {
        const ColliderRec& c0 = colliders.values[b.solids[0]];
        btTransform local0 = b.com.inverse() * pose(c0.def.shape.position, c0.def.shape.rotation);
        // Tells whether the first collider sits off the centre of mass or is turned. The length is
        // squared, so 1e-12 means 1e-6 units; the absolute value of w accepts both q and -q, which
        // are the same rotation.
        bool offset = local0.getOrigin().length2() > 1e-12f ||
                      std::fabs(std::fabs(local0.getRotation().w()) - 1) > 1e-7f;
        if (b.solids.size() == 1 && !offset) {
            shape = c0.shape;
        } else {
            // A single collider at the centre of mass is used directly; anything else needs a
            // compound to hold the child poses. False leaves out the compound's AABB tree.
            b.compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
            for (std::uint32_t s : b.solids) {
                const ColliderRec& c = colliders.values[s];
                // Bullet takes the origin of a body's shape as its centre of mass, so child poses
                // are given relative to that centre and not to the body's own origin.
                b.compound->addChildShape(
                    b.com.inverse() * pose(c.def.shape.position, c.def.shape.rotation), c.shape);
            }
            shape = b.compound.get();
        }
    }
    b.layers = 0;
    for (std::uint32_t s : b.solids) b.layers |= layer_bit(hot[s].layer);

    float mass = b.def.kinematic ? 0.0f : b.def.mass;
    btVector3 inertia(0, 0, 0);
    if (!b.def.kinematic) {
        // btEmptyShape has no inertia of its own to compute, so a body without solids gets one
        // from its mass alone.
        if (b.solids.empty())
            inertia = box_inertia(mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.rb = body_pool.make(info);
        // The contact sweep below recognises bodies by this kind, so it must be set before the
        // body enters the world.
        b.rb->setUserIndex(kind_body);
        b.rb->setUserIndex2(int(slot));
        b.rb->setUserPointer(b.def.user);
    } else {
        b.rb->setCollisionShape(shape);
        b.rb->setMassProps(mass, inertia);
    }
    // Holds the collider's index only when that collider's shape is the body's whole shape; -1
    // means a compound or no solid at all.
    b.rb->setUserIndex3(b.compound || b.solids.empty() ? -1 : int(b.solids[0]));
    btTransform t = obj * b.com;
    // Both transforms are set alike, so Bullet derives no velocity from a rebuild, and a kinematic
    // sweep starts from here.
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    // setMassProps changes only the local inertia; the world-space tensor also depends on the
    // rotation just set.
    b.rb->updateInertiaTensor();
    if (!b.solids.empty()) {
        const ColliderRec& c0 = colliders.values[b.solids[0]];
        b.rb->setFriction(c0.def.friction);
        b.rb->setRestitution(c0.def.bounciness);
    }
    b.rb->setDamping(damping(b.def.drag), damping(b.def.angular_drag));
    b.rb->setSleepingThresholds(def.sleep_linear, def.sleep_angular);
    // Without this flag addRigidBody would overwrite the gravity apply_gravity gives the body with
    // the world's own.
    int flags = b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY;
    b.rb->setFlags(flags);
    // Bullet marks a body of zero mass as static, which is what a kinematic body's mass looks
    // like. Both flags are cleared and the kinematic one put back where it belongs.
    int cflags = b.rb->getCollisionFlags() &
                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.def.kinematic) cflags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rb->setCollisionFlags(cflags);
    for (std::uint32_t s : b.solids) hot[s].dynamic = !b.rb->isStaticOrKinematicObject();
    if (b.def.kinematic) {
        b.rb->setLinearVelocity({0, 0, 0});
        b.rb->setAngularVelocity({0, 0, 0});
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The state has to be forced: setActivationState does not leave DISABLE_DEACTIVATION, so a
        // body that was kinematic would otherwise never sleep.
        b.rb->forceActivationState(ACTIVE_TAG);
        b.rb->activate(true);
    }
    apply_factors(b);
    apply_gravity(b);
    apply_ccd(slot);
    int group = b.def.kinematic ? k_group_kinematic : k_group_dynamic;
    // A body without solids stays in the world and can be moved by forces, but group and mask 0
    // keep it from pairing with anything.
    int mask = b.solids.empty() ? 0 : k_mask_all;
    if (b.solids.empty()) group = 0;
    world.addRigidBody(b.rb.get(), group, mask);
    set_hint(b.rb.get());
    b.in_world = true;
    b.last_good = t;
    // A body's own triggers must not report the body carrying them. The kinematic sweep relies on
    // this too, through checkCollideWith.
    for (std::uint32_t s : b.triggers) {
        ColliderRec& c = colliders.values[s];
        c.object->setIgnoreCollisionCheck(b.rb.get(), true);
    }
    // Joint frames are relative to the centre of mass, so they are stale once it moves. Comparing
    // origins is enough because `b.com` never has a rotation.
    if (old_com.getOrigin() != b.com.getOrigin()) rebuild_joints_of(slot);
}

// Bodies ---------------------------------------------------------------------------------

BodyId BulletWorld::create_body(const BodyDef& def) {
    BodyRec rec;
    rec.def = def;
    rec.user = def.user;
    BodyId id = im().bodies.insert<BodyId>(std::move(rec));
    // The new record has no rigid body yet, so the rebuild takes its pose from the definition.
    im().rebuild_body(id.index);
    return id;
}

// Takes the body apart in dependency order: joint constraints first, since they refer to the rigid
// body, then the body itself, then its colliders, which are attached again once the record is
// gone. A stale id does nothing.
void BulletWorld::destroy_body(BodyId id) {
    Impl& m = im();
    BodyRec* b = m.bodies.get(id);
    if (!b) return;
    for (std::uint32_t i = 0; i < m.joints.size(); ++i) {
        if (!m.joints.alive[i]) continue;
        JointRec& j = m.joints.values[i];
        if (j.def.body == id || j.def.connected == id) {
            m.remove_joint_constraint(j);
            // Slack until set again: a stale connected id never resolves.
            if (j.def.body == id) j.def.body = {};
        }
    }
    // Its colliders stay, as static ones.
    std::vector<std::uint32_t> attached = b->solids;
    // A copy, because both lists are cleared before the colliders are attached again.
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    if (b->in_world) m.world.removeRigidBody(b->rb.get());
    b->in_world = false;
    if (!b->triggers.empty()) std::erase(m.trigger_bodies, id.index);
    std::erase(m.continuous, id.index);
    for (std::uint32_t s : attached) {
        ColliderRec& c = m.colliders.values[s];
        if (c.object) {
            m.world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
        // The shape's pose was relative to the body and becomes a world pose, so the collider
        // stays in place. With an unrotated body at (10, 0, 0), a collider at (1, 0, 0) ends up at
        // (11, 0, 0). This needs the rigid body, hence before the erase.
        btTransform world_pose =
            m.object_pose(*b) * pose(c.def.shape.position, c.def.shape.rotation);
        c.def.shape.position = from_bt(world_pose.getOrigin());
        c.def.shape.rotation = from_bt(world_pose.getRotation());
        c.def.body = {};
    }
    b->solids.clear();
    b->triggers.clear();
    m.bodies.erase(id.index);
    // Attached only now, with the body id cleared and the slot erased, so nothing can link them to
    // the old body.
    for (std::uint32_t s : attached) m.attach(s);
}

bool BulletWorld::valid(BodyId id) const { return im().bodies.get(id) != nullptr; }

// Applies new parameters but keeps the current pose and user pointer, whatever `def` says about
// them. Changes to mass, centre of mass or kinematic state need a full rebuild; the rest is
// applied singly.
void BulletWorld::set_body_params(BodyId id, const BodyDef& def) {
    Impl& m = im();
    BodyRec* b = m.bodies.get(id);
    if (!b) return;
    BodyDef old = b->def;
    Vec3 position;
    Quat rotation;
    body_pose(id, position, rotation);
    b->def = def;
    b->def.position = position;
    b->def.rotation = rotation;
    b->def.user = old.user;
    // Both centres are dereferenced only when both exist: the has_value comparison has already
    // caught the case of just one.
    if (old.kinematic != def.kinematic || old.mass != def.mass ||
        old.centre_of_mass.has_value() != def.centre_of_mass.has_value() ||
        (def.centre_of_mass && *old.centre_of_mass != *def.centre_of_mass)) {
        btVector3 v = b->rb->getLinearVelocity(), w = b->rb->getAngularVelocity();
        m.rebuild_body(id.index);
        if (!def.kinematic && !old.kinematic) {
            // The rebuild may have applied new freeze settings, so the old velocity is masked by
            // the factors to drop motion along axes now frozen.
            b->rb->setLinearVelocity(v * b->rb->getLinearFactor());
            b->rb->setAngularVelocity(w * b->rb->getAngularFactor());
        }
        // The rebuild has already applied damping, factors, gravity and continuous collision from
        // the new definition.
        return;
    }
    if (old.drag != def.drag || old.angular_drag != def.angular_drag)
        b->rb->setDamping(Impl::damping(def.drag), Impl::damping(def.angular_drag));
    if (old.freeze != def.freeze) m.apply_factors(*b);
    if (old.continuous != def.continuous) m.apply_ccd(id.index);
    if (old.use_gravity != def.use_gravity) {
        m.apply_gravity(*b);
        // A sleeping body would not notice the changed gravity until something else woke it.
        if (!def.kinematic) b->rb->activate(true);
    }
}

// Places a body by its own origin. A dynamic body is teleported; a kinematic one gets a goal that
// sweep_kinematic then works towards. Poses that are not finite are ignored.
void BulletWorld::set_body_pose(BodyId id, Vec3 position, Quat rotation) {
    Impl& m = im();
    BodyRec* b = m.bodies.get(id);
    if (!b || !finite(position) || !finite(rotation)) return;
    btTransform t = pose(position, rotation) * b->com;
    b->rb->setWorldTransform(t);
    if (b->def.kinematic) {
        // The interpolation transform stays at the old pose, as the start of the sweep. Several
        // calls before a step queue the slot once, and the last goal wins.
        b->goal = pose(position, rotation);
        if (!std::exchange(b->chasing, true)) m.chasing.push_back(id.index);
    } else {
        // A teleport: no velocity is derived from it.
        b->rb->setInterpolationWorldTransform(t);
        b->rb->activate(true);
    }
    b->last_good = t;
    m.world.updateSingleAabb(b->rb.get());
    m.sync_triggers(*b);
}

// With a stale id both outputs are left as they were, so the caller has to initialise them.
void BulletWorld::body_pose(BodyId id, Vec3& r_position, Quat& r_rotation) const {
    const BodyRec* b = im().bodies.get(id);
    if (!b) return;
    btTransform t = im().object_pose(*b);
    r_position = from_bt(t.getOrigin());
    r_rotation = from_bt(t.getRotation());
}

Vec3 BulletWorld::velocity(BodyId id) const {
    const BodyRec* b = im().bodies.get(id);
    return b ? from_bt(b->rb->getLinearVelocity()) : Vec3{};
}

void BulletWorld::set_velocity(BodyId id, Vec3 v) {
    BodyRec* b = im().bodies.get(id);
    if (!b || !finite(v) || b->def.kinematic) return;
    // The factor removes frozen axes: with (1, 0, 1), a velocity of (2, 3, 4) becomes (2, 0, 4).
    b->rb->setLinearVelocity(to_bt(v) * b->rb->getLinearFactor());
    // Even a zero velocity wakes it: a body held at rest every frame in mid-air (each step's
    // fall staying under the sleep threshold) must go on sinking, not fall asleep there.
    b->rb->activate(true);
}

Vec3 BulletWorld::angular_velocity(BodyId id) const {
    const BodyRec* b = im().bodies.get(id);
    return b ? from_bt(b->rb->getAngularVelocity()) * k_rad2deg : Vec3{};
}

void BulletWorld::set_angular_velocity(BodyId id, Vec3 w) {
    BodyRec* b = im().bodies.get(id);
    if (!b || !finite(w) || b->def.kinematic) return;
    b->rb->setAngularVelocity(to_bt(w * k_deg2rad) * b->rb->getAngularFactor());
    // Unlike set_velocity, a zero spin is stored without waking the body.
    if (w.sqr_length() > 0) b->rb->activate(true);
}

// Only collects; the velocity does not change here. The mass-independent modes are multiplied by
// the mass to join the same sums: a velocity change of 3 on a mass of 2 adds an impulse of 6.
void BulletWorld::add_force(BodyId id, Vec3 f, ForceMode mode) {
    BodyRec* b = im().bodies.get(id);
    if (!b || !finite(f) || b->def.kinematic) return;
    btVector3 v = to_bt(f);
    float mass = b->def.mass;
    switch (mode) {
    case ForceMode::force:
        b->force += v;
        break;
    case ForceMode::acceleration:
        b->force += v * mass;
        break;
    case ForceMode::impulse:
        b->impulse += v;
        // Each impulse is also recorded on its own, since the sum no longer tells them apart.
        im().impulses.push_back({id, v});
        break;
    case ForceMode::velocity_change:
        b->impulse += v * mass;
        im().impulses.push_back({id, v * mass});
        break;
    }
    // The flag keeps a body in `pending` once, however many forces it is given.
    if (!b->pending) im().pending.push_back(id.index);
    b->pending = true;
    b->rb->activate(true);
}

void BulletWorld::add_torque(BodyId id, Vec3 t, ForceMode mode) {
    BodyRec* b = im().bodies.get(id);
    if (!b || !finite(t) || b->def.kinematic) return;
    btVector3 v = to_bt(t);
    switch (mode) {
    case ForceMode::force:
        b->torque += v;
        break;
    case ForceMode::impulse:
        b->torque_impulse += v;
        break;
    // Kept apart from the torques: converting an angular acceleration takes the inertia tensor,
    // not a single factor like the mass in add_force.
    case ForceMode::acceleration:
        b->angular_acceleration += v;
        break;
    case ForceMode::velocity_change:
        b->spin += v;
        break;
    }
    if (!b->pending) im().pending.push_back(id.index);
    b->pending = true;
    b->rb->activate(true);
}

Vec3 BulletWorld::world_centre_of_mass(BodyId id) const {
    const BodyRec* b = im().bodies.get(id);
    return b ? from_bt(b->rb->getCenterOfMassPosition()) : Vec3{};
}

bool BulletWorld::sleeping(BodyId id) const {
    const BodyRec* b = im().bodies.get(id);
    // A body that sleep() has just marked still counts as awake here until a step puts its island
    // to sleep.
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::wake(BodyId id) {
    BodyRec* b = im().bodies.get(id);
    if (b && !b->def.kinematic) b->rb->activate(true);
}

void BulletWorld::sleep(BodyId id) {
    BodyRec* b = im().bodies.get(id);
    if (!b || b->def.kinematic) return;
    btRigidBody& rb = *b->rb;
    if (rb.getActivationState() == ISLAND_SLEEPING) return;
    const btScalar lin = rb.getLinearSleepingThreshold(), ang = rb.getAngularSleepingThreshold();
    // A body moving or turning faster than its thresholds is left awake. Squared lengths are
    // compared, so the thresholds are squared as well.
    if (rb.getLinearVelocity().length2() > lin * lin ||
        rb.getAngularVelocity().length2() > ang * ang)
        return;
    // As if it had rested for the world's whole wait: the island it is in sleeps at the next
    // step unless another of its bodies is awake, and the contacts it has are kept for its
    // waking, as a body that fell asleep by itself keeps them.
    rb.setActivationState(WANTS_DEACTIVATION);
    // Longer than any finite wait; adding a step's time to it rounds back to the same value.
    rb.setDeactivationTime(std::numeric_limits<btScalar>::max());
}

bool BulletWorld::moved_by_simulation(BodyId id) const {
    const BodyRec* b = im().bodies.get(id);
    return b && !b->def.kinematic && b->rb->isActive();
}

void* BulletWorld::body_user(BodyId id) const {
    const BodyRec* b = im().bodies.get(id);
    return b ? b->def.user : nullptr;
}

std::size_t BulletWorld::body_count() const {
    // Erased slots stay in the table for reuse, so they are subtracted: 5 slots with 2 free are 3
    // bodies.
    return impl_ ? impl_->bodies.size() - impl_->bodies.free.size() : 0;
}

// Kinematic sweeps -------------------------------------------------------------------------

namespace {

// First thing a kinematic body's shape meets on its way whose contact the step would report:
// a dynamic body or a trigger (anything, for a trigger). What it already touches at the start
// is passed through, so the body goes on once it has met something.
struct KinematicSweep : btCollisionWorld::ClosestConvexResultCallback {
    const BulletWorld::Impl& m;
    // What is being swept: the trigger's own object, or the rigid body for a solid. `body` is the
    // owner in both cases, so neither can hit the other.
    const btCollisionObject* self;
    const btRigidBody* body;
    bool trigger;
    KinematicSweep(const BulletWorld::Impl& impl, const btCollisionObject* s, const btRigidBody* b,
                   bool t)
        : ClosestConvexResultCallback({0, 0, 0}, {0, 0, 0}), m(impl), self(s), body(b), trigger(t) {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || o == body || o->checkCollideWith(body) == false) return false;
        if (!m.layers_meet(self, o)) return false;
        // A solid passes static and other kinematic objects, and stops only for triggers and
        // dynamic bodies.
        return trigger || !o->hasContactResponse() ||
               (o->getUserIndex() == kind_body && !o->isStaticOrKinematicObject());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool in_world) override {
        // Returning the closest fraction unchanged, without recording a hit, lets the sweep go on
        // to things further away.
        if (r.m_hitFraction <= 1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, in_world);
    }
};

btTransform between(const btTransform& a, const btTransform& b, btScalar t) {
    return btTransform(a.getRotation().slerp(b.getRotation(), t),
                       a.getOrigin().lerp(b.getOrigin(), t));
}

// A shape may move this part of its thinnest extent in a step before it could pass through
// something unseen.
constexpr btScalar k_safe_move = 0.5f;
// How far past first touch the stopped body goes, so the step sees the contact.
constexpr btScalar k_sweep_depth = 0.01f;
// Rotation swept at once: more is cut into pieces, so that points follow the arc.
constexpr btScalar k_sweep_turn = 0.5f; // radians

} // namespace

// Moves each queued kinematic body from where the last step left it towards its goal, stopping
// just inside the first thing met. Unfinished bodies are packed to the front of `chasing` for the
// next step; the write index never passes the read position.
void BulletWorld::Impl::sweep_kinematic() {
    std::size_t keep = 0;
    for (std::uint32_t slot : chasing) {
        // Destroying a body does not remove its slot from `chasing`, so dead slots are dropped
        // here, and the flag check below drops those no longer chasing.
        if (!bodies.alive[slot]) continue;
        BodyRec& b = bodies.values[slot];
        if (!b.chasing || !b.def.kinematic || !b.rb) {
            b.chasing = false;
            continue;
        }
        btRigidBody& rb = *b.rb;
        // The world transform may already be at the goal, so the start comes from the
        // interpolation transform, converted from centre of mass to body origin.
        const btTransform from = rb.getInterpolationWorldTransform() * b.com.inverse();
        const btTransform& to = b.goal;
        const btScalar turn = from.getRotation().angleShortestPath(to.getRotation());
        // A turn of 1.2 radians gives 1 + int(2.4) = 3 pieces of 0.4 each; a half turn gives 7.
        const int pieces = std::min(8, 1 + int(turn / k_sweep_turn));
        btScalar first = 1; // fraction of the way to the first thing met
        btScalar reach = 1; // how far the shape that met it moves over the whole way
        for (int piece = 0; piece < pieces && first >= 1; ++piece) {
            const btTransform a = between(from, to, btScalar(piece) / pieces);
            const btTransform z = between(from, to, btScalar(piece + 1) / pieces);
            auto sweep = [&](std::uint32_t s, bool trigger) {
                const ColliderRec& c = colliders.values[s];
                if (!c.shape || !c.shape->isConvex()) return;
                const btTransform local = pose(c.def.shape.position, c.def.shape.rotation);
                const btTransform sa = a * local, sz = z * local;
                btVector3 lo, hi, centre;
                btScalar radius;
                c.shape->getAabb(btTransform::getIdentity(), lo, hi);
                c.shape->getBoundingSphere(centre, radius);
                const btVector3 extent = hi - lo;
                const btScalar thin = extent[extent.minAxis()];
                // Estimates the farthest a point of the shape travels in this piece: the shift of
                // its origin plus the arc at its bounding radius.
                const btScalar move = (sz.getOrigin() - sa.getOrigin()).length() +
                                      sa.getRotation().angleShortestPath(sz.getRotation()) * radius;
                // Short moves skip the sweep: a shape 0.2 thick is swept only when it moves more
                // than 0.1 in the piece.
                if (move <= k_safe_move * thin) return;
                KinematicSweep hit(*this, trigger ? c.object.get() : &rb, &rb, trigger);
                hit.m_collisionFilterGroup = k_group_kinematic;
                hit.m_collisionFilterMask = k_mask_all;
                world.convexSweepTest(static_cast<const btConvexShape*>(c.shape), sa, sz, hit);
                // Converts a fraction of the piece to one of the whole way: halfway through the
                // second of 3 pieces is (1 + 0.5) / 3 = 0.5.
                const btScalar at = (piece + hit.m_closestHitFraction) / pieces;
                if (hit.hasHit() && at < first) {
                    first = at;
                    // The lower bound keeps the division below from adding more than the whole
                    // way.
                    reach = std::max(move * pieces, k_sweep_depth);
                }
            };
            for (std::uint32_t s : b.solids) sweep(s, false);
            for (std::uint32_t s : b.triggers) sweep(s, true);
        }
        if (first < 1) {
            // Turns the depth into a fraction of the path: with first = 0.5 and reach = 2, past is
            // 0.505, about 0.01 units beyond first touch.
            const btScalar past = std::min<btScalar>(1, first + k_sweep_depth / reach);
            rb.setWorldTransform(between(from, to, past) * b.com);
            world.updateSingleAabb(&rb);
            if (past < 1) {
                // `chasing` stays true, so a new pose replaces the goal without queueing the slot
                // twice.
                chasing[keep++] = slot; // the rest of the way in the next step
                continue;
            }
        } else if (!(rb.getWorldTransform() == b.goal * b.com)) {
            // Needed for a body that stopped short in an earlier step: its transform is still at
            // that stop, not at the goal.
            rb.setWorldTransform(b.goal * b.com);
            world.updateSingleAabb(&rb);
        }
        b.chasing = false;
    }
    chasing.resize(keep);
}

} // namespace engine::physics3d
