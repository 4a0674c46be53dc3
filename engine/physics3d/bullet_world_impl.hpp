// SPDX-License-Identifier: MIT
// The Bullet world's records and its Impl, shared by the files that make up BulletWorld: each
// of them (bullet_world.cpp, bullet_bodies.cpp, bullet_colliders.cpp, bullet_contacts.cpp,
// bullet_joints.cpp, bullet_mover.cpp, bullet_queries.cpp) defines the Impl members of its
// concern. What a step calls for every body or touching pair stays inline here. Internal to
// engine/physics3d.
#pragma once

#include "engine/physics3d/bullet_shapes.hpp"

namespace engine::physics3d {

// What a step reads and writes of every awake body comes first, in the record's first two
// cache lines.
struct alignas(64) BodyRec {
    BodyPool::Ptr rb;
    void* user = nullptr; // def.user, which stays
    btTransform last_good = btTransform::getIdentity();
    bool com_offset = false;                      // `com` is not the identity
    btTransform com = btTransform::getIdentity(); // centre-of-mass frame in the object frame
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::uint32_t> solids;   // collider slots, in compound child order
    std::vector<std::uint32_t> triggers; // collider slots of triggers riding on the body
    BodyDef def;
    btVector3 force{0, 0, 0}, impulse{0, 0, 0}, torque{0, 0, 0}, torque_impulse{0, 0, 0},
        spin{0, 0, 0}, angular_acceleration{0, 0, 0};
    std::uint32_t layers = 0; // layer bits of its solids
    bool pending = false;
    bool impulses_pass = false; // its pending impulses passed the check of this step
    bool in_world = false;
    // Continuous collision: the pose before the step, and whether it was awake then.
    btTransform ccd_from = btTransform::getIdentity();
    bool ccd_awake = false;
    bool chasing = false; // kinematic, not yet at `goal` (see sweep_kinematic)
    btTransform goal = btTransform::getIdentity(); // object frame, so a rebuild keeps it
};

struct ColliderRec {
    ColliderDef def;
    MoverDef mover;
    bool is_mover = false;
    bool grounded = false;                     // a mover's last move ended on the ground
    btCollisionShape* shape = nullptr;         // from the shape cache
    std::unique_ptr<btCollisionObject> object; // static solids, triggers and movers
    bool has_body() const { return is_mover || bool(def.body); }
};

// What the contact pass reads of a collider, kept apart from the records so that it touches
// 16 bytes per collider.
struct ColliderHot {
    std::uint32_t serial = 0;
    std::uint32_t body = 0; // body slot + 1; 0 for none
    int layer = 0;
    bool trigger = false;
    bool has_body = false; // on a body, or a mover
    bool dynamic = false;  // a solid on a body the simulation moves: its contacts count
    bool stays = true;     // report stays of its pairs
};

struct JointRec {
    JointDef def;
    std::unique_ptr<btTypedConstraint> constraint;
};

// A touching pair. Each pair is in the lists of both its colliders, so a removed collider
// finds its pairs without a search.
struct PairRec {
    std::uint64_t key = 0; // serial of a << 32 | serial of b; 0 while the record is free
    ColliderId a, b;
    std::uint32_t next[2] = {0, 0}, prev[2] = {0, 0}; // links in the lists of a and b
};

// What the contact pass checks and sets for every touching pair each step, apart from the
// records so that it stays small.
struct PairState {
    std::uint32_t stamp = 0; // the step it was last seen touching
    std::uint32_t event = 0; // its event in that step, or k_no_event
    bool trigger = false;
};

// The world whose step or query runs on this thread: Bullet's filter of compound children is one
// function for the whole process.
inline thread_local const BulletWorld::Impl* t_filtering = nullptr;
bool child_layers_meet(const btCollisionShape* a, const btCollisionShape* b);

struct Filtering {
    const BulletWorld::Impl* saved = t_filtering;
    explicit Filtering(const BulletWorld::Impl* m) { t_filtering = m; }
    ~Filtering() { t_filtering = saved; }
    Filtering(const Filtering&) = delete;
    Filtering& operator=(const Filtering&) = delete;
};

// Keeps pairs whose layers do not meet out of the broadphase, on top of the group test.
struct LayerFilter : btOverlapFilterCallback {
    const BulletWorld::Impl* m = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct BulletWorld::Impl {
    WorldDef def;
    LayerFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    ShapeCache shapes; // before the records, which point into them
    BodyPool body_pool;
    SlotMap<BodyRec> bodies;
    SlotMap<ColliderRec> colliders;
    std::vector<ColliderHot> hot;          // by collider slot
    std::vector<std::uint32_t> pair_heads; // by collider slot: first pair (record index + 1)
    SlotMap<JointRec> joints;
    std::uint32_t next_serial = 1;
    btVector3 gravity{0, -9.81f, 0};
    bool gravity_dirty = true;
    std::vector<std::uint32_t> pending; // body slots with forces to apply
    // Impulses in the order given. Each is added to the velocity on its own, as Bullet adds an
    // impulse given to it straight away: a sum would round differently.
    struct PendingImpulse {
        BodyId body;
        btVector3 amount;
    };
    std::vector<PendingImpulse> impulses;
    std::vector<std::uint32_t> trigger_bodies; // body slots carrying triggers
    std::vector<std::uint32_t> continuous;     // body slots with continuous collision
    // Triggers swept through by continuous bodies in the last step: trigger slot, solid slot.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> crossings;
    std::vector<std::uint32_t> chasing; // kinematic body slots moving to a goal
    // Stops each kinematic body given a far pose at the first thing its path meets.
    void sweep_kinematic();
    std::array<std::uint32_t, 32> layer_rows; // bit j of row i: layers i and j meet
    bool all_layers_meet = true;

    std::vector<PairRec> pairs;
    std::vector<std::uint32_t> free_pairs;
    std::vector<PairState> pair_state;                  // by record index
    PairIndex pair_index;                               // the pairs touching after the last step
    std::uint32_t stamp = 0;                            // steps counted
    std::uint32_t seen = 0;                             // pairs seen touching in this step
    std::vector<std::uint32_t> touching, touching_next; // records, in the order seen
    std::vector<ContactEvent> ends; // ends of removed colliders, sent with the next step
    // Points that came after another event's: put in order at the end of the pass.
    struct LatePoint {
        std::uint32_t event;
        ContactPoint point;
    };
    std::vector<LatePoint> late_points;
    std::uint32_t last_event = k_no_event;

    Impl() {
        layer_rows.fill(~0u);
        filter.m = this;
        // Sleeping and static objects keep their bounds rather than being refitted every step:
        // every pose written from outside a step refits its object's bounds itself.
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // A body's colliders may lie on different layers: the broadphase lets its pairs through
        // when any of them meets, and each compound child is filtered on its own here.
        gCompoundChildShapePairCallback = &child_layers_meet;
        gCompoundCompoundChildShapePairCallback = &child_layers_meet;
    }

    ~Impl() {
        for (int i = world.getNumConstraints() - 1; i >= 0; --i)
            world.removeConstraint(world.getConstraint(i));
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    ColliderId collider_id(std::uint32_t slot) const { return colliders.id_of<ColliderId>(slot); }
    BodyId body_id(std::uint32_t slot) const { return bodies.id_of<BodyId>(slot); }

    void add_moved(std::vector<MovedBody>& moved, std::uint32_t slot) const {
        const BodyRec& b = bodies.values[slot];
        const btTransform t = object_pose(b);
        moved.push_back({b.user, from_bt(t.getOrigin()), from_bt(t.getRotation())});
    }

    btTransform object_pose(const BodyRec& b) const {
        return b.com_offset ? b.rb->getWorldTransform() * b.com.inverse()
                            : b.rb->getWorldTransform();
    }

    // Collider slot hit on `obj`, child `index` of a compound; -1 when none.
    int resolve(const btCollisionObject* obj, int index) const {
        int slot = obj->getUserIndex2();
        if (obj->getUserIndex() == kind_collider) return slot;
        if (obj->getUserIndex() != kind_body) return -1;
        const BodyRec& b = bodies.values[slot];
        if (b.solids.empty()) return -1;
        if (b.compound && index >= 0 && index < int(b.solids.size())) return int(b.solids[index]);
        return int(b.solids[0]);
    }

    // Layer bits of a Bullet object: its collider's, or those of a body's solids.
    std::uint32_t object_layers(const btCollisionObject* obj) const {
        if (obj->getUserIndex() == kind_collider) return layer_bit(hot[obj->getUserIndex2()].layer);
        if (obj->getUserIndex() == kind_body) return bodies.values[obj->getUserIndex2()].layers;
        return 0;
    }

    // The filter hint of an object on the layers `bits` (see k_hint_bits).
    int layer_hint(std::uint32_t bits) const {
        if (!std::has_single_bit(bits)) return 0;
        const int layer = std::countr_zero(bits);
        return layer_rows[std::size_t(layer)] & bits ? 0 : (layer + 1) << k_hint_shift;
    }
    // Writes an object's hint into its proxy, after it joined the world or its layers changed.
    void set_hint(btCollisionObject* o) const {
        btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (!p) return;
        const int group = p->m_collisionFilterGroup & ~k_hint_bits;
        p->m_collisionFilterGroup = group ? group | layer_hint(object_layers(o)) : 0;
    }

    bool layer_pair_meets(int a, int b) const {
        const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
        return !ba || !bb || (layer_rows[std::size_t(a)] & bb) != 0;
    }

    bool layers_meet(const btCollisionObject* a, const btCollisionObject* b) const {
        if (all_layers_meet) return true;
        std::uint32_t la = object_layers(a), lb = object_layers(b);
        if (!la || !lb) return true;
        std::uint32_t reach = 0;
        for (std::uint32_t bits = la; bits; bits &= bits - 1)
            reach |= layer_rows[std::countr_zero(bits)];
        return (reach & lb) != 0;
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

    // Bullet sweeps a sphere inside the shape from pose to pose once a step moves the body
    // farther than the threshold: half the shape's smallest extent keeps slow bodies out of it.
    void apply_ccd(std::uint32_t slot);

    // Rebuilds the body's shape, centre of mass and mass properties from its colliders. The
    // object pose is kept.
    void rebuild_body(std::uint32_t slot);

    void rebuild_joints_of(std::uint32_t body_slot);

    void new_hot(std::uint32_t slot);

    static ShapeDef mover_shape(const MoverDef& d) {
        ShapeDef s;
        s.type = ShapeType::capsule;
        s.radius = d.radius;
        s.height = d.height;
        s.direction = 1;
        return s;
    }

    void update_hot(std::uint32_t slot);

    void attach(std::uint32_t slot);

    // Wakes the bodies touching the collider: Bullet leaves a sleeping body be when what it
    // rests on moves or is rebuilt, and would drop their contacts for good.
    void wake_touching(std::uint32_t slot);

    void detach(std::uint32_t slot);

    // Pair records ------------------------------------------------------------------------

    static int side_of(const PairRec& p, std::uint32_t slot) { return p.a.index == slot ? 0 : 1; }

    void link(std::uint32_t pi, std::uint32_t slot) {
        PairRec& p = pairs[pi];
        int side = side_of(p, slot);
        std::uint32_t& head = pair_heads[slot];
        p.prev[side] = 0;
        p.next[side] = head;
        if (head) {
            PairRec& h = pairs[head - 1];
            h.prev[side_of(h, slot)] = pi + 1;
        }
        head = pi + 1;
    }

    void unlink(std::uint32_t pi, std::uint32_t slot) {
        PairRec& p = pairs[pi];
        int side = side_of(p, slot);
        if (p.prev[side]) {
            PairRec& q = pairs[p.prev[side] - 1];
            q.next[side_of(q, slot)] = p.next[side];
        } else {
            pair_heads[slot] = p.next[side];
        }
        if (p.next[side]) {
            PairRec& q = pairs[p.next[side] - 1];
            q.prev[side_of(q, slot)] = p.prev[side];
        }
    }

    std::uint32_t add_pair(std::uint64_t key, std::uint32_t sa, std::uint32_t sb, bool trigger) {
        std::uint32_t pi;
        if (!free_pairs.empty()) {
            pi = free_pairs.back();
            free_pairs.pop_back();
        } else {
            pi = static_cast<std::uint32_t>(pairs.size());
            pairs.emplace_back();
            pair_state.emplace_back();
        }
        pair_state[pi] = PairState{};
        pair_state[pi].trigger = trigger;
        PairRec& p = pairs[pi];
        p = PairRec{};
        p.key = key;
        p.a = collider_id(sa);
        p.b = collider_id(sb);
        link(pi, sa);
        link(pi, sb);
        pair_index.insert(key, pi);
        return pi;
    }

    void remove_pair(std::uint32_t pi) {
        PairRec& p = pairs[pi];
        unlink(pi, p.a.index);
        unlink(pi, p.b.index);
        pair_index.erase(p.key);
        p.key = 0;
        free_pairs.push_back(pi);
    }

    ContactEvent end_event(const PairRec& p, bool trigger) const {
        ContactEvent e;
        e.phase = ContactPhase::end;
        e.trigger = trigger;
        e.a = p.a;
        e.b = p.b;
        e.user_a = colliders.values[p.a.index].def.user;
        e.user_b = colliders.values[p.b.index].def.user;
        return e;
    }

    void end_pairs_of(std::uint32_t slot);

    void remove_joint_constraint(JointRec& j);

    void build_joint(JointRec& j);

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
                b.impulses_pass = true; // applied one by one after the check of every body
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
            ColliderRec& c = colliders.values[s];
            c.object->setWorldTransform(obj * pose(c.def.shape.position, c.def.shape.rotation));
        }
    }

    void sync_all_triggers() {
        for (std::uint32_t s : trigger_bodies) sync_triggers(bodies.values[s]);
    }

    // The mover's capsule centre placed at an object position.
    btTransform mover_transform(const ColliderRec& c, Vec3 position) const {
        return btTransform(btQuaternion::getIdentity(), to_bt(position + c.mover.centre));
    }

    // Contacts ----------------------------------------------------------------------------

    // A pair of colliders found touching in a manifold, to be looked up in the pair index.
    struct Candidate {
        std::uint64_t key;
        std::uint32_t a, b;  // collider slots, a the lower serial
        std::uint32_t found; // record index + 1 once looked up (0: not yet, or absent)
        int manifold;        // index in the dispatcher
        int first;           // the pair's first point in the manifold
        bool compound;       // the manifold's points may belong to other pairs too
        bool swap;           // the manifold's body 1 holds a
        bool trigger;
    };
    std::vector<Candidate> candidates;

    // Fills `c` for colliders `s0` and `s1` from their hot records alone; false when their
    // contacts are not reported (same body, static or kinematic on both sides, a trigger
    // without a body).
    bool classify(std::uint32_t s0, std::uint32_t s1, Candidate& c) const;
    // Notes that the candidate's pair touches in this step: an end goes to `ends` when it
    // turned trigger or solid, its begin or stay to `fresh`. Returns the index in `fresh` its
    // points go to, or k_no_event when none are wanted.
    std::uint32_t touch(Candidate& c, std::vector<ContactEvent>& ends);
    void add_point(std::uint32_t event, const btManifoldPoint& p, bool swap,
                   std::vector<ContactPoint>& points);
    // Appends the step's events to `events` (which holds the ends of removed colliders): ends
    // first, then begins and stays in manifold order, so that a collider moving from one
    // surface to the next in a step hears the end before the new begin.
    void collect_contacts(std::vector<ContactEvent>& events, std::vector<ContactPoint>& points);
    std::vector<ContactEvent> fresh;
    // Fills `crossings` from the continuous bodies that moved fast in the last step.
    void sweep_continuous();
};

} // namespace engine::physics3d
