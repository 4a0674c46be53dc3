// SPDX-License-Identifier: MIT
// Bullet side of the 3D physics. A body is one btRigidBody whose shape holds its solid
// colliders (a compound when there are several or one is offset from the centre of mass);
// static colliders, triggers and character movers are collision objects of their own, so a
// trigger on a body can overlap without pushing. Contacts are read from the manifolds after
// each step and diffed against the pairs of the step before.
#include "engine/physics3d/bullet_world.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine::physics3d {

namespace {

btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform pose(Vec3 p, Quat q) { return btTransform(to_bt(q.normalized()), to_bt(p)); }
bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
bool finite(const btTransform& t) {
    return finite(t.getOrigin()) && finite(t.getBasis()[0]) && finite(t.getBasis()[1]) &&
           finite(t.getBasis()[2]);
}

// Broadphase groups: statics never pair with statics, everything else pairs with all.
constexpr int k_group_static = 1 << 6;
constexpr int k_group_dynamic = 1 << 7;
constexpr int k_group_kinematic = 1 << 8;
constexpr int k_mask_all = -1;

// What a Bullet collision object stands for (its user index); the slot is user index 2.
enum ObjectKind : int { kind_none = 0, kind_body = 1, kind_collider = 2 };

// Velocity changes beyond this in one step are refused: they would overflow the solver and
// spread to whatever the body touches.
constexpr float k_max_velocity_change = 1e6f;

template <class T> struct SlotMap {
    struct Slot {
        T value{};
        std::uint32_t generation = 0;
        bool alive = false;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;

    template <class IdT> IdT insert(T&& v) {
        std::uint32_t i;
        if (!free.empty()) {
            i = free.back();
            free.pop_back();
        } else {
            i = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[i];
        s.value = std::move(v);
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.alive = true;
        return IdT{i, s.generation};
    }
    template <class IdT> T* get(IdT id) {
        if (!id || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.alive && s.generation == id.generation ? &s.value : nullptr;
    }
    template <class IdT> const T* get(IdT id) const { return const_cast<SlotMap*>(this)->get(id); }
    template <class IdT> IdT id_of(std::uint32_t i) const { return IdT{i, slots[i].generation}; }
    void erase(std::uint32_t i) {
        slots[i].alive = false;
        slots[i].value = T{};
        free.push_back(i);
    }
};

} // namespace

struct BodyRec {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::uint32_t> solids;   // collider slots, in compound child order
    std::vector<std::uint32_t> triggers; // collider slots of triggers riding on the body
    BodyDef def;
    btTransform com = btTransform::getIdentity(); // centre-of-mass frame in the object frame
    btTransform last_good = btTransform::getIdentity();
    btVector3 force{0, 0, 0}, impulse{0, 0, 0}, torque{0, 0, 0}, torque_impulse{0, 0, 0},
        spin{0, 0, 0}, angular_acceleration{0, 0, 0};
    bool pending = false;
    bool in_world = false;
};

struct ColliderRec {
    ColliderDef def;
    MoverDef mover;
    bool is_mover = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // static solids, triggers and movers
    std::uint32_t serial = 0;
    bool has_body() const { return is_mover || bool(def.body); }
};

struct JointRec {
    JointDef def;
    std::unique_ptr<btTypedConstraint> constraint;
};

struct PairRec {
    std::uint64_t key = 0;
    ColliderId a, b;
    bool trigger = false;
};

struct BulletWorld::Impl {
    WorldDef def;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SlotMap<BodyRec> bodies;
    SlotMap<ColliderRec> colliders;
    SlotMap<JointRec> joints;
    std::uint32_t next_serial = 1;
    btVector3 gravity{0, -9.81f, 0};
    bool gravity_dirty = true;
    std::vector<PairRec> pairs;     // touching pairs of the last step, sorted by key
    std::vector<ContactEvent> ends; // ends of removed colliders, sent with the next step
    struct Raw {
        std::uint64_t key;
        std::uint32_t a, b; // collider slots, a with the lower serial
        bool trigger;
        ContactPoint point;
    };
    std::vector<Raw> raw;

    ~Impl() {
        for (int i = world.getNumConstraints() - 1; i >= 0; --i)
            world.removeConstraint(world.getConstraint(i));
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    ColliderId collider_id(std::uint32_t slot) const { return colliders.id_of<ColliderId>(slot); }
    BodyId body_id(std::uint32_t slot) const { return bodies.id_of<BodyId>(slot); }

    btTransform object_pose(const BodyRec& b) const {
        return b.rb->getWorldTransform() * b.com.inverse();
    }

    // Collider slot hit on `obj`, child `index` of a compound; -1 when none.
    int resolve(const btCollisionObject* obj, int index) const {
        int slot = obj->getUserIndex2();
        if (obj->getUserIndex() == kind_collider) return slot;
        if (obj->getUserIndex() != kind_body) return -1;
        const BodyRec& b = bodies.slots[slot].value;
        if (b.solids.empty()) return -1;
        if (b.compound && index >= 0 && index < int(b.solids.size())) return int(b.solids[index]);
        return int(b.solids[0]);
    }

    void apply_gravity(BodyRec& b) {
        b.rb->setGravity(b.def.use_gravity && !b.def.kinematic ? gravity : btVector3(0, 0, 0));
    }

    static float damping(float drag) {
        // Bullet scales velocity by (1 - d)^dt each step: exp(-drag·dt) for d = 1 - exp(-drag).
        return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag);
    }

    void apply_factors(BodyRec& b) {
        const Freeze& f = b.def.freeze;
        btVector3 lin(f.position_x ? 0 : 1, f.position_y ? 0 : 1, f.position_z ? 0 : 1);
        btVector3 ang(f.rotation_x ? 0 : 1, f.rotation_y ? 0 : 1, f.rotation_z ? 0 : 1);
        b.rb->setLinearFactor(lin);
        b.rb->setAngularFactor(ang);
        // Velocity already along a frozen axis would still integrate.
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() * lin);
        b.rb->setAngularVelocity(b.rb->getAngularVelocity() * ang);
    }

    btVector3 box_inertia(float mass) const { return btVector3(1, 1, 1) * (mass / 6.0f); }

    // Rebuilds the body's shape, centre of mass and mass properties from its colliders. The
    // object pose is kept.
    void rebuild_body(std::uint32_t slot) {
        BodyRec& b = bodies.slots[slot].value;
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
                const ShapeDef& sh = colliders.slots[s].value.def.shape;
                float v = sh.type == ShapeType::box ? sh.size.x * sh.size.y * sh.size.z
                                                    : sh.radius * sh.radius * sh.radius;
                v = std::max(v, 1e-9f);
                centre += to_bt(sh.position) * v;
                total += v;
            }
            centre /= total;
        }
        btTransform old_com = b.com;
        b.com = btTransform(btQuaternion::getIdentity(), centre);

        btCollisionShape* shape = nullptr;
        b.compound.reset();
        if (b.solids.empty()) {
            if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
            shape = b.empty.get();
        } else {
            const ColliderRec& c0 = colliders.slots[b.solids[0]].value;
            btTransform local0 =
                b.com.inverse() * pose(c0.def.shape.position, c0.def.shape.rotation);
            bool offset = local0.getOrigin().length2() > 1e-12f ||
                          std::fabs(std::fabs(local0.getRotation().w()) - 1) > 1e-7f;
            if (b.solids.size() == 1 && !offset) {
                shape = c0.shape.get();
            } else {
                b.compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
                for (std::uint32_t s : b.solids) {
                    const ColliderRec& c = colliders.slots[s].value;
                    b.compound->addChildShape(b.com.inverse() *
                                                  pose(c.def.shape.position, c.def.shape.rotation),
                                              c.shape.get());
                }
                shape = b.compound.get();
            }
        }

        float mass = b.def.kinematic ? 0.0f : b.def.mass;
        btVector3 inertia(0, 0, 0);
        if (!b.def.kinematic) {
            if (b.solids.empty())
                inertia = box_inertia(mass);
            else
                shape->calculateLocalInertia(mass, inertia);
        }
        if (!b.rb) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            b.rb = std::make_unique<btRigidBody>(info);
            b.rb->setUserIndex(kind_body);
            b.rb->setUserIndex2(int(slot));
            b.rb->setUserPointer(b.def.user);
        } else {
            b.rb->setCollisionShape(shape);
            b.rb->setMassProps(mass, inertia);
        }
        btTransform t = obj * b.com;
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.rb->updateInertiaTensor();
        if (!b.solids.empty()) {
            const ColliderRec& c0 = colliders.slots[b.solids[0]].value;
            b.rb->setFriction(c0.def.friction);
            b.rb->setRestitution(c0.def.bounciness);
        }
        b.rb->setDamping(damping(b.def.drag), damping(b.def.angular_drag));
        b.rb->setSleepingThresholds(def.sleep_linear, def.sleep_angular);
        int flags = b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY;
        b.rb->setFlags(flags);
        int cflags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                   btCollisionObject::CF_STATIC_OBJECT);
        if (b.def.kinematic) cflags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.rb->setCollisionFlags(cflags);
        if (b.def.kinematic) {
            b.rb->setLinearVelocity({0, 0, 0});
            b.rb->setAngularVelocity({0, 0, 0});
            b.rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.rb->forceActivationState(ACTIVE_TAG);
            b.rb->activate(true);
        }
        apply_factors(b);
        apply_gravity(b);
        int group = b.def.kinematic ? k_group_kinematic : k_group_dynamic;
        int mask = b.solids.empty() ? 0 : k_mask_all;
        if (b.solids.empty()) group = 0;
        world.addRigidBody(b.rb.get(), group, mask);
        b.in_world = true;
        b.last_good = t;
        for (std::uint32_t s : b.triggers) {
            ColliderRec& c = colliders.slots[s].value;
            c.object->setIgnoreCollisionCheck(b.rb.get(), true);
        }
        if (old_com.getOrigin() != b.com.getOrigin()) rebuild_joints_of(slot);
    }

    void rebuild_joints_of(std::uint32_t body_slot) {
        for (std::uint32_t i = 0; i < joints.slots.size(); ++i) {
            auto& s = joints.slots[i];
            if (!s.alive) continue;
            if (s.value.def.body.index == body_slot || s.value.def.connected.index == body_slot)
                build_joint(s.value);
        }
    }

    std::unique_ptr<btCollisionShape> make_shape(const ShapeDef& s) {
        switch (s.type) {
        case ShapeType::box:
            return std::make_unique<btBoxShape>(to_bt(s.size) * 0.5f);
        case ShapeType::sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::capsule: {
            float cyl = std::max(s.height - 2 * s.radius, 0.0f);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
            return std::make_unique<btCapsuleShape>(s.radius, cyl);
        }
        }
        return nullptr;
    }

    void attach(std::uint32_t slot) {
        ColliderRec& c = colliders.slots[slot].value;
        c.shape = make_shape(c.def.shape);
        BodyRec* b = bodies.get(c.def.body);
        if (!b) c.def.body = {};
        if (b && !c.def.trigger) {
            b->solids.push_back(slot);
            rebuild_body(c.def.body.index);
            return;
        }
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(kind_collider);
        c.object->setUserIndex2(int(slot));
        c.object->setUserPointer(c.def.user);
        c.object->setFriction(c.def.friction);
        c.object->setRestitution(c.def.bounciness);
        int flags = 0;
        if (c.def.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        int group = k_group_static, mask = k_group_dynamic | k_group_kinematic;
        if (b) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            c.object->setWorldTransform(object_pose(*b) *
                                        pose(c.def.shape.position, c.def.shape.rotation));
            c.object->forceActivationState(DISABLE_DEACTIVATION);
            c.object->setIgnoreCollisionCheck(b->rb.get(), true);
            b->triggers.push_back(slot);
            group = k_group_kinematic;
            mask = k_mask_all;
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            c.object->setWorldTransform(pose(c.def.shape.position, c.def.shape.rotation));
            // As Bullet does for static bodies: pairs of a static and a sleeping body rest.
            c.object->forceActivationState(ISLAND_SLEEPING);
        }
        c.object->setCollisionFlags(flags);
        world.addCollisionObject(c.object.get(), group, mask);
    }

    void detach(std::uint32_t slot) {
        ColliderRec& c = colliders.slots[slot].value;
        BodyRec* b = bodies.get(c.def.body);
        if (c.object) {
            world.removeCollisionObject(c.object.get());
            c.object.reset();
            if (b) std::erase(b->triggers, slot);
        } else if (b) {
            std::erase(b->solids, slot);
            rebuild_body(c.def.body.index); // before the shape goes: the body points to it
        }
        c.shape.reset();
    }

    void end_pairs_of(std::uint32_t slot) {
        ColliderId id = collider_id(slot);
        auto gone = [&](const PairRec& p) { return p.a == id || p.b == id; };
        for (const PairRec& p : pairs) {
            if (!gone(p)) continue;
            ContactEvent e;
            e.phase = ContactPhase::end;
            e.trigger = p.trigger;
            e.a = p.a;
            e.b = p.b;
            e.a_removed = p.a == id;
            e.b_removed = p.b == id;
            const ColliderRec* ca = colliders.get(p.a);
            const ColliderRec* cb = colliders.get(p.b);
            e.user_a = ca ? ca->def.user : nullptr;
            e.user_b = cb ? cb->def.user : nullptr;
            ends.push_back(e);
        }
        std::erase_if(pairs, gone);
    }

    void remove_joint_constraint(JointRec& j) {
        if (j.constraint) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
    }

    void build_joint(JointRec& j) {
        remove_joint_constraint(j);
        BodyRec* a = bodies.get(j.def.body);
        if (!a || !a->rb) return;
        BodyRec* c = bodies.get(j.def.connected);
        if (j.def.connected && !c) return;
        if (c == a) return;

        Vec3 axis = j.def.axis.normalized();
        if (axis == Vec3::zero()) axis = Vec3::right();
        btQuaternion axis_rot = to_bt(Quat::from_to(Vec3::right(), axis));
        btTransform local_obj(axis_rot, to_bt(j.def.anchor)); // in the object frame of a
        btTransform frame_a = a->com.inverse() * local_obj;
        btTransform world_frame = a->rb->getWorldTransform() * frame_a;
        btRigidBody& rb_b = c ? *c->rb : btTypedConstraint::getFixedBody();
        btTransform frame_b = c ? c->rb->getWorldTransform().inverse() * world_frame : world_frame;

        if (j.def.kind == JointDef::Kind::fixed) {
            j.constraint = std::make_unique<btFixedConstraint>(*a->rb, rb_b, frame_a, frame_b);
        } else {
            float swing = clamp(j.def.swing_limit, 0.0f, 180.0f);
            float twist = clamp(j.def.twist_limit, 0.0f, 180.0f);
            if (swing >= 179.0f && twist >= 179.0f) {
                j.constraint = std::make_unique<btPoint2PointConstraint>(
                    *a->rb, rb_b, frame_a.getOrigin(), frame_b.getOrigin());
            } else {
                // Twist about the frame's x axis, swing about y and z.
                auto g = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rb_b, frame_a,
                                                                          frame_b, RO_XYZ);
                g->setLinearLowerLimit({0, 0, 0});
                g->setLinearUpperLimit({0, 0, 0});
                float sw = std::min(swing, 89.0f) * k_deg2rad, tw = twist * k_deg2rad;
                g->setAngularLowerLimit({-tw, -sw, -sw});
                g->setAngularUpperLimit({tw, sw, sw});
                for (int axis = 3; axis < 6; ++axis)
                    g->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
                j.constraint = std::move(g);
            }
        }
        j.constraint->setOverrideNumSolverIterations(40);
        world.addConstraint(j.constraint.get(), true);
        a->rb->activate(true);
        if (c) c->rb->activate(true);
    }

    // Returns false when the pending amounts were refused.
    bool apply_pending(BodyRec& b, float dt) {
        if (!b.pending) return true;
        bool ok = true;
        b.pending = false;
        btRigidBody& rb = *b.rb;
        if (!b.def.kinematic) {
            float inv = rb.getInvMass();
            btVector3 dv = (b.impulse + b.force * dt) * inv;
            if (finite(dv) && dv.length() < k_max_velocity_change) {
                rb.applyCentralForce(b.force);
                rb.applyCentralImpulse(b.impulse);
            } else {
                ok = false;
            }
            btVector3 dw = rb.getInvInertiaTensorWorld() * (b.torque * dt + b.torque_impulse) +
                           b.spin + b.angular_acceleration * dt;
            if (finite(dw) && dw.length() < k_max_velocity_change) {
                rb.applyTorque(b.torque);
                rb.applyTorqueImpulse(b.torque_impulse);
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      (b.spin + b.angular_acceleration * dt) *
                                          rb.getAngularFactor());
            } else {
                ok = false;
            }
            rb.activate(true);
        }
        b.force = b.impulse = b.torque = b.torque_impulse = b.spin = b.angular_acceleration =
            btVector3(0, 0, 0);
        return ok;
    }

    void sync_triggers(BodyRec& b) {
        if (b.triggers.empty()) return;
        btTransform obj = object_pose(b);
        for (std::uint32_t s : b.triggers) {
            ColliderRec& c = colliders.slots[s].value;
            c.object->setWorldTransform(obj * pose(c.def.shape.position, c.def.shape.rotation));
        }
    }

    // The mover's capsule centre placed at an object position.
    btTransform mover_transform(const ColliderRec& c, Vec3 position) const {
        return btTransform(btQuaternion::getIdentity(), to_bt(position + c.mover.centre));
    }

    void collect_contacts();
};

BulletWorld::BulletWorld(const WorldDef& def) : impl_(std::make_unique<Impl>()) {
    impl_->def = def;
    impl_->gravity = to_bt(def.gravity);
    impl_->world.setGravity(impl_->gravity);
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::set_gravity(Vec3 g) {
    if (!finite(g)) return;
    impl_->gravity = to_bt(g);
    impl_->gravity_dirty = true;
}

Vec3 BulletWorld::gravity() const { return from_bt(impl_->gravity); }

btDiscreteDynamicsWorld* BulletWorld::native() { return &impl_->world; }

void BulletWorld::step(float dt) {
    Impl& m = *impl_;
    if (m.gravity_dirty) {
        m.world.setGravity(m.gravity);
        // Sleeping bodies wake to feel the new gravity.
        for (auto& s : m.bodies.slots) {
            if (!s.alive) continue;
            m.apply_gravity(s.value);
            if (!s.value.def.kinematic && s.value.def.use_gravity) s.value.rb->activate(true);
        }
        m.gravity_dirty = false;
    }
    refused_.clear();
    for (std::uint32_t i = 0; i < m.bodies.slots.size(); ++i) {
        auto& s = m.bodies.slots[i];
        if (!s.alive) continue;
        if (!m.apply_pending(s.value, dt)) refused_.push_back(m.body_id(i));
        m.sync_triggers(s.value);
    }
    if (dt > 0) m.world.stepSimulation(dt, 0, dt);

    // A body that left the finite numbers goes back to where it was, at rest, before its
    // contacts are read, so that no other body sees it.
    btAlignedObjectArray<btRigidBody*>& moving = m.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* rb = moving[i];
        BodyRec& b = m.bodies.slots[rb->getUserIndex2()].value;
        if (!rb->isActive()) continue;
        if (finite(rb->getWorldTransform()) && finite(rb->getLinearVelocity()) &&
            finite(rb->getAngularVelocity())) {
            b.last_good = rb->getWorldTransform();
            continue;
        }
        refused_.push_back(m.body_id(std::uint32_t(rb->getUserIndex2())));
        rb->setWorldTransform(b.last_good);
        rb->setInterpolationWorldTransform(b.last_good);
        rb->setLinearVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->clearForces();
        m.world.updateSingleAabb(rb);
    }
    for (auto& s : m.bodies.slots)
        if (s.alive) m.sync_triggers(s.value);
    m.collect_contacts();

    // Events: ends of removed colliders, then the diff in pair order.
    events_.clear();
    points_.clear();
    events_.insert(events_.end(), m.ends.begin(), m.ends.end());
    m.ends.clear();

    std::vector<PairRec> next;
    next.reserve(m.raw.size());
    std::size_t pi = 0;
    auto emit_end = [&](const PairRec& p) {
        ContactEvent e;
        e.phase = ContactPhase::end;
        e.trigger = p.trigger;
        e.a = p.a;
        e.b = p.b;
        const ColliderRec* ca = m.colliders.get(p.a);
        const ColliderRec* cb = m.colliders.get(p.b);
        e.user_a = ca ? ca->def.user : nullptr;
        e.user_b = cb ? cb->def.user : nullptr;
        events_.push_back(e);
    };
    for (std::size_t i = 0; i < m.raw.size();) {
        std::size_t j = i;
        while (j < m.raw.size() && m.raw[j].key == m.raw[i].key) ++j;
        const Impl::Raw& r = m.raw[i];
        while (pi < m.pairs.size() && m.pairs[pi].key < r.key) emit_end(m.pairs[pi++]);
        ContactPhase phase = ContactPhase::begin;
        if (pi < m.pairs.size() && m.pairs[pi].key == r.key) {
            if (m.pairs[pi].trigger == r.trigger)
                phase = ContactPhase::stay;
            else
                emit_end(m.pairs[pi]);
            ++pi;
        }
        ContactEvent e;
        e.phase = phase;
        e.trigger = r.trigger;
        e.a = m.collider_id(r.a);
        e.b = m.collider_id(r.b);
        e.user_a = m.colliders.slots[r.a].value.def.user;
        e.user_b = m.colliders.slots[r.b].value.def.user;
        e.first_point = static_cast<std::uint32_t>(points_.size());
        if (!r.trigger)
            for (std::size_t k = i; k < j; ++k) points_.push_back(m.raw[k].point);
        e.point_count = static_cast<std::uint32_t>(points_.size()) - e.first_point;
        events_.push_back(e);
        next.push_back({r.key, e.a, e.b, r.trigger});
        i = j;
    }
    while (pi < m.pairs.size()) emit_end(m.pairs[pi++]);
    m.pairs = std::move(next);
}

void BulletWorld::Impl::collect_contacts() {
    raw.clear();
    const float tolerance = def.contact_tolerance;
    const int n = dispatcher.getNumManifolds();
    for (int mi = 0; mi < n; ++mi) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(mi);
        const int count = man->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            if (p.getDistance() > tolerance) continue;
            int s0 = resolve(o0, p.m_index0);
            int s1 = resolve(o1, p.m_index1);
            if (s0 < 0 || s1 < 0 || s0 == s1) continue;
            const ColliderRec& c0 = colliders.slots[s0].value;
            const ColliderRec& c1 = colliders.slots[s1].value;
            if (c0.def.body && c0.def.body == c1.def.body) continue;
            bool trigger = c0.def.trigger || c1.def.trigger;
            if (trigger) {
                if (!c0.has_body() && !c1.has_body()) continue;
            } else {
                auto dynamic = [&](const ColliderRec& c) {
                    const BodyRec* b = bodies.get(c.def.body);
                    return b && !b->def.kinematic;
                };
                if (!dynamic(c0) && !dynamic(c1)) continue;
            }
            // Normal from body1 towards body0; a is the lower serial.
            btVector3 normal = p.m_normalWorldOnB;
            bool swap = c1.serial < c0.serial;
            Raw r;
            r.a = std::uint32_t(swap ? s1 : s0);
            r.b = std::uint32_t(swap ? s0 : s1);
            std::uint32_t sa = swap ? c1.serial : c0.serial, sb = swap ? c0.serial : c1.serial;
            r.key = (std::uint64_t(sa) << 32) | sb;
            r.trigger = trigger;
            r.point.point = from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            r.point.normal = from_bt(swap ? -normal : normal);
            r.point.separation = p.getDistance();
            raw.push_back(r);
        }
    }
    std::stable_sort(raw.begin(), raw.end(),
                     [](const Raw& x, const Raw& y) { return x.key < y.key; });
}

// Bodies ---------------------------------------------------------------------------------

BodyId BulletWorld::create_body(const BodyDef& def) {
    BodyRec rec;
    rec.def = def;
    BodyId id = impl_->bodies.insert<BodyId>(std::move(rec));
    impl_->rebuild_body(id.index);
    return id;
}

void BulletWorld::destroy_body(BodyId id) {
    Impl& m = *impl_;
    BodyRec* b = m.bodies.get(id);
    if (!b) return;
    for (auto& s : m.joints.slots) {
        if (!s.alive) continue;
        if (s.value.def.body == id || s.value.def.connected == id) {
            m.remove_joint_constraint(s.value);
            // Slack until set again: a stale connected id never resolves.
            if (s.value.def.body == id) s.value.def.body = {};
        }
    }
    // Its colliders stay, as static ones.
    std::vector<std::uint32_t> attached = b->solids;
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    if (b->in_world) m.world.removeRigidBody(b->rb.get());
    b->in_world = false;
    for (std::uint32_t s : attached) {
        ColliderRec& c = m.colliders.slots[s].value;
        if (c.object) {
            m.world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
        btTransform world_pose =
            m.object_pose(*b) * pose(c.def.shape.position, c.def.shape.rotation);
        c.def.shape.position = from_bt(world_pose.getOrigin());
        c.def.shape.rotation = from_bt(world_pose.getRotation());
        c.def.body = {};
    }
    b->solids.clear();
    b->triggers.clear();
    m.bodies.erase(id.index);
    for (std::uint32_t s : attached) m.attach(s);
}

bool BulletWorld::valid(BodyId id) const { return impl_->bodies.get(id) != nullptr; }

void BulletWorld::set_body_params(BodyId id, const BodyDef& def) {
    Impl& m = *impl_;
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
    if (old.kinematic != def.kinematic || old.mass != def.mass ||
        old.centre_of_mass.has_value() != def.centre_of_mass.has_value() ||
        (def.centre_of_mass && *old.centre_of_mass != *def.centre_of_mass)) {
        btVector3 v = b->rb->getLinearVelocity(), w = b->rb->getAngularVelocity();
        m.rebuild_body(id.index);
        if (!def.kinematic && !old.kinematic) {
            b->rb->setLinearVelocity(v * b->rb->getLinearFactor());
            b->rb->setAngularVelocity(w * b->rb->getAngularFactor());
        }
        return;
    }
    if (old.drag != def.drag || old.angular_drag != def.angular_drag)
        b->rb->setDamping(Impl::damping(def.drag), Impl::damping(def.angular_drag));
    if (old.freeze != def.freeze) m.apply_factors(*b);
    if (old.use_gravity != def.use_gravity) {
        m.apply_gravity(*b);
        if (!def.kinematic) b->rb->activate(true);
    }
}

void BulletWorld::set_body_pose(BodyId id, Vec3 position, Quat rotation) {
    Impl& m = *impl_;
    BodyRec* b = m.bodies.get(id);
    if (!b || !finite(position) || !finite(rotation)) return;
    btTransform t = pose(position, rotation) * b->com;
    b->rb->setWorldTransform(t);
    if (!b->def.kinematic) {
        // A teleport: no velocity is derived from it.
        b->rb->setInterpolationWorldTransform(t);
        b->rb->activate(true);
    }
    b->last_good = t;
    m.world.updateSingleAabb(b->rb.get());
    m.sync_triggers(*b);
}

void BulletWorld::body_pose(BodyId id, Vec3& r_position, Quat& r_rotation) const {
    const BodyRec* b = impl_->bodies.get(id);
    if (!b) return;
    btTransform t = impl_->object_pose(*b);
    r_position = from_bt(t.getOrigin());
    r_rotation = from_bt(t.getRotation());
}

Vec3 BulletWorld::velocity(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? from_bt(b->rb->getLinearVelocity()) : Vec3{};
}

void BulletWorld::set_velocity(BodyId id, Vec3 v) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || !finite(v) || b->def.kinematic) return;
    b->rb->setLinearVelocity(to_bt(v) * b->rb->getLinearFactor());
    if (v.sqr_length() > 0) b->rb->activate(true);
}

Vec3 BulletWorld::angular_velocity(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? from_bt(b->rb->getAngularVelocity()) * k_rad2deg : Vec3{};
}

void BulletWorld::set_angular_velocity(BodyId id, Vec3 w) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || !finite(w) || b->def.kinematic) return;
    b->rb->setAngularVelocity(to_bt(w * k_deg2rad) * b->rb->getAngularFactor());
    if (w.sqr_length() > 0) b->rb->activate(true);
}

void BulletWorld::add_force(BodyId id, Vec3 f, ForceMode mode) {
    BodyRec* b = impl_->bodies.get(id);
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
        break;
    case ForceMode::velocity_change:
        b->impulse += v * mass;
        break;
    }
    b->pending = true;
    b->rb->activate(true);
}

void BulletWorld::add_torque(BodyId id, Vec3 t, ForceMode mode) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || !finite(t) || b->def.kinematic) return;
    btVector3 v = to_bt(t);
    switch (mode) {
    case ForceMode::force:
        b->torque += v;
        break;
    case ForceMode::impulse:
        b->torque_impulse += v;
        break;
    case ForceMode::acceleration:
        b->angular_acceleration += v;
        break;
    case ForceMode::velocity_change:
        b->spin += v;
        break;
    }
    b->pending = true;
    b->rb->activate(true);
}

Vec3 BulletWorld::world_centre_of_mass(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? from_bt(b->rb->getCenterOfMassPosition()) : Vec3{};
}

bool BulletWorld::sleeping(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::wake(BodyId id) {
    BodyRec* b = impl_->bodies.get(id);
    if (b && !b->def.kinematic) b->rb->activate(true);
}

bool BulletWorld::moved_by_simulation(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b && !b->def.kinematic && b->rb->isActive();
}

void* BulletWorld::body_user(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->def.user : nullptr;
}

std::size_t BulletWorld::body_count() const {
    return impl_->bodies.slots.size() - impl_->bodies.free.size();
}

// Colliders ------------------------------------------------------------------------------

ColliderId BulletWorld::create_collider(const ColliderDef& def) {
    Impl& m = *impl_;
    ColliderRec rec;
    rec.def = def;
    rec.serial = m.next_serial++;
    ColliderId id = m.colliders.insert<ColliderId>(std::move(rec));
    m.attach(id.index);
    return id;
}

void BulletWorld::destroy_collider(ColliderId id) {
    Impl& m = *impl_;
    if (!m.colliders.get(id)) return;
    m.end_pairs_of(id.index);
    m.detach(id.index);
    m.colliders.erase(id.index);
}

std::vector<ContactEvent> BulletWorld::take_pending_ends(ColliderId id) {
    std::vector<ContactEvent> out;
    auto& ends = impl_->ends;
    for (const ContactEvent& e : ends)
        if (e.a == id || e.b == id) out.push_back(e);
    std::erase_if(ends, [&](const ContactEvent& e) { return e.a == id || e.b == id; });
    return out;
}

bool BulletWorld::valid(ColliderId id) const { return impl_->colliders.get(id) != nullptr; }

void BulletWorld::set_collider(ColliderId id, const ColliderDef& def) {
    Impl& m = *impl_;
    ColliderRec* c = m.colliders.get(id);
    if (!c || c->is_mover) return;
    m.detach(id.index);
    c->def = def;
    m.attach(id.index);
}

void BulletWorld::set_static_pose(ColliderId id, Vec3 position, Quat rotation) {
    Impl& m = *impl_;
    ColliderRec* c = m.colliders.get(id);
    if (!c || c->def.body || c->is_mover || !c->object) return;
    if (!finite(position) || !finite(rotation)) return;
    c->def.shape.position = position;
    c->def.shape.rotation = rotation;
    c->object->setWorldTransform(pose(position, rotation));
    m.world.updateSingleAabb(c->object.get());
}

BodyId BulletWorld::collider_body(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    return c ? c->def.body : BodyId{};
}

void* BulletWorld::collider_user(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    return c ? c->def.user : nullptr;
}

// Character movers -----------------------------------------------------------------------

ColliderId BulletWorld::create_mover(const MoverDef& def) {
    Impl& m = *impl_;
    ColliderRec rec;
    rec.is_mover = true;
    rec.serial = m.next_serial++;
    ColliderId id = m.colliders.insert<ColliderId>(std::move(rec));
    ColliderRec& c = *m.colliders.get(id);
    c.mover = def;
    c.def.layer = def.layer;
    c.def.user = def.user;
    c.def.shape.type = ShapeType::capsule;
    c.shape =
        std::make_unique<btCapsuleShape>(def.radius, std::max(def.height - 2 * def.radius, 0.0f));
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(kind_collider);
    c.object->setUserIndex2(int(id.index));
    c.object->setUserPointer(def.user);
    c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.object->setWorldTransform(m.mover_transform(c, def.position));
    m.world.addCollisionObject(c.object.get(), k_group_kinematic, k_mask_all);
    return id;
}

void BulletWorld::set_mover(ColliderId id, const MoverDef& def) {
    Impl& m = *impl_;
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover) return;
    c->mover = def;
    c->def.layer = def.layer;
    c->shape =
        std::make_unique<btCapsuleShape>(def.radius, std::max(def.height - 2 * def.radius, 0.0f));
    c->object->setCollisionShape(c->shape.get());
    c->object->setWorldTransform(m.mover_transform(*c, def.position));
    m.world.updateSingleAabb(c->object.get());
}

namespace {

// Sweep result that skips the mover itself, triggers, and surfaces it is moving away from.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    SweepCallback(const btCollisionObject* s, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(s), dir((to - from).normalized()) {
        m_collisionFilterGroup = k_group_kinematic;
        m_collisionFilterMask = k_mask_all;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || !obj->hasContactResponse()) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normal_in_world) override {
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
};

// Collects how far the mover overlaps solid objects, to push it out.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    explicit OverlapCallback(const btCollisionObject* s) : self(s) {
        m_collisionFilterGroup = k_group_kinematic;
        m_collisionFilterMask = k_mask_all;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || !obj->hasContactResponse()) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= -1e-4f) return 0;
        btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Keep the deepest push along each direction rather than summing repeated points.
        btVector3 want = n * -d;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(want[i]) > std::fabs(push[i])) push[i] = want[i];
        return 0;
    }
};

} // namespace

MoveResult BulletWorld::move(ColliderId id, Vec3 displacement) {
    Impl& m = *impl_;
    MoveResult result;
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover) return result;
    btCollisionObject* obj = c->object.get();
    const MoverDef& md = c->mover;
    const btConvexShape* shape = static_cast<btConvexShape*>(c->shape.get());
    const float skin = std::max(md.skin, 1e-4f);
    const float walkable = std::cos(clamp(md.slope_limit, 0.0f, 90.0f) * k_deg2rad);

    btVector3 pos = obj->getWorldTransform().getOrigin();
    // Out of anything that moved into it first, or the sweeps would start inside.
    for (int pass = 0; pass < 2; ++pass) {
        OverlapCallback overlap(obj);
        m.world.contactTest(obj, overlap);
        if (overlap.push.length2() < 1e-10f) break;
        pos += overlap.push * 1.01f;
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    }

    btVector3 remaining = finite(displacement) ? to_bt(displacement) : btVector3(0, 0, 0);
    const btVector3 wanted = remaining;
    for (int iter = 0; iter < 5; ++iter) {
        float len = remaining.length();
        if (len < 1e-6f) break;
        btVector3 dir = remaining / len;
        btTransform from(btQuaternion::getIdentity(), pos);
        btTransform to(btQuaternion::getIdentity(), pos + dir * (len + skin));
        SweepCallback sweep(obj, from.getOrigin(), to.getOrigin());
        m.world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) {
            pos += remaining;
            break;
        }
        float travel = std::max(sweep.m_closestHitFraction * (len + skin) - skin, 0.0f);
        pos += dir * std::min(travel, len);
        btVector3 n = sweep.m_hitNormalWorld.normalized();
        btVector3 left = remaining - dir * std::min(travel, len);
        if (n.y() >= walkable) {
            result.below = true;
            // Standing: no sliding down a walkable slope, horizontal motion follows it.
            left.setY(std::max(left.y(), 0.0f));
            left -= n * left.dot(n);
        } else {
            if (n.y() < -0.5f)
                result.above = true;
            else
                result.sides = true;
            btVector3 slid = left - n * left.dot(n);
            // Not up a wall or a too-steep slope unless the move itself rose.
            if (slid.y() > std::max(wanted.y(), 0.0f)) {
                btVector3 nh(n.x(), 0, n.z());
                if (nh.length2() > 1e-8f) nh.normalize();
                btVector3 flat(left.x(), 0, left.z());
                slid = flat - nh * std::min(flat.dot(nh), 0.0f);
                slid.setY(std::min(left.y(), 0.0f));
            }
            left = slid;
        }
        remaining = left;
    }
    obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    m.world.updateSingleAabb(obj);
    result.position = from_bt(pos) - md.centre;
    return result;
}

void BulletWorld::set_mover_position(ColliderId id, Vec3 position) {
    Impl& m = *impl_;
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover || !finite(position)) return;
    c->mover.position = position;
    c->object->setWorldTransform(m.mover_transform(*c, position));
    m.world.updateSingleAabb(c->object.get());
}

Vec3 BulletWorld::mover_position(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    if (!c || !c->is_mover) return {};
    return from_bt(c->object->getWorldTransform().getOrigin()) - c->mover.centre;
}

// Joints ---------------------------------------------------------------------------------

JointId BulletWorld::create_joint(const JointDef& def) {
    JointRec rec;
    rec.def = def;
    JointId id = impl_->joints.insert<JointId>(std::move(rec));
    impl_->build_joint(*impl_->joints.get(id));
    return id;
}

void BulletWorld::destroy_joint(JointId id) {
    JointRec* j = impl_->joints.get(id);
    if (!j) return;
    impl_->remove_joint_constraint(*j);
    impl_->joints.erase(id.index);
}

bool BulletWorld::valid(JointId id) const { return impl_->joints.get(id) != nullptr; }

void BulletWorld::set_joint(JointId id, const JointDef& def) {
    JointRec* j = impl_->joints.get(id);
    if (!j) return;
    j->def = def;
    impl_->build_joint(*j);
}

bool BulletWorld::joint_active(JointId id) const {
    const JointRec* j = impl_->joints.get(id);
    return j && j->constraint;
}

// Ray casts ------------------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    const BulletWorld::Impl& m;
    std::uint32_t mask;
    bool hit_triggers;
    btVector3 from, to;
    btVector3 normal{0, 0, 0};
    int slot = -1;
    RayCallback(const BulletWorld::Impl& impl, std::uint32_t mk, bool trig, btVector3 f,
                btVector3 t)
        : m(impl), mask(mk), hit_triggers(trig), from(f), to(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hit_triggers && !obj->hasContactResponse()) return false;
        return obj->getUserIndex() != kind_none;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override;
};

} // namespace

std::optional<RayHit> BulletWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                            std::uint32_t mask, bool hit_triggers) const {
    if (!finite(origin) || !finite(direction) || std::isnan(max_distance) || max_distance <= 0)
        return std::nullopt;
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero()) return std::nullopt;
    // An endless ray stops where the world's objects end: a far end point would cost float
    // precision along the whole ray.
    btVector3 lo, hi;
    impl_->broadphase.getBroadphaseAabb(lo, hi);
    btVector3 o = to_bt(origin);
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                         (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, (corner - o).length());
    }
    float length = std::min(max_distance, reach + 1.0f);
    if (!std::isfinite(length)) return std::nullopt;
    btVector3 to = o + to_bt(dir) * length;
    RayCallback cb(*impl_, mask, hit_triggers, o, to);
    impl_->world.rayTest(o, to, cb);
    if (cb.slot < 0) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = from_bt(cb.normal).normalized();
    hit.collider = impl_->collider_id(std::uint32_t(cb.slot));
    const ColliderRec& c = impl_->colliders.slots[cb.slot].value;
    hit.body = c.def.body;
    hit.collider_user = c.def.user;
    hit.body_user = body_user(c.def.body);
    return hit;
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    int s = m.resolve(r.m_collisionObject, child);
    if (s < 0) return m_closestHitFraction;
    const ColliderRec& c = m.colliders.slots[s].value;
    if (c.def.layer < 0 || c.def.layer > 31 || !(mask & (1u << c.def.layer)))
        return m_closestHitFraction;
    btVector3 n = normal_in_world
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A ray that starts inside a shape leaves it through a face turned away from the ray.
    if (n.dot(to - from) > 0) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction && slot >= 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = n;
    slot = s;
    return r.m_hitFraction;
}

} // namespace engine::physics3d
