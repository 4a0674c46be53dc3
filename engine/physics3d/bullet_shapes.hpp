// SPDX-License-Identifier: MIT
// The Bullet shapes behind colliders: one shared shape for every collider of the same type,
// size and layer. Internal to engine/physics3d.
#pragma once

#include "engine/physics3d/bullet_parts.hpp"

#include <cstring>

namespace engine::physics3d {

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
    static float cylinder(const ShapeDef& s) { return std::max(s.height - 2 * s.radius, 0.0f); }
    // A float's bits, as std::bit_cast gives them (the web's standard library lacks it).
    static std::uint32_t bits_of(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    static Key key(const ShapeDef& s) {
        Key k;
        k.type = s.type;
        switch (s.type) {
        case ShapeType::box:
            k.bits = {bits_of(s.size.x),
                      bits_of(s.size.y),
                      bits_of(s.size.z)};
            break;
        case ShapeType::sphere:
            k.bits = {bits_of(s.radius), 0, 0};
            break;
        case ShapeType::capsule:
            k.bits = {bits_of(s.radius),
                      bits_of(cylinder(s)), 0};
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

} // namespace engine::physics3d
