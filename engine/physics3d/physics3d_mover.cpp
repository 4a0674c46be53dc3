// SPDX-License-Identifier: MIT
// The CharacterMover component: a capsule collider that game code moves by displacements.
#include "engine/physics3d/physics3d_detail.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

// Turns the component's fields into a capsule definition for the physics world and carries
// displacements between that world and the scene object. move() hands a displacement to the world,
// writes the resulting position back to the object and keeps the contact flags and velocity of
// that step. The last position written is remembered, so one set from elsewhere is noticed and
// passed to the world before the next move.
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
    // A capsule is never shorter than its two caps: radius 0.5 and height 0.6 at scale 1 give
    // height 1.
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
    // Clamped after the radius, because half the final radius is the upper bound: a radius of 0.2
    // caps the skin at 0.1.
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
    // Read back from the object, not taken from r, so the next same() test compares two values the
    // object itself reported.
    m_last_position = o.position();
    m_grounded = r.below;
    m_sides = r.sides;
    m_above = r.above;
    float dt = runtime().frame_time();
    // Measured from the positions reached, so a blocked move gives a lower speed than the one
    // asked for.
    m_velocity = dt > 0 ? (m_last_position - at) / dt : Vec3{};
    return m_grounded;
}

} // namespace engine
