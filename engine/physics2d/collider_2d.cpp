// SPDX-License-Identifier: MIT
#include "engine/physics2d/collider_2d.hpp"

#include "engine/core/limits.hpp"

#include "engine/physics2d/physics_2d.hpp"

namespace engine {

// Ties collider components to their shapes in the 2D physics world. Setters only store a value and
// call changed(), which marks the collider dirty and queues it, so shape updates are left to
// Physics2D. The first enable adds the collider there, later ones switch its existing shape on and
// off, and only destruction removes it. Circle and box supply their geometry through
// local_shape().
void Collider2D::describe_common(ClassInfo& c) {
    c.field("offset", &Collider2D::m_offset)
        .range(-limits::coordinate, limits::coordinate)
        .field("trigger", &Collider2D::m_trigger)
        .field("friction", &Collider2D::m_friction)
        .field("bounciness", &Collider2D::m_bounciness)
        .field("layer", &Collider2D::m_layer);
}

void Collider2D::set_layer(int layer) {
    m_layer = layer;
    changed();
}

// A negative m_layer means the object's own layer: -1 follows the object, while 0 really selects
// layer 0.
int Collider2D::effective_layer() const { return m_layer >= 0 ? m_layer : object().layer(); }

void Collider2D::on_enable() {
    if (!m_physics) m_physics = Physics2D::of(runtime());
    if (!m_physics) return;
    // A negative index means not added yet. Later enables reuse the shape.
    if (m_index < 0) {
        m_physics->add(*this);
    } else if (m_shape) {
        m_physics->world().set_enabled(m_shape, true);
        // Placement and size may have changed while out of the world.
        changed();
    }
}

void Collider2D::changed() {
    m_dirty = true;
    if (m_physics) m_physics->queue(*this);
}

void Collider2D::on_disable() {
    // The shape keeps its handle so that the pairs it leaves can still name it.
    if (m_physics && m_shape) m_physics->world().set_enabled(m_shape, false);
}

void Collider2D::on_destroy() {
    if (m_physics && m_index >= 0) m_physics->remove(*this);
}

// The sync has to come before m_body is read, so that queued changes are handled first. This
// getter can therefore cause physics work.
RigidBody2D* Collider2D::attached_body() const {
    if (m_physics && m_index >= 0) m_physics->sync();
    return m_body;
}

void Collider2D::set_trigger(bool trigger) {
    m_trigger = trigger;
    changed();
}

void Collider2D::set_offset(Vec2 offset) {
    m_offset = offset;
    changed();
}

void Collider2D::set_friction(float friction) {
    m_friction = friction;
    changed();
}

void Collider2D::set_bounciness(float bounciness) {
    m_bounciness = bounciness;
    changed();
}

void CircleCollider2D::describe(ClassInfo& c) {
    describe_common(c);
    c.field("radius", &CircleCollider2D::m_radius).range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(CircleCollider2D);

void CircleCollider2D::set_radius(float radius) {
    m_radius = radius;
    changed();
}

// Gives only the circle itself; the offset is not applied here.
physics2d::ShapeDef CircleCollider2D::local_shape() const {
    return {.kind = physics2d::ShapeKind::circle, .radius = m_radius};
}

void BoxCollider2D::describe(ClassInfo& c) {
    describe_common(c);
    c.field("size", &BoxCollider2D::m_size).range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(BoxCollider2D);

void BoxCollider2D::set_size(Vec2 size) {
    m_size = size;
    changed();
}

physics2d::ShapeDef BoxCollider2D::local_shape() const {
    return {.kind = physics2d::ShapeKind::box, .size = m_size};
}

} // namespace engine
