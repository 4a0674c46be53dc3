// SPDX-License-Identifier: MIT
// Building blocks the Bullet backend's files share: conversions between our math and Bullet's,
// the broadphase groups and object kinds, the slot map behind every handle, the pool the rigid
// bodies live in and the flat pair index of the contact pass. Internal to engine/physics3d.
#pragma once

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
#include <limits>
#include <unordered_map>
#include <utility>

namespace engine::physics3d {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform pose(Vec3 p, Quat q) { return btTransform(to_bt(q.normalized()), to_bt(p)); }
// Where Bullet keeps an object's activation state and user index, for fetching them ahead
// (they lie a few cache lines past its pose).
struct ObjectFields : btCollisionObject {
    static constexpr auto activation = &ObjectFields::m_activationState1;
    static constexpr auto user_index2 = &ObjectFields::m_userIndex2;
};

inline bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool finite(const btTransform& t) {
    return finite(t.getOrigin()) && finite(t.getBasis()[0]) && finite(t.getBasis()[1]) &&
           finite(t.getBasis()[2]);
}

// Broadphase groups: statics never pair with statics, everything else pairs with all.
constexpr int k_group_static = 1 << 6;
constexpr int k_group_dynamic = 1 << 7;
constexpr int k_group_kinematic = 1 << 8;
constexpr int k_mask_all = -1;
// Above the groups, an object's proxy carries a hint for the layer filter: its one layer + 1
// when that layer does not meet itself, so two such objects of one layer are refused from
// their proxies alone. No mask but k_mask_all has these bits: the group tests are unchanged.
constexpr int k_hint_shift = 16;
constexpr int k_hint_bits = 0x3f << k_hint_shift;

// What a Bullet collision object stands for (its user index); the slot is user index 2, and
// user index 3 is the one collider all its contacts belong to, or -1 when that depends on the
// compound child.
enum ObjectKind : int { kind_none = 0, kind_body = 1, kind_collider = 2 };

// Velocity changes beyond this in one step are refused: they would overflow the solver and
// spread to whatever the body touches.
constexpr float k_max_velocity_change = 1e6f;

constexpr std::uint32_t k_no_event = std::numeric_limits<std::uint32_t>::max();

inline std::uint32_t layer_bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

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

} // namespace engine::physics3d
