// SPDX-License-Identifier: MIT
// Bullet side of the 3D physics. A body is one btRigidBody whose shape holds its solid
// colliders (a compound when there are several or one is offset from the centre of mass);
// static colliders, triggers and character movers are collision objects of their own, so a
// trigger on a body can overlap without pushing. Colliders of the same shape and size share one
// Bullet shape. Contacts are read from the manifolds after each step and diffed against the
// pairs of the step before through a hash of pair keys, in manifold order: a step costs about
// what Bullet's own step costs plus a look-up per touching pair.
#include "engine/physics3d/bullet_world.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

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

// What a Bullet collision object stands for (its user index); the slot is user index 2, and
// user index 3 is the one collider all its contacts belong to, or -1 when that depends on the
// compound child.
enum ObjectKind : int { kind_none = 0, kind_body = 1, kind_collider = 2 };

// Velocity changes beyond this in one step are refused: they would overflow the solver and
// spread to whatever the body touches.
constexpr float k_max_velocity_change = 1e6f;

constexpr std::uint32_t k_no_event = std::numeric_limits<std::uint32_t>::max();

std::uint32_t layer_bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Values live in one array and their generations in another, so that checking a handle or
// walking the live slots does not pull whole records through the cache.
template <class T> struct SlotMap {
    std::vector<T> values;
    std::vector<std::uint32_t> generations;
    std::vector<std::uint8_t> alive;
    std::vector<std::uint32_t> free;

    template <class IdT> IdT insert(T&& v) {
        std::uint32_t i;
        if (!free.empty()) {
            i = free.back();
            free.pop_back();
        } else {
            i = static_cast<std::uint32_t>(values.size());
            values.emplace_back();
            generations.push_back(0);
            alive.push_back(0);
        }
        values[i] = std::move(v);
        generations[i] = generations[i] + 1 == 0 ? 1 : generations[i] + 1;
        alive[i] = 1;
        return IdT{i, generations[i]};
    }
    template <class IdT> T* get(IdT id) {
        if (!id || id.index >= values.size()) return nullptr;
        return alive[id.index] && generations[id.index] == id.generation ? &values[id.index]
                                                                         : nullptr;
    }
    template <class IdT> const T* get(IdT id) const { return const_cast<SlotMap*>(this)->get(id); }
    template <class IdT> IdT id_of(std::uint32_t i) const { return IdT{i, generations[i]}; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(values.size()); }
    void erase(std::uint32_t i) {
        alive[i] = 0;
        values[i] = T{};
        free.push_back(i);
    }
};

// Colliders of one shape, size and layer share a Bullet shape (Bullet allows it: shapes hold no
// pose). The shape's user index is the layer, for the filter of compound children.
class ShapeCache {
public:
    btCollisionShape* acquire(const ShapeDef& s, int layer) {
        Key k = key(s);
        k.layer = layer;
        Entry& e = m_entries[k];
        if (!e.shape) {
            e.shape = make(s);
            e.shape->setUserIndex(layer);
            m_keys[e.shape.get()] = k;
        }
        ++e.users;
        return e.shape.get();
    }
    void release(btCollisionShape* shape) {
        if (!shape) return;
        auto k = m_keys.find(shape);
        assert(k != m_keys.end());
        auto e = m_entries.find(k->second);
        if (--e->second.users > 0) return;
        m_entries.erase(e);
        m_keys.erase(k);
    }

private:
    struct Key {
        ShapeType type = ShapeType::box;
        std::array<std::uint32_t, 3> bits{}; // float bit patterns: box size, or radius and cylinder
        int direction = 1;
        int layer = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::size_t(k.type) * 31 + std::size_t(k.direction) +
                            std::size_t(std::uint32_t(k.layer)) * 131;
            for (std::uint32_t b : k.bits) h = h * 0x9E3779B97F4A7C15ull + b;
            return h;
        }
    };
    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        std::uint32_t users = 0;
    };
    // A float's bits, as std::bit_cast gives them (the web's standard library lacks it).
    static std::uint32_t bits_of(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    static float cylinder(const ShapeDef& s) { return std::max(s.height - 2 * s.radius, 0.0f); }
    static Key key(const ShapeDef& s) {
        Key k;
        k.type = s.type;
        switch (s.type) {
        case ShapeType::box:
            k.bits = {bits_of(s.size.x), bits_of(s.size.y), bits_of(s.size.z)};
            break;
        case ShapeType::sphere:
            k.bits = {bits_of(s.radius), 0, 0};
            break;
        case ShapeType::capsule:
            k.bits = {bits_of(s.radius), bits_of(cylinder(s)), 0};
            k.direction = s.direction == 0 || s.direction == 2 ? s.direction : 1;
            break;
        }
        return k;
    }
    static std::unique_ptr<btCollisionShape> make(const ShapeDef& s) {
        switch (s.type) {
        case ShapeType::box:
            return std::make_unique<btBoxShape>(to_bt(s.size) * 0.5f);
        case ShapeType::sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::capsule:
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder(s));
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder(s));
            return std::make_unique<btCapsuleShape>(s.radius, cylinder(s));
        }
        return nullptr;
    }

    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::unordered_map<const btCollisionShape*, Key> m_keys;
};

// Rigid bodies side by side in creation order. Bullet walks every body several times a step;
// spread over the heap among everything else, they cost it a cache miss each time.
class BodyPool {
public:
    struct Deleter {
        BodyPool* pool = nullptr;
        void operator()(btRigidBody* rb) const { pool->release(rb); }
    };
    using Ptr = std::unique_ptr<btRigidBody, Deleter>;

    Ptr make(const btRigidBody::btRigidBodyConstructionInfo& info) {
        return Ptr(new (take()) btRigidBody(info), Deleter{this});
    }

private:
    struct alignas(16) Cell {
        std::byte bytes[sizeof(btRigidBody)];
    };
    static constexpr std::size_t k_per_chunk = 256;
    void* take() {
        if (!m_free.empty()) {
            void* p = m_free.back();
            m_free.pop_back();
            return p;
        }
        if (m_used == k_per_chunk) {
            m_chunks.push_back(std::make_unique<Cell[]>(k_per_chunk));
            m_used = 0;
        }
        return &m_chunks.back()[m_used++];
    }
    void release(btRigidBody* rb) {
        rb->~btRigidBody();
        m_free.push_back(rb);
    }
    std::vector<std::unique_ptr<Cell[]>> m_chunks;
    std::vector<void*> m_free;
    std::size_t m_used = k_per_chunk;
};

// Open-addressing hash from a pair key to its record: the contact pass looks up every touching
// pair once a step, so this stays flat (no node per pair) and at most half full.
class PairIndex {
public:
    std::uint32_t size() const { return m_count; }
    void prefetch(std::uint64_t key) const {
        if (!m_table.empty()) __builtin_prefetch(&m_table[slot(key)]);
    }
    /// Record index + 1, or 0 when absent.
    std::uint32_t find(std::uint64_t key) const {
        if (m_table.empty()) return 0;
        for (std::size_t i = slot(key);; i = (i + 1) & mask()) {
            if (m_table[i].key == key) return m_table[i].pair + 1;
            if (m_table[i].key == 0) return 0;
        }
    }
    void insert(std::uint64_t key, std::uint32_t pair) {
        if (2 * (m_count + 1) > m_table.size()) grow();
        std::size_t i = slot(key);
        while (m_table[i].key != 0) i = (i + 1) & mask();
        m_table[i] = {key, pair};
        ++m_count;
    }
    void erase(std::uint64_t key) {
        if (m_table.empty()) return;
        std::size_t i = slot(key);
        while (m_table[i].key != key) {
            if (m_table[i].key == 0) return;
            i = (i + 1) & mask();
        }
        // Shift later entries of the probe run back so that no look-up stops at a hole.
        for (std::size_t j = (i + 1) & mask(); m_table[j].key != 0; j = (j + 1) & mask()) {
            std::size_t home = slot(m_table[j].key);
            bool in_place = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (in_place) continue;
            m_table[i] = m_table[j];
            i = j;
        }
        m_table[i] = {};
        --m_count;
    }

private:
    struct Entry {
        std::uint64_t key = 0; // 0: empty (serials start at 1)
        std::uint32_t pair = 0;
    };
    std::size_t mask() const { return m_table.size() - 1; }
    std::size_t slot(std::uint64_t k) const {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k) & mask();
    }
    void grow() {
        std::vector<Entry> old = std::move(m_table);
        m_table.assign(std::max<std::size_t>(64, old.size() * 2), Entry{});
        m_count = 0;
        for (const Entry& e : old)
            if (e.key != 0) insert(e.key, e.pair);
    }
    std::vector<Entry> m_table;
    std::uint32_t m_count = 0;
};

} // namespace

struct BodyRec {
    BodyPool::Ptr rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::uint32_t> solids;   // collider slots, in compound child order
    std::vector<std::uint32_t> triggers; // collider slots of triggers riding on the body
    BodyDef def;
    btTransform com = btTransform::getIdentity(); // centre-of-mass frame in the object frame
    btTransform last_good = btTransform::getIdentity();
    btVector3 force{0, 0, 0}, impulse{0, 0, 0}, torque{0, 0, 0}, torque_impulse{0, 0, 0},
        spin{0, 0, 0}, angular_acceleration{0, 0, 0};
    std::uint32_t layers = 0; // layer bits of its solids
    bool pending = false;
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

namespace {

// The world whose step or query runs on this thread: Bullet's filter of compound children is one
// function for the whole process.
thread_local const BulletWorld::Impl* t_filtering = nullptr;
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

} // namespace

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
    std::vector<std::uint32_t> pending;        // body slots with forces to apply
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

    btTransform object_pose(const BodyRec& b) const {
        return b.rb->getWorldTransform() * b.com.inverse();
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
    void apply_ccd(std::uint32_t slot) {
        BodyRec& b = bodies.values[slot];
        const bool on = b.def.continuous && !b.def.kinematic && !b.solids.empty();
        std::erase(continuous, slot);
        if (!on) {
            b.rb->setCcdMotionThreshold(0);
            b.rb->setCcdSweptSphereRadius(0);
            return;
        }
        btVector3 lo, hi;
        b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), 1e-3f);
        b.rb->setCcdMotionThreshold(0.5f * smallest);
        b.rb->setCcdSweptSphereRadius(0.45f * smallest);
        continuous.push_back(slot);
    }

    // Rebuilds the body's shape, centre of mass and mass properties from its colliders. The
    // object pose is kept.
    void rebuild_body(std::uint32_t slot) {
        BodyRec& b = bodies.values[slot];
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
            const ColliderRec& c0 = colliders.values[b.solids[0]];
            btTransform local0 =
                b.com.inverse() * pose(c0.def.shape.position, c0.def.shape.rotation);
            bool offset = local0.getOrigin().length2() > 1e-12f ||
                          std::fabs(std::fabs(local0.getRotation().w()) - 1) > 1e-7f;
            if (b.solids.size() == 1 && !offset) {
                shape = c0.shape;
            } else {
                b.compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
                for (std::uint32_t s : b.solids) {
                    const ColliderRec& c = colliders.values[s];
                    b.compound->addChildShape(b.com.inverse() *
                                                  pose(c.def.shape.position, c.def.shape.rotation),
                                              c.shape);
                }
                shape = b.compound.get();
            }
        }
        b.layers = 0;
        for (std::uint32_t s : b.solids) b.layers |= layer_bit(hot[s].layer);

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
            b.rb = body_pool.make(info);
            b.rb->setUserIndex(kind_body);
            b.rb->setUserIndex2(int(slot));
            b.rb->setUserPointer(b.def.user);
        } else {
            b.rb->setCollisionShape(shape);
            b.rb->setMassProps(mass, inertia);
        }
        b.rb->setUserIndex3(b.compound || b.solids.empty() ? -1 : int(b.solids[0]));
        btTransform t = obj * b.com;
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.rb->updateInertiaTensor();
        if (!b.solids.empty()) {
            const ColliderRec& c0 = colliders.values[b.solids[0]];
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
        apply_ccd(slot);
        int group = b.def.kinematic ? k_group_kinematic : k_group_dynamic;
        int mask = b.solids.empty() ? 0 : k_mask_all;
        if (b.solids.empty()) group = 0;
        world.addRigidBody(b.rb.get(), group, mask);
        b.in_world = true;
        b.last_good = t;
        for (std::uint32_t s : b.triggers) {
            ColliderRec& c = colliders.values[s];
            c.object->setIgnoreCollisionCheck(b.rb.get(), true);
        }
        if (old_com.getOrigin() != b.com.getOrigin()) rebuild_joints_of(slot);
    }

    void rebuild_joints_of(std::uint32_t body_slot) {
        for (std::uint32_t i = 0; i < joints.size(); ++i) {
            if (!joints.alive[i]) continue;
            JointRec& j = joints.values[i];
            if (j.def.body.index == body_slot || j.def.connected.index == body_slot) build_joint(j);
        }
    }

    void new_hot(std::uint32_t slot) {
        if (hot.size() < colliders.size()) {
            hot.resize(colliders.size());
            pair_heads.resize(colliders.size());
        }
        hot[slot] = ColliderHot{};
        hot[slot].serial = next_serial++;
        pair_heads[slot] = 0;
    }

    static ShapeDef mover_shape(const MoverDef& d) {
        ShapeDef s;
        s.type = ShapeType::capsule;
        s.radius = d.radius;
        s.height = d.height;
        s.direction = 1;
        return s;
    }

    void update_hot(std::uint32_t slot) {
        const ColliderRec& c = colliders.values[slot];
        ColliderHot& h = hot[slot];
        h.layer = c.def.layer;
        h.trigger = !c.is_mover && c.def.trigger;
        h.has_body = c.has_body();
        h.body = c.def.body ? c.def.body.index + 1 : 0;
    }

    void attach(std::uint32_t slot) {
        ColliderRec& c = colliders.values[slot];
        c.shape = shapes.acquire(c.def.shape, c.def.layer);
        BodyRec* b = bodies.get(c.def.body);
        if (!b) c.def.body = {};
        update_hot(slot);
        if (b && !c.def.trigger) {
            b->solids.push_back(slot);
            rebuild_body(c.def.body.index);
            return;
        }
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape);
        c.object->setUserIndex(kind_collider);
        c.object->setUserIndex2(int(slot));
        c.object->setUserIndex3(int(slot));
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
            if (b->triggers.empty()) trigger_bodies.push_back(c.def.body.index);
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

    // Wakes the bodies touching the collider: Bullet leaves a sleeping body be when what it
    // rests on moves or is rebuilt, and would drop their contacts for good.
    void wake_touching(std::uint32_t slot) {
        for (std::uint32_t p = pair_heads[slot]; p;) {
            const PairRec& r = pairs[p - 1];
            const int side = side_of(r, slot);
            BodyRec* other = bodies.get(colliders.values[side ? r.a.index : r.b.index].def.body);
            if (other && other->rb && !other->def.kinematic) other->rb->activate(true);
            p = r.next[side];
        }
    }

    void detach(std::uint32_t slot) {
        ColliderRec& c = colliders.values[slot];
        BodyRec* b = bodies.get(c.def.body);
        if (c.object) {
            wake_touching(slot);
            world.removeCollisionObject(c.object.get());
            c.object.reset();
            if (b) {
                std::erase(b->triggers, slot);
                if (b->triggers.empty()) std::erase(trigger_bodies, c.def.body.index);
            }
        } else if (b) {
            std::erase(b->solids, slot);
            rebuild_body(c.def.body.index); // before the shape goes: the body points to it
        }
        shapes.release(c.shape);
        c.shape = nullptr;
    }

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

    void end_pairs_of(std::uint32_t slot) {
        while (std::uint32_t head = pair_heads[slot]) {
            const std::uint32_t pi = head - 1;
            ContactEvent e = end_event(pairs[pi], pair_state[pi].trigger);
            e.a_removed = e.a.index == slot;
            e.b_removed = e.b.index == slot;
            ends.push_back(e);
            remove_pair(pi);
        }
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
        j.constraint->setOverrideNumSolverIterations(j.def.solver_iterations);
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
        bool carried;        // touches only if it touched before (its first point is apart)
        bool swap;           // the manifold's body 1 holds a
        bool trigger;
    };
    std::vector<Candidate> candidates;

    // Fills `c` for colliders `s0` (on object `o0`) and `s1`; false when their contacts are not
    // reported (same body, static or kinematic on both sides, a trigger without a body).
    bool classify(std::uint32_t s0, const btCollisionObject* o0, std::uint32_t s1,
                  const btCollisionObject* o1, Candidate& c) const;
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

namespace {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides || m->all_layers_meet) return collides;
    return m->layers_meet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool child_layers_meet(const btCollisionShape* a, const btCollisionShape* b) {
    const BulletWorld::Impl* m = t_filtering;
    return !m || m->all_layers_meet || m->layer_pair_meets(a->getUserIndex(), b->getUserIndex());
}

// A solid whose contacts count: on a body that the simulation moves.
bool dynamic(const btCollisionObject* o) {
    return o->getUserIndex() == kind_body && !o->isStaticOrKinematicObject();
}

} // namespace

bool BulletWorld::Impl::classify(std::uint32_t s0, const btCollisionObject* o0, std::uint32_t s1,
                                 const btCollisionObject* o1, Candidate& c) const {
    if (s0 == s1) return false;
    const ColliderHot& c0 = hot[s0];
    const ColliderHot& c1 = hot[s1];
    if (c0.body && c0.body == c1.body) return false;
    c.trigger = c0.trigger || c1.trigger;
    if (c.trigger ? !c0.has_body && !c1.has_body : !dynamic(o0) && !dynamic(o1)) return false;
    c.swap = c1.serial < c0.serial;
    c.a = c.swap ? s1 : s0;
    c.b = c.swap ? s0 : s1;
    c.key = (std::uint64_t(hot[c.a].serial) << 32) | hot[c.b].serial;
    c.found = 0;
    return true;
}

namespace {

// Whether two objects overlap where they stand now (not where the last step found them).
bool overlaps_now(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
    struct AnyPoint : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (p.getDistance() <= 0) hit = true;
            return 0;
        }
    } any;
    world.contactPairTest(a, b, any);
    return any.hit;
}

// Every trigger a sweep passes through, but those riding on the swept body.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const BulletWorld::Impl& m;
    const btCollisionObject* self;
    std::uint32_t body; // slot + 1
    std::vector<std::uint32_t> hits;
    TriggerSweep(const BulletWorld::Impl& impl, const btCollisionObject* s, std::uint32_t b)
        : m(impl), self(s), body(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || obj->hasContactResponse() || obj->getUserIndex() != kind_collider)
            return false;
        return m.hot[std::size_t(obj->getUserIndex2())].body != body && m.layers_meet(self, obj);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back(std::uint32_t(r.m_hitCollisionObject->getUserIndex2()));
        return m_closestHitFraction; // on: every one counts
    }
};

} // namespace

void BulletWorld::Impl::sweep_continuous() {
    crossings.clear();
    for (std::uint32_t slot : continuous) {
        BodyRec& b = bodies.values[slot];
        if (!b.ccd_awake || b.solids.empty()) continue;
        const btVector3 from = b.ccd_from.getOrigin();
        const btVector3 to = b.rb->getWorldTransform().getOrigin();
        const float threshold = b.rb->getCcdMotionThreshold();
        if ((to - from).length2() <= threshold * threshold) continue;
        btSphereShape sphere(b.rb->getCcdSweptSphereRadius());
        TriggerSweep sweep(*this, b.rb.get(), slot + 1);
        const btQuaternion upright = btQuaternion::getIdentity();
        world.convexSweepTest(&sphere, btTransform(upright, from), btTransform(upright, to), sweep);
        for (std::uint32_t t : sweep.hits) crossings.emplace_back(t, b.solids[0]);
    }
}

std::uint32_t BulletWorld::Impl::touch(Candidate& c, std::vector<ContactEvent>& ends) {
    const bool trigger = c.trigger;
    // Looked up ahead, unless absent then: an earlier candidate may have added it since.
    if (!c.found) c.found = pair_index.find(c.key);
    if (c.carried && !c.found) return k_no_event; // apart, and not touching before
    ContactPhase phase = ContactPhase::begin;
    std::uint32_t pi;
    if (c.found) {
        pi = c.found - 1;
        PairState& st = pair_state[pi];
        if (st.stamp == stamp) return st.trigger ? k_no_event : st.event; // seen already
        if (st.trigger == trigger) {
            phase = ContactPhase::stay;
        } else {
            ends.push_back(end_event(pairs[pi], st.trigger)); // it became or stopped being one
            st.trigger = trigger;
        }
    } else {
        pi = add_pair(c.key, c.a, c.b, trigger);
    }
    PairState& st = pair_state[pi];
    st.stamp = stamp;
    st.event = k_no_event;
    ++seen;
    touching_next.push_back(pi);
    if (phase == ContactPhase::stay &&
        ((trigger && !def.trigger_stays) || (!hot[c.a].stays && !hot[c.b].stays)))
        return k_no_event;
    const PairRec& p = pairs[pi];
    ContactEvent e;
    e.phase = phase;
    e.trigger = trigger;
    e.a = p.a;
    e.b = p.b;
    e.user_a = colliders.values[c.a].def.user;
    e.user_b = colliders.values[c.b].def.user;
    st.event = static_cast<std::uint32_t>(fresh.size());
    fresh.push_back(e);
    return trigger ? k_no_event : st.event;
}

void BulletWorld::Impl::add_point(std::uint32_t event, const btManifoldPoint& p, bool swap,
                                  std::vector<ContactPoint>& points) {
    // Normal from body1 towards body0, turned to point from b towards a.
    ContactPoint cp;
    cp.point = from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    cp.normal = from_bt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
    cp.separation = p.getDistance();
    ContactEvent& e = fresh[event];
    if (e.point_count > 0 && event != last_event) {
        late_points.push_back({event, cp});
        return;
    }
    if (e.point_count == 0) e.first_point = static_cast<std::uint32_t>(points.size());
    points.push_back(cp);
    ++e.point_count;
    last_event = event;
}

void BulletWorld::Impl::collect_contacts(std::vector<ContactEvent>& events,
                                         std::vector<ContactPoint>& points) {
    ++stamp;
    seen = 0;
    fresh.clear();
    touching_next.clear();
    late_points.clear();
    last_event = k_no_event;
    const float tolerance = def.contact_tolerance;
    const int n = dispatcher.getNumManifolds();
    // First the touching pairs, in manifold order; then their look-ups, each fetched ahead:
    // the index is larger than the caches that Bullet's step has just gone through.
    candidates.clear();
    for (int mi = 0; mi < n; ++mi) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(mi);
        const int count = man->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const int f0 = o0->getUserIndex3(), f1 = o1->getUserIndex3();
        Candidate c;
        c.manifold = mi;
        // A pair touches when its first point penetrates, or while it touched the step before
        // and still has points: a resting contact whose points drift just apart and back
        // stays one touch.
        if (f0 >= 0 && f1 >= 0) {
            // One collider on each side: a single pair for the whole manifold.
            if (!classify(std::uint32_t(f0), o0, std::uint32_t(f1), o1, c)) continue;
            c.first = 0;
            c.compound = false;
            c.carried = man->getContactPoint(0).getDistance() > tolerance;
            candidates.push_back(c);
            continue;
        }
        const std::size_t from = candidates.size();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            int s0 = resolve(o0, p.m_index0);
            int s1 = resolve(o1, p.m_index1);
            if (s0 < 0 || s1 < 0 || !classify(std::uint32_t(s0), o0, std::uint32_t(s1), o1, c))
                continue;
            if (std::any_of(candidates.begin() + std::ptrdiff_t(from), candidates.end(),
                            [&](const Candidate& x) { return x.key == c.key; }))
                continue; // its points are gathered from its first
            c.first = k;
            c.compound = true;
            c.carried = p.getDistance() > tolerance;
            candidates.push_back(c);
        }
    }
    constexpr std::size_t k_far = 48, k_near = 16;
    const std::size_t nc = candidates.size();
    for (std::size_t i = 0; i < nc && i < k_far; ++i) pair_index.prefetch(candidates[i].key);
    for (std::size_t i = 0; i < nc; ++i) {
        if (i + k_far < nc) pair_index.prefetch(candidates[i + k_far].key);
        if (i + k_near < nc) {
            Candidate& ahead = candidates[i + k_near];
            ahead.found = pair_index.find(ahead.key);
            if (ahead.found) __builtin_prefetch(&pair_state[ahead.found - 1]);
        }
        Candidate& c = candidates[i];
        const std::uint32_t e = touch(c, events);
        if (e == k_no_event) continue;
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(c.manifold);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const std::uint32_t s0 = c.swap ? c.b : c.a, s1 = c.swap ? c.a : c.b;
        auto ours = [&](const btManifoldPoint& p) {
            return !c.compound ||
                   (resolve(o0, p.m_index0) == int(s0) && resolve(o1, p.m_index1) == int(s1));
        };
        // The penetrating points; a carried pair with none gives all it has.
        bool any = false;
        for (int k = c.first; k < man->getNumContacts(); ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            if (p.getDistance() > tolerance || !ours(p)) continue;
            add_point(e, p, c.swap, points);
            any = true;
        }
        if (any) continue;
        for (int k = c.first; k < man->getNumContacts(); ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            if (ours(p)) add_point(e, p, c.swap, points);
        }
    }

    // Triggers a continuous body went through between two steps: an enter and an exit, unless
    // the pair touches now or did before (the diff has those).
    std::vector<ContactEvent> crossed;
    for (auto [t, s] : crossings) {
        Candidate c;
        const btCollisionObject* to = colliders.values[t].object.get();
        const BodyRec& b = bodies.values[hot[s].body - 1];
        if (!to || !classify(t, to, s, b.rb.get(), c) || pair_index.find(c.key)) continue;
        // Ending the step inside the trigger is no crossing: the overlap found at the start of
        // the next step is that entry, and reporting it here too would enter twice.
        if (overlaps_now(world, b.rb.get(), const_cast<btCollisionObject*>(to))) continue;
        if (std::any_of(crossed.begin(), crossed.end(), [&](const ContactEvent& e) {
                return e.a.index == c.a && e.b.index == c.b;
            }))
            continue;
        ContactEvent e;
        e.phase = ContactPhase::begin;
        e.trigger = true;
        e.a = collider_id(c.a);
        e.b = collider_id(c.b);
        e.user_a = colliders.values[c.a].def.user;
        e.user_b = colliders.values[c.b].def.user;
        crossed.push_back(e);
        e.phase = ContactPhase::end;
        crossed.push_back(e);
    }

    // Pairs that touched before and not now end; when all were seen again, none did.
    if (seen < pair_index.size()) {
        for (std::uint32_t pi : touching) {
            // Skipped: freed since (a removed collider's), or seen again.
            if (pairs[pi].key == 0 || pair_state[pi].stamp == stamp) continue;
            events.push_back(end_event(pairs[pi], pair_state[pi].trigger));
            remove_pair(pi);
        }
    }
    touching.swap(touching_next);

    // A pair's points from several places (a compound child's among another's): regroup.
    if (!late_points.empty()) {
        std::vector<LatePoint> all;
        all.reserve(points.size() + late_points.size());
        for (std::uint32_t i = 0; i < fresh.size(); ++i)
            for (std::uint32_t k = 0; k < fresh[i].point_count; ++k)
                all.push_back({i, points[fresh[i].first_point + k]});
        all.insert(all.end(), late_points.begin(), late_points.end());
        std::stable_sort(all.begin(), all.end(),
                         [](const LatePoint& x, const LatePoint& y) { return x.event < y.event; });
        points.clear();
        for (ContactEvent& e : fresh) e.point_count = 0;
        for (const LatePoint& lp : all) {
            ContactEvent& e = fresh[lp.event];
            if (e.point_count == 0) e.first_point = static_cast<std::uint32_t>(points.size());
            points.push_back(lp.point);
            ++e.point_count;
        }
    }
    events.insert(events.end(), fresh.begin(), fresh.end());
    events.insert(events.end(), crossed.begin(), crossed.end());
}

// Bullet's world (its pools are megabytes, written through) is made when first needed: a
// scene without 3D physics never pays for it.
BulletWorld::BulletWorld(const WorldDef& def) : def_(def) {}

BulletWorld::~BulletWorld() = default;

BulletWorld::Impl& BulletWorld::im() const {
    if (!impl_) {
        impl_ = std::make_unique<Impl>();
        impl_->def = def_;
        impl_->gravity = to_bt(def_.gravity);
        impl_->world.setGravity(impl_->gravity);
    }
    return *impl_;
}

void BulletWorld::set_gravity(Vec3 g) {
    if (!finite(g)) return;
    if (!impl_) {
        def_.gravity = g;
        return;
    }
    impl_->gravity = to_bt(g);
    impl_->gravity_dirty = true;
}

Vec3 BulletWorld::gravity() const { return impl_ ? from_bt(impl_->gravity) : def_.gravity; }

btDiscreteDynamicsWorld* BulletWorld::native() { return &im().world; }

void BulletWorld::step(float dt) {
    if (!impl_) return; // nothing was ever put in the world
    Impl& m = *impl_;
    if (m.gravity_dirty) {
        m.world.setGravity(m.gravity);
        // Sleeping bodies wake to feel the new gravity.
        for (std::uint32_t i = 0; i < m.bodies.size(); ++i) {
            if (!m.bodies.alive[i]) continue;
            BodyRec& b = m.bodies.values[i];
            m.apply_gravity(b);
            if (!b.def.kinematic && b.def.use_gravity) b.rb->activate(true);
        }
        m.gravity_dirty = false;
    }
    refused_.clear();
    for (std::uint32_t slot : m.pending) {
        if (!m.bodies.alive[slot]) continue;
        if (!m.apply_pending(m.bodies.values[slot], dt)) refused_.push_back(m.body_id(slot));
    }
    m.pending.clear();
    m.sweep_kinematic();
    m.sync_all_triggers();
    for (std::uint32_t slot : m.continuous) {
        BodyRec& b = m.bodies.values[slot];
        b.ccd_awake = b.rb->isActive();
        b.ccd_from = b.rb->getWorldTransform();
    }
    if (dt > 0) {
        Filtering filtering(&m);
        m.world.stepSimulation(dt, 0, dt);
    }

    // A body that left the finite numbers goes back to where it was, at rest, before its
    // contacts are read, so that no other body sees it.
    moved_.clear();
    btAlignedObjectArray<btRigidBody*>& moving = m.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* rb = moving[i];
        if (!rb->isActive()) continue;
        const std::uint32_t slot = std::uint32_t(rb->getUserIndex2());
        BodyRec& b = m.bodies.values[slot];
        if (finite(rb->getWorldTransform()) && finite(rb->getLinearVelocity()) &&
            finite(rb->getAngularVelocity())) {
            b.last_good = rb->getWorldTransform();
            if (!rb->isKinematicObject()) moved_.push_back(m.body_id(slot));
            continue;
        }
        refused_.push_back(m.body_id(slot));
        rb->setWorldTransform(b.last_good);
        rb->setInterpolationWorldTransform(b.last_good);
        rb->setLinearVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->clearForces();
        m.world.updateSingleAabb(rb);
        if (!rb->isKinematicObject()) moved_.push_back(m.body_id(slot));
    }
    m.sync_all_triggers();
    m.sweep_continuous();

    events_.clear();
    points_.clear();
    events_.insert(events_.end(), m.ends.begin(), m.ends.end());
    m.ends.clear();
    m.collect_contacts(events_, points_);
}

// Bodies ---------------------------------------------------------------------------------

BodyId BulletWorld::create_body(const BodyDef& def) {
    BodyRec rec;
    rec.def = def;
    BodyId id = im().bodies.insert<BodyId>(std::move(rec));
    im().rebuild_body(id.index);
    return id;
}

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

bool BulletWorld::valid(BodyId id) const { return im().bodies.get(id) != nullptr; }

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
    if (old.continuous != def.continuous) m.apply_ccd(id.index);
    if (old.use_gravity != def.use_gravity) {
        m.apply_gravity(*b);
        if (!def.kinematic) b->rb->activate(true);
    }
}

void BulletWorld::set_body_pose(BodyId id, Vec3 position, Quat rotation) {
    Impl& m = im();
    BodyRec* b = m.bodies.get(id);
    if (!b || !finite(position) || !finite(rotation)) return;
    btTransform t = pose(position, rotation) * b->com;
    b->rb->setWorldTransform(t);
    if (b->def.kinematic) {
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
    if (w.sqr_length() > 0) b->rb->activate(true);
}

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
        break;
    case ForceMode::velocity_change:
        b->impulse += v * mass;
        break;
    }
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
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::wake(BodyId id) {
    BodyRec* b = im().bodies.get(id);
    if (b && !b->def.kinematic) b->rb->activate(true);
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
    return impl_ ? impl_->bodies.size() - impl_->bodies.free.size() : 0;
}

// Colliders ------------------------------------------------------------------------------

ColliderId BulletWorld::create_collider(const ColliderDef& def) {
    Impl& m = im();
    ColliderRec rec;
    rec.def = def;
    ColliderId id = m.colliders.insert<ColliderId>(std::move(rec));
    m.new_hot(id.index);
    m.attach(id.index);
    return id;
}

void BulletWorld::destroy_collider(ColliderId id) {
    Impl& m = im();
    if (!m.colliders.get(id)) return;
    m.end_pairs_of(id.index);
    m.detach(id.index);
    m.colliders.erase(id.index);
    m.hot[id.index] = ColliderHot{};
}

std::vector<ContactEvent> BulletWorld::take_pending_ends(ColliderId id) {
    std::vector<ContactEvent> out;
    auto& ends = im().ends;
    for (const ContactEvent& e : ends)
        if (e.a == id || e.b == id) out.push_back(e);
    std::erase_if(ends, [&](const ContactEvent& e) { return e.a == id || e.b == id; });
    return out;
}

bool BulletWorld::valid(ColliderId id) const { return im().colliders.get(id) != nullptr; }

void BulletWorld::set_collider(ColliderId id, const ColliderDef& def) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || c->is_mover) return;
    m.detach(id.index);
    c->def = def;
    m.attach(id.index);
}

void BulletWorld::set_static_pose(ColliderId id, Vec3 position, Quat rotation) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || c->def.body || c->is_mover || !c->object) return;
    if (!finite(position) || !finite(rotation)) return;
    c->def.shape.position = position;
    c->def.shape.rotation = rotation;
    c->object->setWorldTransform(pose(position, rotation));
    m.world.updateSingleAabb(c->object.get());
    m.wake_touching(id.index);
}

BodyId BulletWorld::collider_body(ColliderId id) const {
    const ColliderRec* c = im().colliders.get(id);
    return c ? c->def.body : BodyId{};
}

void* BulletWorld::collider_user(ColliderId id) const {
    const ColliderRec* c = im().colliders.get(id);
    return c ? c->def.user : nullptr;
}

void BulletWorld::set_stay_reports(ColliderId id, bool on) {
    if (im().colliders.get(id)) im().hot[id.index].stays = on;
}

bool BulletWorld::stay_reports(ColliderId id) const {
    return im().colliders.get(id) && im().hot[id.index].stays;
}

void BulletWorld::set_stay_reports(BodyId id, bool on) {
    const BodyRec* b = im().bodies.get(id);
    if (!b) return;
    for (std::uint32_t s : b->solids) im().hot[s].stays = on;
    for (std::uint32_t s : b->triggers) im().hot[s].stays = on;
}

void BulletWorld::set_layers_collide(int a, int b, bool collide) {
    if (!impl_ && collide) return; // a new world has every pair of layers meet
    Impl& m = im();
    const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
    if (!ba || !bb || layers_collide(a, b) == collide) return;
    if (collide) {
        m.layer_rows[a] |= bb;
        m.layer_rows[b] |= ba;
    } else {
        m.layer_rows[a] &= ~bb;
        m.layer_rows[b] &= ~ba;
    }
    m.all_layers_meet = std::all_of(m.layer_rows.begin(), m.layer_rows.end(),
                                    [](std::uint32_t row) { return row == ~0u; });
    // Pairs are only sought when proxies appear or move: renew those on the two layers, and
    // wake the bodies, whose pairs with the renewed statics would otherwise stay lost.
    btCollisionObjectArray& objects = m.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (m.object_layers(o) & (ba | bb)) m.world.refreshBroadphaseProxy(o);
    }
    btAlignedObjectArray<btRigidBody*>& moving = m.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        if (!moving[i]->isKinematicObject()) moving[i]->activate(true);
}

bool BulletWorld::layers_collide(int a, int b) const {
    const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
    return !ba || !bb || !impl_ || (impl_->layer_rows[a] & bb) != 0;
}

// Character movers -----------------------------------------------------------------------

ColliderId BulletWorld::create_mover(const MoverDef& def) {
    Impl& m = im();
    ColliderRec rec;
    rec.is_mover = true;
    ColliderId id = m.colliders.insert<ColliderId>(std::move(rec));
    m.new_hot(id.index);
    ColliderRec& c = *m.colliders.get(id);
    c.mover = def;
    c.def.layer = def.layer;
    c.def.user = def.user;
    c.def.shape = Impl::mover_shape(def);
    m.update_hot(id.index);
    c.shape = m.shapes.acquire(c.def.shape, c.def.layer);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape);
    c.object->setUserIndex(kind_collider);
    c.object->setUserIndex2(int(id.index));
    c.object->setUserIndex3(int(id.index));
    c.object->setUserPointer(def.user);
    c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.object->setWorldTransform(m.mover_transform(c, def.position));
    m.world.addCollisionObject(c.object.get(), k_group_kinematic, k_mask_all);
    return id;
}

void BulletWorld::set_mover(ColliderId id, const MoverDef& def) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover) return;
    const bool relayer = def.layer != c->def.layer;
    c->mover = def;
    c->def.layer = def.layer;
    c->def.user = def.user;
    btCollisionShape* old = c->shape;
    c->def.shape = Impl::mover_shape(def);
    c->shape = m.shapes.acquire(c->def.shape, c->def.layer);
    m.shapes.release(old);
    m.update_hot(id.index);
    c->object->setCollisionShape(c->shape);
    c->object->setWorldTransform(m.mover_transform(*c, def.position));
    if (relayer)
        m.world.refreshBroadphaseProxy(c->object.get()); // its pairs pass the layer filter anew
    else
        m.world.updateSingleAabb(c->object.get());
}

namespace {

// Sweep result that skips the mover itself, triggers, and surfaces it is moving away from.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const BulletWorld::Impl& m;
    const btCollisionObject* self;
    btVector3 dir;
    SweepCallback(const BulletWorld::Impl& impl, const btCollisionObject* s, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), m(impl), self(s), dir((to - from).normalized()) {
        m_collisionFilterGroup = k_group_kinematic;
        m_collisionFilterMask = k_mask_all;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || !obj->hasContactResponse() || !m.layers_meet(self, obj)) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = m.resolve(r.m_hitCollisionObject, child);
        if (slot >= 0 && !m.layer_pair_meets(m.hot[std::size_t(self->getUserIndex2())].layer,
                                             m.hot[std::size_t(slot)].layer))
            return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
};

// Collects how far the mover overlaps solid objects, to push it out.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const BulletWorld::Impl& m;
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    OverlapCallback(const BulletWorld::Impl& impl, const btCollisionObject* s) : m(impl), self(s) {
        m_collisionFilterGroup = k_group_kinematic;
        m_collisionFilterMask = k_mask_all;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || !obj->hasContactResponse() || !m.layers_meet(self, obj)) return false;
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
    Impl& m = im();
    MoveResult result;
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover) return result;
    btCollisionObject* obj = c->object.get();
    const MoverDef& md = c->mover;
    const btConvexShape* shape = static_cast<btConvexShape*>(c->shape);
    const float skin = std::max(md.skin, 1e-4f);
    const float walkable = std::cos(clamp(md.slope_limit, 0.0f, 90.0f) * k_deg2rad);

    Filtering filtering(&m);
    btVector3 pos = obj->getWorldTransform().getOrigin();
    // Out of anything that moved into it first, or the sweeps would start inside.
    for (int pass = 0; pass < 2; ++pass) {
        OverlapCallback overlap(m, obj);
        m.world.contactTest(obj, overlap);
        if (overlap.push.length2() < 1e-10f) break;
        pos += overlap.push * 1.01f;
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    }

    // How far the capsule gets along `delta` from `at` before it meets something (keeping the
    // skin), and the normal of what it met (zero when nothing).
    auto sweep_along = [&](const btVector3& at, const btVector3& delta, btVector3& r_normal) {
        const float len = delta.length();
        r_normal.setZero();
        if (len < 1e-6f) return 0.0f;
        const btVector3 dir = delta / len;
        btTransform from(btQuaternion::getIdentity(), at);
        btTransform to(btQuaternion::getIdentity(), at + dir * (len + skin));
        SweepCallback sweep(m, obj, from.getOrigin(), to.getOrigin());
        m.world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) return len;
        r_normal = sweep.m_hitNormalWorld.normalized();
        return std::min(std::max(sweep.m_closestHitFraction * (len + skin) - skin, 0.0f), len);
    };
    // Up by the step height, on along the ground, and down onto walkable ground: the landing
    // point, when the ledge in the way is low enough to step onto.
    auto step_up = [&](const btVector3& at, const btVector3& flat) -> std::optional<btVector3> {
        btVector3 n;
        const float rise = sweep_along(at, btVector3(0, md.step_height, 0), n);
        const btVector3 raised = at + btVector3(0, rise, 0);
        const float ahead = sweep_along(raised, flat, n);
        if (ahead < 1e-4f) return std::nullopt;
        const btVector3 over = raised + flat.normalized() * ahead;
        const float drop = sweep_along(over, btVector3(0, -(rise + skin), 0), n);
        if (n.isZero() || n.y() < walkable || drop >= rise) return std::nullopt;
        return over - btVector3(0, drop, 0);
    };

    btVector3 remaining = finite(displacement) ? to_bt(displacement) : btVector3(0, 0, 0);
    const btVector3 wanted = remaining;
    for (int iter = 0; iter < 5; ++iter) {
        float len = remaining.length();
        if (len < 1e-6f) break;
        btVector3 dir = remaining / len;
        btVector3 n;
        const float travel = sweep_along(pos, remaining, n);
        pos += dir * travel;
        if (n.isZero()) break;
        btVector3 left = remaining - dir * travel;
        const btVector3 along(left.x(), 0, left.z());
        if (n.y() < walkable && n.y() > -0.5f && md.step_height > 0 &&
            (c->grounded || result.below) && along.length2() > 1e-10f) {
            if (std::optional<btVector3> landed = step_up(pos, along)) {
                pos = *landed;
                result.below = true;
                break;
            }
        }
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
    c->grounded = result.below;
    result.position = from_bt(pos) - md.centre;
    return result;
}

void BulletWorld::set_mover_position(ColliderId id, Vec3 position) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover || !finite(position)) return;
    c->mover.position = position;
    c->object->setWorldTransform(m.mover_transform(*c, position));
    m.world.updateSingleAabb(c->object.get());
}

Vec3 BulletWorld::mover_position(ColliderId id) const {
    const ColliderRec* c = im().colliders.get(id);
    if (!c || !c->is_mover) return {};
    return from_bt(c->object->getWorldTransform().getOrigin()) - c->mover.centre;
}

// Joints ---------------------------------------------------------------------------------

JointId BulletWorld::create_joint(const JointDef& def) {
    JointRec rec;
    rec.def = def;
    JointId id = im().joints.insert<JointId>(std::move(rec));
    im().build_joint(*im().joints.get(id));
    return id;
}

void BulletWorld::destroy_joint(JointId id) {
    JointRec* j = im().joints.get(id);
    if (!j) return;
    im().remove_joint_constraint(*j);
    im().joints.erase(id.index);
}

bool BulletWorld::valid(JointId id) const { return im().joints.get(id) != nullptr; }

void BulletWorld::set_joint(JointId id, const JointDef& def) {
    JointRec* j = im().joints.get(id);
    if (!j) return;
    j->def = def;
    im().build_joint(*j);
}

void BulletWorld::set_joint_iterations(JointId id, int iterations) {
    JointRec* j = impl_->joints.get(id);
    if (!j) return;
    j->def.solver_iterations = iterations;
    if (j->constraint) j->constraint->setOverrideNumSolverIterations(iterations);
}

bool BulletWorld::joint_active(JointId id) const {
    const JointRec* j = im().joints.get(id);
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
    if (!impl_) return std::nullopt; // nothing was ever put in the world
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero()) return std::nullopt;
    // An endless ray stops where the world's objects end: a far end point would cost float
    // precision along the whole ray.
    btVector3 lo, hi;
    im().broadphase.getBroadphaseAabb(lo, hi);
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
    RayCallback cb(im(), mask, hit_triggers, o, to);
    im().world.rayTest(o, to, cb);
    if (cb.slot < 0) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = from_bt(cb.normal).normalized();
    hit.collider = im().collider_id(std::uint32_t(cb.slot));
    const ColliderRec& c = im().colliders.values[cb.slot];
    hit.body = c.def.body;
    hit.collider_user = c.def.user;
    hit.body_user = body_user(c.def.body);
    return hit;
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    int s = m.resolve(r.m_collisionObject, child);
    if (s < 0) return m_closestHitFraction;
    const ColliderRec& c = m.colliders.values[s];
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

// Kinematic sweeps -------------------------------------------------------------------------

namespace {

// First thing a kinematic body's shape meets on its way whose contact the step would report:
// a dynamic body or a trigger (anything, for a trigger). What it already touches at the start
// is passed through, so the body goes on once it has met something.
struct KinematicSweep : btCollisionWorld::ClosestConvexResultCallback {
    const BulletWorld::Impl& m;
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
        return trigger || !o->hasContactResponse() ||
               (o->getUserIndex() == kind_body && !o->isStaticOrKinematicObject());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool in_world) override {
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

void BulletWorld::Impl::sweep_kinematic() {
    std::size_t keep = 0;
    for (std::uint32_t slot : chasing) {
        if (!bodies.alive[slot]) continue;
        BodyRec& b = bodies.values[slot];
        if (!b.chasing || !b.def.kinematic || !b.rb) {
            b.chasing = false;
            continue;
        }
        btRigidBody& rb = *b.rb;
        const btTransform from = rb.getInterpolationWorldTransform() * b.com.inverse();
        const btTransform& to = b.goal;
        const btScalar turn = from.getRotation().angleShortestPath(to.getRotation());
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
                const btScalar move = (sz.getOrigin() - sa.getOrigin()).length() +
                                      sa.getRotation().angleShortestPath(sz.getRotation()) * radius;
                if (move <= k_safe_move * thin) return;
                KinematicSweep hit(*this, trigger ? c.object.get() : &rb, &rb, trigger);
                hit.m_collisionFilterGroup = k_group_kinematic;
                hit.m_collisionFilterMask = k_mask_all;
                world.convexSweepTest(static_cast<const btConvexShape*>(c.shape), sa, sz, hit);
                const btScalar at = (piece + hit.m_closestHitFraction) / pieces;
                if (hit.hasHit() && at < first) {
                    first = at;
                    reach = std::max(move * pieces, k_sweep_depth);
                }
            };
            for (std::uint32_t s : b.solids) sweep(s, false);
            for (std::uint32_t s : b.triggers) sweep(s, true);
        }
        if (first < 1) {
            const btScalar past = std::min<btScalar>(1, first + k_sweep_depth / reach);
            rb.setWorldTransform(between(from, to, past) * b.com);
            world.updateSingleAabb(&rb);
            if (past < 1) {
                chasing[keep++] = slot; // the rest of the way in the next step
                continue;
            }
        } else if (!(rb.getWorldTransform() == b.goal * b.com)) {
            rb.setWorldTransform(b.goal * b.com);
            world.updateSingleAabb(&rb);
        }
        b.chasing = false;
    }
    chasing.resize(keep);
}

} // namespace engine::physics3d
