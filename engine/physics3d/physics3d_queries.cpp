// SPDX-License-Identifier: MIT
// Queries: ray casts, their hits given as components and objects.
#include "engine/physics3d/physics3d_detail.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

// Casts a ray in the physics world and turns the user pointers of the hit back into the engine's
// collider, body and object; the overload for a Ray unpacks it and forwards.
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
    // The object is reached through the collider, so a hit without a collider pointer has a null
    // object too.
    out.object = out.collider ? &out.collider->object() : nullptr;
    return out;
}

std::optional<engine::RayHit> Physics3D::ray_cast(const Ray& ray, float max_distance,
                                                  std::uint32_t mask, bool hit_triggers) {
    return ray_cast(ray.origin, ray.direction, max_distance, mask, hit_triggers);
}

} // namespace engine
