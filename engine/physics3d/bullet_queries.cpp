// SPDX-License-Identifier: MIT
// Queries: ray casts against colliders by layer mask, triggers optional.
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

// Ray casts ------------------------------------------------------------------------------

namespace {

// Keeps the nearest accepted hit of one ray. Bullet asks needsCollision per object and then
// reports hits to addSingleResult, which settles the layer and facing per collider; ray_cast reads
// slot, normal and the closest fraction afterwards. A slot of -1 means nothing was accepted.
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
    // Does not call the base test, so broadphase groups play no part. The layer mask has to wait
    // for the hit, because one compound may hold colliders of several layers.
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
    // An infinite max_distance is allowed; it is cut to the extent of the world below.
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
    // No point of the box is farther than its farthest corner. With that corner 50 away, a
    // max_distance of 10000 becomes 51, the extra 1 keeping the end point beyond the last object.
    float length = std::min(max_distance, reach + 1.0f);
    if (!std::isfinite(length)) return std::nullopt;
    btVector3 to = o + to_bt(dir) * length;
    RayCallback cb(im(), mask, hit_triggers, o, to);
    im().world.rayTest(o, to, cb);
    if (cb.slot < 0) return std::nullopt;
    RayHit hit;
    // The direction has unit length, so the fraction scales straight to distance: 0.25 of a length
    // of 51 is 12.75.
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

// Rejected hits return the unchanged closest fraction, so the ray carries on to colliders behind
// them.
btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    int s = m.resolve(r.m_collisionObject, child);
    if (s < 0) return m_closestHitFraction;
    const ColliderRec& c = m.colliders.values[s];
    // The range test comes first because shifting by a negative amount or by 32 and more is
    // undefined. A mask of 5 accepts layers 0 and 2.
    if (c.def.layer < 0 || c.def.layer > 31 || !(mask & (1u << c.def.layer)))
        return m_closestHitFraction;
    btVector3 n = normal_in_world
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A ray that starts inside a shape leaves it through a face turned away from the ray.
    if (n.dot(to - from) > 0) return m_closestHitFraction;
    // Of two hits at the same fraction the first stays. The slot test lets a first hit at exactly
    // the ray's end through, where the fraction equals the starting value of 1.
    if (r.m_hitFraction >= m_closestHitFraction && slot >= 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = n;
    slot = s;
    return r.m_hitFraction;
}

} // namespace engine::physics3d
